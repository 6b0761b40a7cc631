/*
 * Tracks one mission run and merges its result into savedata::sav. beginMission clears the run's
 * state, markPawstarFound sets a pawstar's bit in both the run and the save record, and
 * endCurrentMission adds the time and the other route before saving. The progress queries and
 * totals read the save record, while pawstarFoundThisRun reads the run's own bits.
 */
#include "missions.h"

#include <algorithm>
#include <bit>

#include "drune/translations/translations.h"
#include "korri/modules.h"
#include "savedata.h"

namespace missions {

constinit State state;

// Levels: MP_Outpost_Basement 58, MP_Zandunia 65, MP_Croxco_Junkyard 55,
// MP_Rumbly_Jungle 59, MP_Totummy_Temple 63, MP_Wytchberg 64,
// MP_Echelon_Residential 57, MP_Echelon_Industrial 56. Par times: 5:30,
// 6:45, 5:30, 5:00, 8:00, 5:45, 6:30, 6:30.
const MissionRecord missionData[kMissionCount] = {
    {txtMissionOutpost, 58, 5, 19800},     {txtMissionZandunia, 65, 7, 24300},
    {txtMissionCroxco, 55, 7, 19800},      {txtMissionJungle, 59, 4, 18000},
    {txtMissionTotummy, 63, 4, 28800},     {txtMissionWytchberg, 64, 6, 20700},
    {txtMissionResidential, 57, 5, 23400}, {txtMissionIndustrial, 56, 6, 23400},
};

namespace {
// One below kNotCleared, so even a run whose play time reached the counter's maximum is stored as
// a clear.
constexpr uint32_t kLongestRun = 0xFFFFFFFEu;
bool valid(int64_t mission) { return mission >= 0 && mission < kMissionCount; }
// The mask keeps the shift within the byte: pawstar 9 wraps to bit 1, value 2.
uint8_t bitOf(int64_t pawstar) { return static_cast<uint8_t>(1u << (pawstar & 7)); }
}  // namespace

void beginMission(uint64_t mission) {
    mpFoundAltPath = false;
    pawstarsFoundThisRun = 0;
    currentMissionId = mission;
}

void endCurrentMission() {
    const uint32_t time = std::min(savedata::getPlaytime(), kLongestRun);
    // The id is unsigned, so this one test covers the whole range; an id past the table records
    // nothing, yet the file is still saved.
    if (currentMissionId < kMissionCount) {
        uint32_t& best = savedata::sav.missionBestTimes[currentMissionId];
        // kNotCleared is the largest uint32_t, so a first clear wins here without a special case.
        if (time < best) best = time;
        if (mpFoundAltPath) savedata::sav.missionAltPaths |= 1u << currentMissionId;
    }
    savedata::save();
}

void markPawstarFound(int64_t mission, int64_t pawstar) {
    pawstarsFoundThisRun |= bitOf(pawstar);
    // This changes the record in memory only; it is endCurrentMission that saves it.
    if (valid(mission)) savedata::sav.missionPawstars[mission] |= bitOf(pawstar);
}

int pawstarFound(int64_t mission, int64_t pawstar) {
    return valid(mission) && (savedata::sav.missionPawstars[mission] & bitOf(pawstar)) ? 1 : 0;
}

int pawstarFoundThisRun(int64_t pawstar) { return (pawstarsFoundThisRun & bitOf(pawstar)) ? 1 : 0; }

bool missionCleared(int64_t mission) {
    return valid(mission) && savedata::sav.missionBestTimes[mission] != kNotCleared;
}

int64_t countPawstarsFound(int64_t mission) {
    return valid(mission) ? std::popcount(savedata::sav.missionPawstars[mission]) : 0;
}

bool foundAllPawstars(int64_t mission) {
    return valid(mission) && missionData[mission].pawstarCount <= countPawstarsFound(mission);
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

uint64_t getTotalMissionProgress() {
    uint64_t total = 0;
    for (int m = 0; m < kMissionCount; ++m)
        total += static_cast<uint64_t>(missionCleared(m)) + static_cast<uint64_t>(countPawstarsFound(m)) +
                 static_cast<uint64_t>(foundAltPath(m));
    // The product comes before the division to keep the integer result: 5 clears, 20 pawstars and
    // 2 routes make 27, and 2700 / 60 gives 45. Fractions are dropped, so 59 gives 98.
    return total * 100 / (2 * kMissionCount + kTotalPawstars);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(560, missions, moduleInit)
WENDLE_MODULE_STATE(missions, state)

}  // namespace missions
