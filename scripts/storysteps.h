// What each story script needs and moves, declared by its region beside its
// steps: the story state it reads (its guard) and the state it leaves (its
// effects). The story graph test (tests/scripts/storygraph_test.cpp) walks
// these from a new game's save to the credits through the levels the player
// can reach, and holds each declaration to what its script does.
//
// A step's trigger is its starter, found in the levels' entity records; a
// step started some other way (a new game, an actor's talk, a pickup, a boss,
// a level mechanism) names the level where that happens.
#pragma once

#include <cstdint>
#include <span>

namespace scripts::story {

// The fields of the save record that carry the story.
enum Field : uint8_t {
    fOutpostStage,       // outpostStage
    fOutpostFlags,       // outpostFlags
    fAbilitySet,         // abilitySet: 0 all, 1 no blaster, 2 no jetpack, 3 no shield, 4 neither jetpack nor shield
    fUnlockedLocations,  // unlockedLocations: bit k = location k
    fOutpostParts,       // spare parts 114..117 held (pickupHave), as bits 0..3
    fOutpostAltarPaths,  // altarPathBits of the outpost's planet
    fCredits,            // the credits are reached
    fRumblyFlags,        // rumblyFlags
    fQuestDoneLow,       // questDone bits 0..31
    kFieldCount
};

enum class Test : uint8_t {
    none,
    is,
    atMost,
    atLeast,
    bitsSet,    // every bit of the value set
    bitsClear,  // every bit of the value clear
    bitsAtLeast,  // at least `value` bits set
};
struct Guard {
    Field field;
    Test test = Test::none;
    uint32_t value = 0;
};

enum class Change : uint8_t { none, set, setBits, clearBits };
struct Effect {
    Field field;
    Change change = Change::none;
    uint32_t value = 0;
};

inline constexpr int kNewGame = -1;  // `level` of the step a new game starts
inline constexpr int kFromRecords = -2;  // `level`: where its starter's records lie

struct Step {
    const char* script;  // the starter's name without "run", or what starts it
    int level;           // kFromRecords, kNewGame or the level where it is started
    Guard guard[3];
    Effect effects[3];
    int arrival = -1;  // the level the player stands in after it; -1: where it was started
};

// The declared steps of the regions whose scripts are written, in story order.
std::span<const Step> outpostSteps();
std::span<const Step> rumblyJungleSteps();

struct Region {
    const char* name;
    std::span<const Step> (*steps)();
};
std::span<const Region> regions();

}  // namespace scripts::story
