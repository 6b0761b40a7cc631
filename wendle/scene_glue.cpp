/*
 * Turns progress in the save record into storefront achievements and statistics. Entering a level,
 * mapping rooms and receiving an item each have an entry point, which picks a row from a constant
 * table by level, planet or pickup group. The mapping and pickup checks do nothing outside the
 * main campaign, and leave the averaging and counting to the scene_glue helpers. The record has to
 * be updated before a check runs: addPickup, for instance, sets the kind's bit and raises the
 * count first.
 */
#include "scene_glue.h"

#include "korri/platform.h"
#include "pickups.h"
#include "savedata.h"
#include "systems/leveldata.h"
#include "systems/world.h"

namespace {

using korri::platform::setAchievement;
using korri::platform::setIntStat;

struct Visit {
    int32_t level;
    const char* achievement;
    bool onlyOnceStoryBegun;  // the area's story stage must not be 0
};
// One row per level, as the search stops at the first match. The order of rows doesn't matter.
constexpr Visit kVisits[] = {
    {1, "ACH_VISIT_BOLLY", false},         {6, "ACH_VISIT_CROXCO", false},
    {11, "ACH_VISIT_INDUSTRIAL", false},   {12, "ACH_VISIT_RESIDENTIAL", false},
    {15, "ACH_VISIT_STATION", false},      {17, "ACH_VISIT_ECHELONUPPER", false},
    {31, "ACH_VISIT_ORANGEISLAND", false}, {34, "ACH_VISIT_OUTPOST", true},
    {35, "ACH_VISIT_RESONARION", false},   {37, "ACH_VISIT_RUMBLYJUNGLE", false},
    {43, "ACH_VISIT_TOTUMMY", false},      {46, "ACH_VISIT_WYTCHBERG", false},
    {48, "ACH_MISC_ENTERTHEWURM", false},  {49, "ACH_VISIT_XENOLITH", true},
    {50, "ACH_VISIT_ZANDUNIA", false},     {53, "ACH_VISIT_ZOOTEL", false},
};
// Must equal the highest level in kVisits; a row above it would never be reached.
constexpr int32_t kLastVisitedLevel = 53;
constexpr int32_t kOutpostOutside = 34;

// The planet range is inclusive. Planets 12 and 13 hold the same range, so mapping a room on
// either one recomputes their joint average. A null statistic marks a planet that reports nothing.
struct Mapping {
    const char* statistic;
    const char* achievement;
    int firstPlanet, lastPlanet;
};
// By planet 0..19; planets 0, 1 and 17 send nothing.
constexpr Mapping kMappings[20] = {
    {},
    {},
    {"STA_MAPTOTAL_OUTPOST", "ACH_MAP_OUTPOST", 2, 2},
    {"STA_MAPTOTAL_CROXCO", "ACH_MAP_CROXCO", 3, 3},
    {"STA_MAPTOTAL_ZANDUNIA", "ACH_MAP_ZANDUNIA", 4, 4},
    {"STA_MAPTOTAL_RUMBLYJUNGLE", "ACH_MAP_RUMBLYJUNGLE", 5, 5},
    {"STA_MAPTOTAL_WYTCHBERG", "ACH_MAP_WYTCHBERG", 6, 6},
    {"STA_MAPTOTAL_TOTUMMY", "ACH_MAP_TOTUMMY", 7, 7},
    {"STA_MAPTOTAL_ZOOTEL", "ACH_MAP_ZOOTEL", 8, 8},
    {"STA_MAPTOTAL_RESONARION", "ACH_MAP_RESONARION", 9, 9},
    {"STA_MAPTOTAL_LUNARPEN", "ACH_MAP_LUNARPEN", 10, 10},
    {"STA_MAPTOTAL_STATION", "ACH_MAP_STATION", 11, 11},
    {"STA_MAPTOTAL_RESIDENTIAL", "ACH_MAP_RESIDENTIAL", 12, 13},
    {"STA_MAPTOTAL_RESIDENTIAL", "ACH_MAP_RESIDENTIAL", 12, 13},
    {"STA_MAPTOTAL_INDUSTRIAL", "ACH_MAP_INDUSTRIAL", 14, 14},
    {"STA_MAPTOTAL_ECHELONUPPER", "ACH_MAP_ECHELONUPPER", 15, 15},
    {"STA_MAPTOTAL_XENOLITH", "ACH_MAP_XENOLITH", 16, 16},
    {},
    {"STA_MAPTOTAL_BOLLYZONE", "ACH_MAP_BOLLYZONE", 18, 18},
    {"STA_MAPTOTAL_ORANGEISLAND", "ACH_MAP_ORANGEISLAND", 19, 19},
};

// Indexed by group minus kFirstReportedGroup, so group 3 uses entry 0 and group 10 uses entry 7.
struct GroupReport {
    const char* statistic;
    const char* achievement;
};
// By pickup group 3..10.
constexpr GroupReport kGroupReports[8] = {
    {"STA_ACCESSCARDS", "ACH_ITEMSET_ACCESSCARDS"},     {"STA_BOMBPARTS", "ACH_ITEMSET_BOMBPARTS"},
    {"STA_HERBS", "ACH_ITEMSET_HERBS"},                 {"STA_NESCARTS", "ACH_ITEMSET_NESCARTS"},
    {"STA_ORANGES", "ACH_ITEMSET_ORANGES"},             {"STA_CASSETTEDISKS", "ACH_ITEMSET_CASSETTEDISKS"},
    {"STA_POOKI", "ACH_ITEMSET_POOKI"},                 {"STA_SPAREPARTS", "ACH_ITEMSET_SPAREPARTS"},
};
constexpr int kFirstReportedGroup = 3;
constexpr int kLastReportedGroup = 10;
constexpr int kCassetteGroup = 8;
constexpr uint8_t kMusicSingle = 98;  // counts as a member of the cassette group
constexpr int kAllItemKinds = 124;

// The upgrades among the kinds: 3 drill .. 8 teleport.
constexpr const char* kUpgradeAchievements[6] = {
    "ACH_UPGRADE_DRILL",    "ACH_UPGRADE_LASERBLADE", "ACH_UPGRADE_RAPIDFIRE",
    "ACH_UPGRADE_OBSIDIAN", "ACH_UPGRADE_SHRINK",     "ACH_UPGRADE_TELEPORT",
};
// Kind 3 maps to entry 0 of the upgrade table and kind 8 to entry 5.
constexpr uint8_t kFirstUpgradeKind = 3;

// Indexes the level list without a range check, so the id must be a valid one; here it comes from
// levelsByPlanet.
bool hasRoomMap(uint32_t level) {
    const auto* data = systems::levels::levelList[level];
    return data && data->rooms;
}

}  // namespace

