// Save image, save files and options: the save module's state and operations.
#pragma once

#include <cstdint>
#include <optional>

#include "korri/inifile.h"
#include "options_record.h"
#include "savedata_image.h"
#include "savedata_record.h"

namespace savedata {

inline constexpr uint16_t kEmptySlot = 0xFFFF;

struct FriendList {
    uint8_t ids[72];
    int64_t count;
    bool operator==(const FriendList&) const = default;
};

struct SavedataState {
    // The working record of the active file and the working options; every
    // other subsystem reads and writes progress in place here.
    SaveRecord sav{};
    OptionsRecord opts{};
    // Per file: the bank holding its newest valid record, or kEmptySlot.
    uint16_t lastSlot[kFileCount] = {kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot, kEmptySlot};
    int activeSavFileIndex = 0;  // the file being played, 0..4
    bool isNewGame = false;      // the next save writes both banks
    uint32_t playtime = 0;       // frames
    bool playtimePaused = true;
    FriendList unlockedFriends{};  // the friends made, ascending
    // The options as the files on disk give them: as read at start, then as
    // last written by a save that landed, whatever made it (a menu, the
    // full-screen key, the language select); none after a save that did not
    // land, so the next close writes them whatever changed.
    std::optional<OptionsRecord> optionsWritten{};
    // The options came from an "options.ini" without a save file that names
    // no language: the boot chooses it.
    bool optionsWithoutLanguage = false;
    bool operator==(const SavedataState&) const = default;
};
extern SavedataState state;

inline constexpr auto& sav = state.sav;
inline constexpr auto& opts = state.opts;
inline constexpr auto& lastSlot = state.lastSlot;
inline constexpr auto& activeSavFileIndex = state.activeSavFileIndex;
inline constexpr auto& isNewGame = state.isNewGame;
inline constexpr auto& unlockedFriends = state.unlockedFriends;

// Module start-up state: paths from the save folder, an all-zero image,
// every file empty, play time paused.
void moduleInit();

// Files and banks.
struct Validity {
    bool valid;
    uint8_t counter;  // saveCounter, meaningful when valid
};
Validity validateRecord(const SaveRecord& record);
Validity validateSav();
int getValidSlot(int file);  // 0 or 1, or -1 when neither bank is valid
void check();                // fills lastSlot for every file
void load();                 // newest bank of the active file, or a new game
void reset(bool missionsFile);
bool save();             // false when the image did not reach the disk; then the player is told by a toast
// False when the image did not reach the disk; then nothing is changed, in
// memory either (the working record, the active file, the banks), and the
// caller tells the player.
bool erase(int file);
bool isMainCampaign();

// Play time, in frames.
uint32_t getPlaytime();
void incPlaytime();  // once per drawn frame; saturates
void pausePlaytime();
void resumePlaytime();
void resetPlaytime();

// Progress. None of these saves; the storefront reports they send reach the
// storefront at the next save.
uint16_t getSavePoint();
void setSavePoint(uint16_t point);
uint8_t loadPlayerState();  // the ability set stored with the save point
void savePlayerState(uint8_t state);
int getMaxBullets();  // 2 + extraBullets
// Shards; in a main-campaign file a gain also reports the balance.
void incShards(uint32_t n);
void decShards(uint32_t n);  // never below 0
// Friends 0..66; milestones and counts are reported in every file, also for
// a friend already made.
void addFriend(uint8_t id);
void updateUnlockedFriends();
// A pickup kind received: the set, the count and the ordered inventory; a
// new kind runs the item achievement checks.
void addPickup(uint8_t kind);
// Rooms: cell = row x level width + column of the level's room map.
void setRoomDiscovered(int level, int64_t cell);
int getRoomDiscoveryPercent(int level);
// Minigames 0..8 (any other number: false).
bool minigameHasBeenPlayed(int game);
bool anyMinigameHasBeenPlayed();
// Counted collections, reported in every file.
void shardBoxBreak(unsigned box);  // box mod 32
void catchFishKind(unsigned kind);  // kind mod 16
// The prison story takes the shards and weapon upgrades and gives them back.
void confiscateYourStuff();
void regainYourStuff();
void prepCropetMissionSave();
// Whether an altar path still leads to an active, unfinished, enabled quest.
bool pathIsInteresting(int planet, int path);
void giveAnyMissedAchievements();

// The image file: readSaveFile and writeSaveFile (savedata_image.h).

// Options.
void loadOptions();      // options record from save memory, then "options.ini" over it
bool validateOptions();  // magic and CRC-32 of the options record
void resetOptions();     // defaults with a fresh magic; does not save
// CRC, copy into save memory, write the image (when it is the game's to
// write: not while it is missing or waits for a backup) and "options.ini".
// False when a file to be written was not (the caller tells the player).
bool saveOptions();
// The options differ from what the files hold as last read or written, or a
// save of them did not land since: a menu that closes writes them.
bool optionsUnsaved();
// The options hold a language the player or the storefront chose: not at a
// first start, nor when they came from an "options.ini" (without a save
// file) that names none.
bool hasLanguage();
bool unlockCredits();  // the credits row in the options, saved at once: saveOptions's answer
// Between the options and the top-level keys of "options.ini". Reading logs
// the keys and values it refuses (a key the game does not know among them)
// and is true when the table gave every option a value
// the game writes (nothing refused or clamped, nothing missing).
bool readFieldsFromTable(const korri::inifile::Pairs& table);
korri::inifile::Pairs writeFieldsToTable();
void checkDumpSaveKeyCombo();
uint8_t rumbleScreenFlag();  // byte 13 of the options record

}  // namespace savedata

void setLanguage(uint8_t id);
uint8_t getLanguage();
