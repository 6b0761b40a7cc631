#include "missions.h"

#include <bit>

#include "drune/translations/translations.h"
#include "korri/modules.h"
#include "savedata.h"

namespace missions {

constinit State state;

// Levels: MP_Outpost_Basement 58, MP_Zandunia 65, MP_Croxco_Junkyard 55,
// MP_Rumbly_Jungle 59, MP_Totummy_Temple 63, MP_Wytchberg 64,
// MP_Echelon_Residential 57, MP_Echelon_Industrial 56.
const MissionData missionData[kMissionCount] = {
    {txtMissionOutpost, 58, 5, 3 * 3600},     {txtMissionZandunia, 65, 7, 4 * 3600},
    {txtMissionCroxco, 55, 7, 4 * 3600},      {txtMissionJungle, 59, 4, 3 * 3600},
    {txtMissionTotummy, 63, 4, 3 * 3600},     {txtMissionWytchberg, 64, 6, 4 * 3600},
    {txtMissionResidential, 57, 5, 3 * 3600}, {txtMissionIndustrial, 56, 6, 4 * 3600},
};

namespace {
constexpr uint32_t kNotCleared = 0xFFFFFFFFu;
bool valid(int64_t mission) { return mission >= 0 && mission < kMissionCount; }
}  // namespace

void beginMission(int64_t mission) {
    if (valid(mission)) currentMissionId = mission;
}

bool missionCleared(int64_t mission) {
    return valid(mission) && savedata::sav.missionBestTimes[mission] != kNotCleared;
}

int64_t countPawstarsFound(int64_t mission) {
    if (!valid(mission)) return 0;
    const unsigned mask = (1u << missionData[mission].pawstars) - 1;
    return std::popcount(static_cast<unsigned>(savedata::sav.missionPawstars[mission]) & mask);
}

bool foundAllPawstars(int64_t mission) {
    return valid(mission) && countPawstarsFound(mission) >= missionData[mission].pawstars;
}

bool foundAltPath(int64_t mission) { return valid(mission) && (savedata::sav.missionAltPaths >> mission) & 1; }

int64_t countTotalMissionsCleared() {
    int64_t n = 0;
    for (int m = 0; m < kMissionCount; ++m) n += missionCleared(m);
    return n;
}

int64_t countTotalPawstarsFound() {
    int64_t n = 0;
    for (int m = 0; m < kMissionCount; ++m) n += countPawstarsFound(m);
    return n;
}

int64_t getTotalMissionProgress() {
    return (countTotalMissionsCleared() + countTotalPawstarsFound()) * 100 / (kMissionCount + kTotalPawstars);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(560, missions, moduleInit)
WENDLE_MODULE_STATE(missions, state)

}  // namespace missions
