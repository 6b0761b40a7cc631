// The eight two-player missions as the title and the missions popup read
// them: the mission table, the mission being played, and the counts of what
// the two-player save file holds. A stand-in of the two-player mode's own
// module until it lands: the table's levels are the two-player levels of the
// missions' planets, the par times are placeholders, and the counts read the
// save record's mission fields directly.
#pragma once

#include <cstdint>

namespace missions {

inline constexpr int kMissionCount = 8;
inline constexpr int64_t kTotalPawstars = 44;

struct MissionData {
    uint32_t name;      // TextId, txtMissionOutpost .. txtMissionIndustrial
    uint32_t level;     // the two-player level the mission plays in
    int64_t pawstars;   // pawstars hidden in it
    int64_t parTime;    // frames
};

extern const MissionData missionData[kMissionCount];

struct State {
    int64_t currentMissionId = 0;  // being played or last played, 0..7
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& currentMissionId = state.currentMissionId;

// Starts a mission run: the mission becomes the current one.
void beginMission(int64_t mission);

// Read from the save record of the active file (the two-player file while a
// mission runs or the title summarises it). A mission outside 0..7 has
// nothing found and is not cleared.
bool missionCleared(int64_t mission);
int64_t countPawstarsFound(int64_t mission);
bool foundAllPawstars(int64_t mission);
bool foundAltPath(int64_t mission);
int64_t countTotalMissionsCleared();
int64_t countTotalPawstarsFound();
// The share of missions cleared and pawstars found, in percent.
int64_t getTotalMissionProgress();

void moduleInit();

}  // namespace missions
