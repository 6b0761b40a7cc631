// What the player gains: save point and ability set, shards, rooms,
// minigames played, shard boxes and fish, the prison confiscation, quests
// on altar paths, with the storefront reports that go with them.
#include <algorithm>
#include <bit>

#include "korri/platform.h"
#include "savedata.h"
#include "savedata_quests.h"
#include "systems/leveldata.h"

namespace savedata {

namespace {

using korri::platform::setAchievement;
using korri::platform::setIntStat;

// The test is a strict greater-than, so a balance of 9,999 sends nothing and 10,000 does.
constexpr uint32_t kShardsForAccessCard = 9999;  // more than this sends the achievement
constexpr int kShardBoxesForAchievement = 30;
constexpr int kFishKindsForAchievement = 12;
constexpr unsigned kZooPenthouseSpecies = 18;

// Null stands for an id outside the level list as well as for an empty slot in it, so callers test
// the pointer before they use the level.
const systems::levels::LevelData* levelData(int level) {
    if (level < 0 || level >= systems::levels::kLevelCount) return nullptr;
    return systems::levels::levelList[level];
}

// The swap is its own inverse: 0x1234 gives 0x3412, and a second pass gives 0x1234 back.
// Confiscating and regaining upgrades both rely on this.
uint16_t swapBytes(uint16_t v) { return static_cast<uint16_t>(v << 8 | v >> 8); }

}  // namespace

uint16_t getSavePoint() { return sav.savePoint; }
void setSavePoint(uint16_t point) { sav.savePoint = point; }
uint8_t loadPlayerState() { return sav.abilitySet; }
void savePlayerState(uint8_t state) { sav.abilitySet = state; }
int getMaxBullets() { return 2 + sav.extraBullets; }

// The shards are added in any mode, but the reports go out for the main campaign only.
void incShards(uint32_t n) {
    sav.shards += n;
    if (!isMainCampaign()) return;
    if (sav.shards > kShardsForAccessCard) setAchievement("ACH_PROGRESS_SHARDSFORACCESSCARD");
    setIntStat("STA_CURRENTSHARDS", sav.shards);
}

// The balance is unsigned, so taking 5 from 3 would wrap to a huge number; it stops at 0 instead.
void decShards(uint32_t n) { sav.shards = n > sav.shards ? 0 : sav.shards - n; }

// The cell is looked up in the level's room table, and the room number modulo 32 picks the bit, so
// room 33 shares bit 1 with room 1. Entering a room again changes nothing.
void setRoomDiscovered(int level, int64_t cell) {
    const auto* data = levelData(level);
    if (!data || !data->rooms) return;
    if (cell < 0 || cell >= data->width * data->height) return;  // outside the room map
    sav.roomsDiscovered[level] |= 1u << (data->rooms[cell] % 32);
}

// Rounds down, so 2 rooms of 3 give 66. The bit count is capped at roomCount to keep the result at
// 100 or less.
int getRoomDiscoveryPercent(int level) {
    const auto* data = levelData(level);
    if (!data || data->roomCount <= 0) return 0;
    const int64_t found = std::min<int64_t>(std::popcount(sav.roomsDiscovered[level]), data->roomCount);
    return static_cast<int>(found * 100 / data->roomCount);
}

// Game numbers don't follow bit order: game 4 tests bit 3 of rhythmSongsPlayed and game 5 tests
// bit 2.
bool minigameHasBeenPlayed(int game) {
    switch (game) {
        case 0: return sav.minesweeperWins != 0;
        case 1: return sav.fishingIntroduced != 0;
        case 2: return sav.rhythmSongsPlayed & 1;
        case 3: return sav.rhythmSongsPlayed & 2;
        case 4: return sav.rhythmSongsPlayed & 8;
        case 5: return sav.rhythmSongsPlayed & 4;
        case 6: return sav.burgerLevelsPlayed & 1;
        case 7: return sav.burgerLevelsPlayed & 4;
        case 8: return static_cast<int32_t>(sav.dozidOzivoBestScore) > 0;
        default: return false;
    }
}

bool anyMinigameHasBeenPlayed() {
    // The bound must follow the highest case of minigameHasBeenPlayed, or a new game is left out.
    for (int game = 0; game <= 8; ++game)
        if (minigameHasBeenPlayed(game)) return true;
    return false;
}

// The count comes from the bits, so breaking the same box twice counts once.
void shardBoxBreak(unsigned box) {
    sav.shardBoxesBroken |= 1u << (box % 32);
    const int n = std::popcount(sav.shardBoxesBroken);
    if (n >= kShardBoxesForAchievement) setAchievement("ACH_MISC_SHARDBOXES");
    setIntStat("STA_SHARDBOXES", n);
}

void catchFishKind(unsigned kind) {
    sav.fishKindsCaught = static_cast<uint16_t>(sav.fishKindsCaught | 1u << (kind % 16));
    const int n = std::popcount(sav.fishKindsCaught);
    if (n >= kFishKindsForAchievement) setAchievement("ACH_MINIGAME_ALLFISH");
    setIntStat("STA_UNIQUEFISH", n);
}

// Bit 0 of prisonDayFlags guards the stored amounts: a second call without it would overwrite them
// with the zeros left by the first.
void confiscateYourStuff() {
    if (sav.prisonDayFlags & 1) return;
    sav.prisonDayFlags |= 1;
    sav.confiscatedShards = sav.shards;
    sav.shards = 0;
    sav.confiscatedUpgrades = swapBytes(sav.upgradeBits);
    sav.upgradeBits = 0;
}

// Shards are added to what was earned meanwhile: 500 confiscated and 40 earned give 540.
void regainYourStuff() {
    if (!(sav.prisonDayFlags & 1)) return;
    sav.prisonDayFlags &= static_cast<uint8_t>(~1u);
    sav.shards += sav.confiscatedShards;
    sav.confiscatedShards = 0;
    // Upgrades gained while confiscated stay.
    sav.upgradeBits = static_cast<uint16_t>(sav.upgradeBits | swapBytes(sav.confiscatedUpgrades));
    sav.confiscatedUpgrades = 0;
}

// Both fields are assigned whole, so earlier flags are lost; echelonFlags ends with just bits 3,
// 5, 16 and 17 set.
void prepCropetMissionSave() {
    sav.modeFlags = 1;
    sav.echelonFlags = 0x00030028;
}

// A quest counts when it is active, not done, and the bit of questPathFlags numbered by its path
// class is set. Quest 1 has class 7, for example, so it needs bit 7. A path without quests gives
// false.
bool pathIsInteresting(int planet, int path) {
    for (uint8_t q : questsOnPath(planet, path)) {
        if (testBit(sav.questActive, q) && !testBit(sav.questDone, q) &&
            ((sav.questPathFlags >> questData[q].pathClass) & 1))
            return true;
    }
    return false;
}

// Works from the stored capture bit, so it can send the achievement for a capture made earlier.
void giveAnyMissedAchievements() {
    if ((sav.capturedSpecies >> kZooPenthouseSpecies) & 1) setAchievement("ACH_ZOO_PENTHOUSE");
}

}  // namespace savedata
