// A working folder for running the real game module: the built music linked
// in as "modules" and an empty save folder "saves/default". The process works
// in it while the object lives; the folder goes with the object.
#pragma once

#include <cstdint>
#include <string>

#include "temp_files.h"

namespace test {

class GameFolder {
public:
    // dist: the folder whose "modules" the game plays from.
    explicit GameFolder(const std::string& dist);
    ~GameFolder();
    GameFolder(const GameFolder&) = delete;
    GameFolder& operator=(const GameFolder&) = delete;

    // A player who has played before: "wendle.sav" holding only a valid
    // options record (English unless said, no rumble screen, the given music
    // style), the matching "options.ini" with the given music volume (full
    // unless said) and an empty "gameinput.ini".
    void writeSavedOptions(int musicStyle, int musicVolume = 100, int language = 0);
    // Puts a save record (1,728 bytes) into bank 0 of a save file (0..4) of
    // the image writeSavedOptions wrote, with the header the game checks and
    // its CRC-32.
    void writeSaveFile(int file, const std::string& record);
    // The newer valid bank of a save file (0..4) as the game last stored it
    // (1,728 bytes); empty when neither bank holds a valid record.
    std::string readSaveFile(int file) const;
    // Changes an options byte (offset into the options record) and its CRC.
    void setOptionsByte(int offset, uint8_t value);

private:
    std::string previous_;
    TempDir folder_;
};

}  // namespace test
