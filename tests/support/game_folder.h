// A working folder for running the real game module: the built music linked
// in as "modules" and an empty save folder "saves/default". The process works
// in it while the object lives; the folder goes with the object.
#pragma once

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
    // options record (English, no rumble screen, the given music style), the
    // matching "options.ini" with the given music volume (full unless said)
    // and an empty "gameinput.ini".
    void writeSavedOptions(int musicStyle, int musicVolume = 100);

private:
    std::string previous_;
    TempDir folder_;
};

}  // namespace test
