// The eight two-player missions: the mission table, the run of the mission
// being played (the other route taken, the pawstars found in it), and the
// missions' progress kept in the two-player save file. A run is timed by
// the save data's play time; its end keeps the best time and the other
// route and saves the file.
#pragma once

#include <cstdint>

namespace missions {

inline constexpr int kMissionCount = 8;
inline constexpr int64_t kTotalPawstars = 44;
inline constexpr uint32_t kNotCleared = 0xFFFFFFFFu;  // a mission's best time before its first clear

struct MissionRecord {
    uint32_t nameTextId;   // TextId, txtMissionOutpost .. txtMissionIndustrial
    uint32_t levelId;      // the two-player level the mission plays in
    int64_t pawstarCount;  // pawstars placed in it, at most 8
    int64_t parTime;       // frames; the low 32 bits are read
};

extern const MissionRecord missionData[kMissionCount];

struct State {
    uint64_t currentMissionId = 0;  // being played or shown, 0..7
    bool mpFoundAltPath = false;    // the other route was taken in this run
    uint8_t pawstarsFoundThisRun = 0;  // bit k: pawstar k collected in this run
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& currentMissionId = state.currentMissionId;
inline constexpr auto& mpFoundAltPath = state.mpFoundAltPath;
inline constexpr auto& pawstarsFoundThisRun = state.pawstarsFoundThisRun;

// Starts a run: nothing found yet; the mission becomes the current one.
void beginMission(uint64_t mission);
// Closes the current mission's run: its play time (at most 0xFFFFFFFE)
// becomes the best time when faster, the other route is kept, and the
// active file is saved.
void endCurrentMission();

// Pawstar k (of 8) of mission m: found in this run and for good.
void markPawstarFound(int64_t mission, int64_t pawstar);
int pawstarFound(int64_t mission, int64_t pawstar);
int pawstarFoundThisRun(int64_t pawstar);

// Read from the save record of the active file (the two-player file while a
// mission runs or the title summarises it). A mission outside 0..7 has
// nothing found and is not cleared.
bool missionCleared(int64_t mission);
int64_t countPawstarsFound(int64_t mission);
bool foundAllPawstars(int64_t mission);
bool foundAltPath(int64_t mission);
int64_t countTotalMissionsCleared();
int64_t countTotalPawstarsFound();
// Clears, pawstars found and other routes found, in percent of the 60 there are.
uint64_t getTotalMissionProgress();

void moduleInit();

}  // namespace missions
