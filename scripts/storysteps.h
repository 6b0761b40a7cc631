// What each story script needs and moves, declared by its region beside its
// steps: the story state it reads (its guard) and the state it leaves (its
// effects). The story graph test (tests/scripts/storygraph_test.cpp) walks
// these from a new game's save to the credits through the levels the player
// can reach, and holds each declaration to what its script does.
//
// A step's trigger is found in the levels' entity records: its starter's
// records, or those of the character whose talk starts it (`by`), or the
// pickup items whose collection starts it (`pickups`). A step started some
// other way (a new game, a boss, a level mechanism, an item thrown by a
// script) names the level where that happens.
//
// A region whose scripts land adds its story in three places:
// 1. the save fields its guards and effects use, as `Field`s with a row each
//    in the field table (scripts/storysteps.cpp: the name, and how the field
//    is read from and written into the save record);
// 2. its steps, in story order, in a table of its own beside its scripts
//    (scripts/<region>scripts_story.cpp, like the outpost's), declared here;
// 3. a row in the region list (scripts/storysteps.cpp).
// The walk and the check in the game then take it in with nothing else to
// change; a step that needs a new kind of test or change adds it to `Test`
// or `Change` and to the walk's holds()/apply().
//
// A step that only adds marks no other step sets, clears or asks to be
// clear (a pickup, a side talk) is taken by the walk as soon as it can be,
// in one order only.
//
// A step whose starter, run in the game where the step is due, leaves the
// story alone is a stand-in's: the walk does not take it, and meets it on
// the way as a fault (the story would wait there for good). A step with no effect but
// its arrival is a passage a script opens (heaven's gate): the walk takes it
// when it moves the player. A guard's terms are the script's own tests or
// what the way to its trigger ensures (kReach, at Guard).
#pragma once

#include <cstdint>
#include <span>

#include "systems/actor.h"

namespace drune::scenes {
struct SceneObj;
}