void checkVisitingAchievements() {
    const int32_t level = systems::world::state.currentLevelId;
    if (level < 0 || level > kLastVisitedLevel) return;
    for (const Visit& v : kVisits) {
        if (v.level != level) continue;
        if (v.onlyOnceStoryBegun) {
            // Just levels 34 and 49 carry the story condition, so anything other than the outpost
            // means Xenolith. A third such level would need its own stage here.
            const uint8_t stage = level == kOutpostOutside ? savedata::sav.outpostStage : savedata::sav.xenolithStage;
            if (stage == 0) return;
        }
        setAchievement(v.achievement);
        return;
    }
}

void checkMappingAchievements() {
    if (!savedata::isMainCampaign()) return;
    const int planet = systems::world::state.currentPlanet;
    // Keeps the index within the 20 rows of kMappings.
    if (planet > 19) return;
    const Mapping& m = kMappings[planet];
    if (!m.statistic) return;
    scene_glue::updatePercentage(m.firstPlanet, m.lastPlanet, m.statistic, m.achievement);
}

// Expects the kind to be in pickupHave and pickupCount already, since the totals sent are read
// back from the record.
void checkPickupAchievements(uint8_t kind) {
    if (!savedata::isMainCampaign()) return;
    const int n = savedata::sav.pickupCount;
    if (n >= kAllItemKinds) setAchievement("ACH_ITEMSET_ALLITEMS");
    setIntStat("STA_ITEMS", n);

    const int group = pickups::groupOf(kind);
    // Other groups have no row in kGroupReports, so this test also protects the index below.
    if (group >= kFirstReportedGroup && group <= kLastReportedGroup) {
        const GroupReport& r = kGroupReports[group - kFirstReportedGroup];
        scene_glue::updatePickupGroup(group, r.statistic, r.achievement);
    }
    if (kind >= kFirstUpgradeKind && kind < kFirstUpgradeKind + 6)
        setAchievement(kUpgradeAchievements[kind - kFirstUpgradeKind]);
}

namespace scene_glue {

void updatePercentage(int planet, const char* statId, const char* achievementId) {
    updatePercentage(planet, planet, statId, achievementId);
}

// Averages the level percentages over the levels that have a room map, rounding down. Levels at
// 100, 100 and 99 give 299 / 3 = 99, which is not above 99, so one unfinished level holds the
// achievement back.
void updatePercentage(int firstPlanet, int lastPlanet, const char* statId, const char* achievementId) {
    int64_t sum = 0;
    int64_t count = 0;
    for (int planet = firstPlanet; planet <= lastPlanet; ++planet)
        for (uint32_t level : systems::levels::levelsByPlanet(planet)) {
            sum += savedata::getRoomDiscoveryPercent(static_cast<int>(level));
            if (hasRoomMap(level)) ++count;
        }
    // Without a mapped level there is nothing to divide by, and neither the statistic nor the
    // achievement is sent.
    if (count == 0) return;
    const int64_t average = sum / count;
    if (average > 99) setAchievement(achievementId);
    setIntStat(statId, average);
}

// Group ranges include both ends, so kinds 5 to 9 would make a total of 5. The held count is taken
// afresh from pickupHave on each call.
void updatePickupGroup(int group, const char* statId, const char* achievementId) {
    if (group < 0 || group >= pickups::kGroupCount) return;
    const auto [first, last] = pickups::pickupGroups[group];
    int total = last < first ? 0 : last - first + 1;
    int have = 0;
    for (int kind = first; kind <= last; ++kind)
        if (savedata::testBit(savedata::sav.pickupHave, static_cast<unsigned>(kind))) ++have;
    // The music single is counted separately from the group's range, so it raises the total by one
    // and the held count only if it was received.
    if (group == kCassetteGroup) {
        ++total;
        if (savedata::testBit(savedata::sav.pickupHave, kMusicSingle)) ++have;
    }
    if (have >= total) setAchievement(achievementId);
    setIntStat(statId, have);
}

}  // namespace scene_glue
