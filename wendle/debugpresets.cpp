#include "debugpresets.h"

#include <cstdint>

#include "savedata.h"

namespace savedata {

namespace {

// What a position is known by (stand-in; see the header).
struct Position {
    const char* name;
    uint16_t savePoint;
    uint16_t shipPoint;
    uint8_t abilitySet;
    uint32_t shards;
    uint8_t lunarPenStage;
    uint8_t xenolithStage;
    uint8_t albyVisits;
    uint32_t dozidOzivoBestScore;
    enum Extra : uint8_t { none, allSpecies, fishing, resonarionClock, confiscated } extra;
};

constexpr Position kPositions[kDebugPresetCount] = {
    {"Bolly Zone", 2, 487, 3, 1002, 10, 5, 7, 0, Position::none},
    {"Zandunia", 541, 541, 0, 0, 0, 0, 1, 0, Position::none},
    {"Zandunia Mamacuda", 558, 541, 3, 0, 0, 0, 1, 0, Position::none},
    {"Rumbly Jungle", 362, 362, 0, 0, 0, 0, 2, 0, Position::none},
    {"Rumbly Jungle Bears", 398, 362, 1, 0, 0, 0, 2, 0, Position::none},
    {"Croxco", 64, 64, 0, 0, 0, 0, 3, 0, Position::none},
    {"Croxco LaserDrill", 62, 64, 1, 0, 0, 0, 3, 0, Position::none},
    {"Wytchberg", 487, 487, 0, 1000, 0, 0, 5, 0, Position::none},
    {"Wytchberg Shrink", 476, 487, 2, 1000, 0, 0, 5, 0, Position::none},
    {"Wytchberg Davo", 477, 487, 3, 219, 0, 0, 5, 0, Position::none},
    {"Totummy", 426, 426, 0, 1000, 0, 0, 6, 0, Position::none},
    {"Totummy Puzzles", 454, 426, 0, 523, 0, 0, 6, 0, Position::none},
    {"Totummy Mamacuda", 426, 426, 0, 694, 0, 0, 6, 0, Position::none},
    {"Zootel Empty", 570, 570, 0, 705, 0, 0, 7, 0, Position::none},
    {"Zootel Full", 570, 570, 0, 1002, 10, 5, 7, 0, Position::allSpecies},
    {"Fishing Game", 259, 259, 0, 1002, 10, 5, 7, 0, Position::fishing},
    {"Resonarion", 352, 352, 0, 321, 0, 0, 4, 0, Position::resonarionClock},
    {"Resonarion Tower", 356, 352, 0, 383, 0, 0, 4, 0, Position::none},
    {"LunarPen", 276, 289, 4, 0, 1, 0, 7, 0, Position::confiscated},
    {"LunarPen Escape", 276, 289, 4, 0, 1, 0, 7, 0, Position::confiscated},
    {"Ech TrainStation", 194, 194, 0, 415, 10, 0, 7, 0, Position::none},
    {"Ech Residential", 160, 194, 0, 484, 10, 0, 7, 0, Position::none},
    {"Ech Res Mall", 157, 194, 0, 520, 10, 0, 7, 0, Position::none},
    {"Ech Res Arcade", 170, 194, 0, 559, 10, 0, 7, 0, Position::none},
    {"Ech Res BurgerDog", 154, 194, 0, 559, 10, 0, 7, 0, Position::none},
    {"Echelon Industrial", 141, 194, 0, 1000, 10, 0, 7, 0, Position::none},
    {"Ech Ind Huntdown", 142, 194, 0, 1000, 10, 0, 7, 0, Position::none},
    {"Ech Upper First", 233, 194, 0, 1000, 10, 0, 7, 0, Position::none},
    {"Xenolith", 523, 194, 0, 1000, 10, 1, 7, 0, Position::none},
    {"Ech Upper Revisit", 233, 194, 0, 1002, 10, 5, 7, 0, Position::none},
    {"Ech Upper Last", 233, 194, 0, 2139, 10, 5, 8, 38544, Position::none},
    {"Final cutscene", 213, 194, 2, 2139, 10, 5, 8, 38544, Position::none},
};

constexpr int kSpeciesCount = 19;
constexpr uint32_t kConfiscatedShards = 305;
constexpr uint32_t kFishingLocation = 1u << 6;

void allSpecies() {
    for (int s = 0; s < kSpeciesCount; ++s)
        if (!(sav.capturedSpecies >> s & 1)) {
            sav.capturedSpecies |= 1u << s;
            ++sav.captureCount;
        }
}

template <int N>
void apply() {
    const Position& p = kPositions[N];
    if (p.extra == Position::fishing) apply<14>();  // everything of "Zootel Full" first
    sav.savePoint = p.savePoint;
    sav.shipPoint = p.shipPoint;
    sav.abilitySet = p.abilitySet;
    sav.shards = p.shards;
    sav.lunarPenStage = p.lunarPenStage;
    sav.xenolithStage = p.xenolithStage;
    sav.albyVisits = p.albyVisits;
    sav.dozidOzivoBestScore = p.dozidOzivoBestScore;
    switch (p.extra) {
        case Position::allSpecies: allSpecies(); break;
        case Position::fishing:
            sav.knownLocations |= kFishingLocation;
            sav.unlockedLocations |= kFishingLocation;
            break;
        case Position::resonarionClock:
            sav.playTime = 599447;
            sav.saveCounter = 64;
            sav.resetMark = 0;
            break;
        case Position::confiscated:
            sav.prisonDayFlags |= 1;
            sav.confiscatedShards = kConfiscatedShards;
            break;
        case Position::none: break;
    }
}

}  // namespace

#define WENDLE_PRESET(n) {kPositions[n].name, apply<n>}
extern const DebugPreset DebugSaveData[kDebugPresetCount] = {
    WENDLE_PRESET(0),  WENDLE_PRESET(1),  WENDLE_PRESET(2),  WENDLE_PRESET(3),  WENDLE_PRESET(4),  WENDLE_PRESET(5),
    WENDLE_PRESET(6),  WENDLE_PRESET(7),  WENDLE_PRESET(8),  WENDLE_PRESET(9),  WENDLE_PRESET(10), WENDLE_PRESET(11),
    WENDLE_PRESET(12), WENDLE_PRESET(13), WENDLE_PRESET(14), WENDLE_PRESET(15), WENDLE_PRESET(16), WENDLE_PRESET(17),
    WENDLE_PRESET(18), WENDLE_PRESET(19), WENDLE_PRESET(20), WENDLE_PRESET(21), WENDLE_PRESET(22), WENDLE_PRESET(23),
    WENDLE_PRESET(24), WENDLE_PRESET(25), WENDLE_PRESET(26), WENDLE_PRESET(27), WENDLE_PRESET(28), WENDLE_PRESET(29),
    WENDLE_PRESET(30), WENDLE_PRESET(31),
};
#undef WENDLE_PRESET

}  // namespace savedata