namespace scripts::story {

// The fields of the save record that carry the story.
enum Field : uint8_t {
    fOutpostStage,       // outpostStage
    fOutpostFlags,       // outpostFlags
    fAbilitySet,         // abilitySet: 0 all, 1 no blaster, 2 no jetpack, 3 no shield, 4 neither jetpack nor shield
    fUnlockedLocations,  // unlockedLocations: bit k = location k
    fOutpostParts,       // spare parts 114..117 held (pickupHave), as bits 0..3
    fOutpostAltarPaths,  // altarPathBits of the outpost's planet
    fCredits,            // the credits are reached (the walk's own: not in the save record)
    fRumblyFlags,        // rumblyFlags
    fQuestDoneLow,       // questDone bits 0..31
    fZanduniaFlags,      // zanduniaFlags
    fCroxGoods,          // Crox's goods: gloves 23, jacket 33, beam unit 118, grip 119 held as bits 0..3, handed over 4..7
    fPooki,              // pooki packs 100..109 held (pickupHave), as bits 0..9
    fLaserDrillStage,    // laserDrillStage
    fQuestDone64,        // questDone bits 64..95, as bits 0..31
    fQuestActive64,      // questActive bits 64..95, as bits 0..31
    fTotummyFlags,       // totummyFlags
    fTreasureKey,        // the treasure key (pickup 32) held
    fCroxcoFlags,        // croxcoFlags
    fEchelonFlags,       // echelonFlags
    fLunarPenStage,      // lunarPenStage
    fPrisonDayFlags,     // prisonDayFlags: 0 things taken, 1 cell door open, 2 day begun, 3 Vorore's talk given, 4 the shift's result recorded
    fMineOfTheDay,       // the mine the cage goes down, (prisonDay - 1) & 3 (3 before the first day)
    fDrill,              // the drill owned (upgradeBits bit 3)
    fBombPartsHeld,      // the bomb's parts 15..19 held (pickupHave), as bits 0..4
    fBombPartsUsed,      // the bomb's parts 15..19 handed to Vorore (pickupUsed), as bits 0..4
    fLockdown,           // the prison's lockdown as the save keeps it (switchFlags bit 17)
    fAccessCards,        // access cards 10..13 (red, blue, yellow, green) held as bits 0..3, handed in 4..7
    fXenolithStage,      // xenolithStage
    fRockFood,           // the rock food (pickup 113): bit 0 held, bit 1 handed over
    fPetriasFriend,      // Petrias (friend 59) befriended
    fCherubFriends,      // bit 0: as many friends as the cherubs ask for (48)
    fCoreStage,          // coreStage
    fFirstPrisonDay,     // prisonDay at most 1: before the first day's bed
    kFieldCount
};

// How a field is kept: its name in the walk's reports, and its value read
// from and written into savedata::sav (none for the walk's own fields).
struct FieldInfo {
    const char* name;
    uint32_t (*read)();
    void (*write)(uint32_t);
};
const FieldInfo& fieldInfo(Field f);

// A field's bit n; `quest64` the bit of quest n (64..95) in the fields that
// keep quests 64..95 as bits 0..31.
constexpr uint32_t bit(unsigned n) { return 1u << n; }
constexpr uint32_t quest64(unsigned n) { return 1u << (n - 64); }

enum class Test : uint8_t {
    none,
    is,
    atMost,
    atLeast,
    bitsSet,    // every bit of the value set
    bitsClear,  // every bit of the value clear
    bitsAtLeast,  // at least `value` bits set
    anySet,       // some bit of the value set
    bitsAtMost,   // at most `value` bits set
};
// A term of a step's guard is the script's own test, or (`reach`) a
// condition the script does not test but the way to its trigger ensures:
// a trigger further along a level than another one (the outpost's halls),
// a fight whose end starts the script and whose door opens only then, a
// record that stands only while the condition holds. The walk needs both;
// the check in the game holds the script to its own terms: started where
// the reach terms hold and its own do not, it leaves the story alone.
inline constexpr bool kReach = true;
struct Guard {
    Field field;
    Test test = Test::none;
    uint32_t value = 0;
    bool reach = false;
};

// `copy`: the field takes the value of the field numbered `value` (the parts
// held become the parts handed over).
enum class Change : uint8_t { none, set, setBits, clearBits, copy };
struct Effect {
    Field field;
    Change change = Change::none;
    uint32_t value = 0;
};

inline constexpr int kNewGame = -1;  // `level` of the step a new game starts
inline constexpr int kFromRecords = -2;  // `level`: where its trigger's records lie
// `level` kWorldMap + n: location n chosen on the world map, where a script
// runs in place of the location's level (the lower city's arrest).
inline constexpr int kWorldMap = 1000;

// Pickup kinds `first` .. `first + count - 1`.
struct PickupKinds {
    uint8_t first = 0;
    uint8_t count = 0;
};

struct Step {
    const char* script;  // the starter's name without "run" (a script declared twice, a talk that
                         // moves the story again, says so after a space), or what starts it
    int level;           // kFromRecords, kNewGame, kWorldMap + a location or the level where it is started
    Guard guard[4];
    Effect effects[5];
    int arrival = -1;  // the level the player stands in after it; -1: where it was started
    // With kFromRecords, the trigger when it is not the starter's records:
    const systems::actors::ActorImpl* by = nullptr;  // the character talked to
    PickupKinds pickups{};                           // the pickup items collected
    // Where the check in the game enters the level to start its script: a
    // level point (a boss's end where the fight was, away from a trigger
    // that would start on entry), or -1 for the level's own start.
    int point = -1;
    // A script whose outcome turns on more of the story than a guard can say
    // (Crox's trades) declares it as a procedure over the story fields
    // (indexed by Field), which it changes as the script does; `effects`
    // then name what it may change. Its step is due where it changes them.
    void (*rule)(uint32_t* fields) = nullptr;
    // The scene its script switches to when that is a scene of its own
    // rather than a level's (a cutscene, the carnival into the credits).
    // The check in the game runs the script and sees it shown.
    const drune::scenes::SceneObj* scene = nullptr;
    // Its effects come with the switch its script starts, after the script
    // itself has ended (the fade that raises a stage on its way to
    // `arrival`): the check reads the story on the first frame in `arrival`,
    // and sees the script lead there.
    bool effectsOnArrival = false;
};

// The declared steps of each region whose scripts are written, in story order.
std::span<const Step> outpostSteps();
std::span<const Step> rumblyJungleSteps();
std::span<const Step> zanduniaSteps();
std::span<const Step> croxcoSteps();
std::span<const Step> resonarionSteps();
std::span<const Step> wytchbergSteps();
std::span<const Step> totummySteps();
std::span<const Step> lunarPenSteps();
std::span<const Step> trainStationSteps();
std::span<const Step> echelonSteps();
std::span<const Step> xenolithSteps();
std::span<const Step> artificialCoreSteps();
std::span<const Step> councilSteps();

struct Region {
    const char* name;
    std::span<const Step> (*steps)();
};
std::span<const Region> regions();

}  // namespace scripts::story
