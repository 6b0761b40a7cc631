/*
 * Puts the save record into one of a fixed set of story positions. DebugSaveData pairs each row's
 * name with its own instance of apply, which overwrites the position fields, rebuilds friends,
 * places and pickups, clears the quest state and then handles the row's special case. It ends with
 * fixupFriendQuests, which marks friend quests as done where their conditions already hold. The
 * steps build on one another through the global save record, so their order matters.
 */
#include "debugpresets.h"

#include <cstdint>
#include <initializer_list>

#include "locations.h"
#include "output/scenes/level_hooks.h"
#include "savedata.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"

namespace savedata {

namespace {

// What a position is known by (stand-in; see the header).
struct Position {
    const char* name;
    uint16_t savePoint;
    uint16_t shipPoint;
    uint8_t abilitySet;
    uint32_t shards;
    uint8_t friends;  // befriended so far: the first this many friend ids
    uint8_t pickups;  // received so far: the first this many pickup kinds
    uint8_t lunarPenStage;
    uint8_t xenolithStage;
    uint8_t albyVisits;
    uint32_t dozidOzivoBestScore;
    enum Extra : uint8_t { none, allSpecies, fishing, resonarionClock, confiscated } extra;
};

// The row index is also the template argument of apply. Row 0 starts extra quests and row 14 is
// the base of the fishing row, so inserting or moving rows means changing those numbers too.
constexpr Position kPositions[kDebugPresetCount] = {
    {"Bolly Zone", 2, 487, 3, 1002, 32, 49, 10, 5, 7, 0, Position::none},
    {"Zandunia", 541, 541, 0, 0, 2, 7, 0, 0, 1, 0, Position::none},
    {"Zandunia Mamacuda", 558, 541, 3, 0, 3, 7, 0, 0, 1, 0, Position::none},
    {"Rumbly Jungle", 362, 362, 0, 0, 2, 7, 0, 0, 2, 0, Position::none},
    {"Rumbly Jungle Bears", 398, 362, 1, 0, 7, 14, 0, 0, 2, 0, Position::none},
    {"Croxco", 64, 64, 0, 0, 2, 7, 0, 0, 3, 0, Position::none},
    {"Croxco LaserDrill", 62, 64, 1, 0, 12, 22, 0, 0, 3, 0, Position::none},
    {"Wytchberg", 487, 487, 0, 1000, 12, 24, 0, 0, 5, 0, Position::none},
    {"Wytchberg Shrink", 476, 487, 2, 1000, 12, 24, 0, 0, 5, 0, Position::none},
    {"Wytchberg Davo", 477, 487, 3, 219, 14, 25, 0, 0, 5, 0, Position::none},
    {"Totummy", 426, 426, 0, 1000, 12, 24, 0, 0, 6, 0, Position::none},
    {"Totummy Puzzles", 454, 426, 0, 523, 20, 29, 0, 0, 6, 0, Position::none},
    {"Totummy Mamacuda", 426, 426, 0, 694, 22, 34, 0, 0, 6, 0, Position::none},
    {"Zootel Empty", 570, 570, 0, 705, 23, 35, 0, 0, 7, 0, Position::none},
    {"Zootel Full", 570, 570, 0, 1002, 32, 49, 10, 5, 7, 0, Position::allSpecies},
    {"Fishing Game", 259, 259, 0, 1002, 32, 49, 10, 5, 7, 0, Position::fishing},
    {"Resonarion", 352, 352, 0, 321, 15, 28, 0, 0, 4, 0, Position::resonarionClock},
    {"Resonarion Tower", 356, 352, 0, 383, 15, 28, 0, 0, 4, 0, Position::none},
    {"LunarPen", 276, 289, 4, 0, 23, 36, 1, 0, 7, 0, Position::confiscated},
    {"LunarPen Escape", 276, 289, 4, 0, 27, 42, 1, 0, 7, 0, Position::confiscated},
    {"Ech TrainStation", 194, 194, 0, 415, 27, 43, 10, 0, 7, 0, Position::none},
    {"Ech Residential", 160, 194, 0, 484, 29, 44, 10, 0, 7, 0, Position::none},
    {"Ech Res Mall", 157, 194, 0, 520, 29, 44, 10, 0, 7, 0, Position::none},
    {"Ech Res Arcade", 170, 194, 0, 559, 29, 44, 10, 0, 7, 0, Position::none},
    {"Ech Res BurgerDog", 154, 194, 0, 559, 29, 44, 10, 0, 7, 0, Position::none},
    {"Echelon Industrial", 141, 194, 0, 1000, 30, 45, 10, 0, 7, 0, Position::none},
    {"Ech Ind Huntdown", 142, 194, 0, 1000, 30, 48, 10, 0, 7, 0, Position::none},
    {"Ech Upper First", 233, 194, 0, 1000, 31, 48, 10, 0, 7, 0, Position::none},
    {"Xenolith", 523, 194, 0, 1000, 31, 48, 10, 1, 7, 0, Position::none},
    {"Ech Upper Revisit", 233, 194, 0, 1002, 32, 49, 10, 5, 7, 0, Position::none},
    {"Ech Upper Last", 233, 194, 0, 2139, 48, 53, 10, 5, 8, 38544, Position::none},
    {"Final cutscene", 213, 194, 2, 2139, 50, 53, 10, 5, 8, 38544, Position::none},
};

// Species occupy bits 0 to 18 of the capture mask.
constexpr int kSpeciesCount = 19;
constexpr uint32_t kConfiscatedShards = 305;
constexpr uint32_t kFishingLocation = 1u << 6;

// The count rises only for species not yet in the mask, so captures already made are not counted
// twice and a second run changes nothing.
void allSpecies() {
    for (int s = 0; s < kSpeciesCount; ++s)
        if (!(sav.capturedSpecies >> s & 1)) {
            sav.capturedSpecies |= 1u << s;
            ++sav.captureCount;
        }
}

// The level points the story's visits of Alby's ship reach, in order: the
// outpost, then one ship point a visit (the seventh reaches three places).
constexpr std::initializer_list<uint16_t> kVisitPoints[] = {
    {341}, {541}, {362}, {64}, {352}, {487}, {426}, {570, 289, 194}, {},
};

// Gives a mask with one bit, or 0 when the point or its level is out of range or the planet has no
// location. Location 0 stands for none, so bit 0 is never set. Callers can combine the results
// without testing them.
uint32_t locationBitOf(uint16_t point) {
    if (point >= systems::levels::kLevelPointCount) return 0;
    const int level = systems::levels::levelPointLevels[point];
    if (level < 0 || level >= systems::levels::kLevelCount) return 0;
    const uint8_t location = locations::getLocationByPlanet(systems::levels::levelPlanets[level]);
    return location ? 1u << location : 0;
}

// The places known and open at a position: those of the visits so far and
// of its own save and ship points.
uint32_t locationsOf(const Position& p) {
    uint32_t mask = locationBitOf(p.savePoint) | locationBitOf(p.shipPoint);
    // The bound is inclusive because entry 0 is the outpost: one visit takes in points 341 and
    // 541. The second test keeps a larger visit count inside the table, and the empty entry for
    // visit 8 adds no place.
    for (int v = 0; v <= p.albyVisits && v < static_cast<int>(std::size(kVisitPoints)); ++v)
        for (const uint16_t point : kVisitPoints[v]) mask |= locationBitOf(point);
    return mask;
}

// Taking the row as a template argument makes each instance a plain function without parameters,
// which the preset table can hold as a pointer.
template <int N>
void apply() {
    const Position& p = kPositions[N];
    // Row 14 carries a different extra, so this nesting ends after one level. The lines below then
    // write the row's own values over it, and what remains from the first pass is mainly the
    // captured species.
    if (p.extra == Position::fishing) apply<14>();  // everything of "Zootel Full" first
    sav.savePoint = p.savePoint;
    sav.shipPoint = p.shipPoint;
    sav.abilitySet = p.abilitySet;
    sav.shards = p.shards;
    // Friends, places and pickups of the snapshot; quests start afresh.
    std::fill(std::begin(sav.friendBits), std::end(sav.friendBits), uint8_t{0});
    // Friend bits and count are emptied first, so friends from the save's earlier state do not
    // remain. A row with 2 friends then adds ids 0 and 1.
    sav.friendCount = 0;
    for (int f = 0; f < p.friends; ++f) addFriend(static_cast<uint8_t>(f));
    // Assigned, not merged: places known before the preset are dropped, and known and unlocked
    // start out equal.
    sav.knownLocations = sav.unlockedLocations = locationsOf(p);
    std::fill(std::begin(sav.altarPathBits), std::end(sav.altarPathBits), uint8_t{0});
    for (int k = 0; k < p.pickups; ++k) addPickup(static_cast<uint8_t>(k));
    // The quest state is cleared after the friends and pickups are added, so anything those calls
    // put in these fields is removed as well.
    sav.questPathFlags = 0;
    std::fill(std::begin(sav.questActive), std::end(sav.questActive), uint8_t{0});
    std::fill(std::begin(sav.questDone), std::end(sav.questDone), uint8_t{0});
    // Must follow the clearing above, which would otherwise wipe any quests started here. The
    // condition is fixed at compile time and true for row 0 alone.
    if (N == 0) output::scenes::hooks::tryToStartBollyQuests();
    sav.lunarPenStage = p.lunarPenStage;
    sav.xenolithStage = p.xenolithStage;
    sav.albyVisits = p.albyVisits;
    sav.dozidOzivoBestScore = p.dozidOzivoBestScore;
    switch (p.extra) {
        case Position::allSpecies: allSpecies(); break;
        case Position::fishing:
            // Added with OR, since the mask assigned from locationsOf above has to be kept.
            sav.knownLocations |= kFishingLocation;
            sav.unlockedLocations |= kFishingLocation;
            break;
        case Position::resonarionClock:
            sav.playTime = 599447;
            sav.saveCounter = 64;
            sav.resetMark = 0;
            break;
        case Position::confiscated:
            // Sets bit 0 and leaves the other day flags as they were. The rows with this extra
            // carry 0 shards, and the confiscated amount is kept in a field of its own.
            sav.prisonDayFlags |= 1;
            sav.confiscatedShards = kConfiscatedShards;
            break;
        case Position::none: break;
    }
    // Comes last because it reads the friend and quest bits written above. Conditions on region
    // flags or fishing see what the save holds at this moment, as this function does not set those
    // fields itself.
    fixupFriendQuests();
}

// The friend quests a new game starts (145..187) and when each counts as
// done already: a friend made, a bit of a region's flag word, a quest active
// or the fishing introduced; one of two such conditions for 153 and 181.
struct Condition {
    // The default kind is none, which never holds, so a quest listed with a single condition
    // depends on that one alone.
    enum Kind : uint8_t { none, friendMade, questActive, fishing, rumbly, croxco, wytchberg, resonarion, zootel,
                          echelon, outpost } kind = none;
    uint8_t n = 0;
};
struct FriendQuest {
    uint8_t quest;
    Condition a, b;
};
constexpr Condition fr(uint8_t n) { return {Condition::friendMade, n}; }
constexpr Condition act(uint8_t n) { return {Condition::questActive, n}; }
constexpr Condition flag(Condition::Kind word, uint8_t n) { return {word, n}; }

// Two conditions are alternatives: quest 153 counts as done when quest 34 is active or friend 14
// has been made. Friends 20, 29 and 57 each complete two quests.
constexpr FriendQuest kFriendQuests[] = {
    {145, fr(1)}, {146, fr(4)}, {147, flag(Condition::rumbly, 11)}, {148, fr(7)}, {149, fr(8)},
    {150, flag(Condition::croxco, 11)}, {151, fr(11)}, {152, fr(13)}, {153, act(34), fr(14)}, {154, fr(15)},
    {155, fr(16)}, {156, fr(18)}, {157, fr(20)}, {158, fr(20)}, {159, {Condition::fishing}},
    {160, flag(Condition::wytchberg, 5)}, {161, flag(Condition::wytchberg, 10)}, {162, fr(25)}, {163, fr(26)},
    {164, fr(28)}, {165, fr(29)}, {166, fr(29)}, {167, fr(34)}, {168, act(68)}, {169, fr(36)},
    {170, flag(Condition::resonarion, 4)}, {171, flag(Condition::zootel, 0)}, {172, act(95)},
    {173, flag(Condition::croxco, 14)}, {174, fr(46)}, {175, fr(47)}, {176, fr(48)},
    {177, flag(Condition::echelon, 12)}, {178, act(88)}, {179, act(94)}, {180, fr(52)}, {181, act(89), fr(54)},
    {182, flag(Condition::echelon, 15)}, {183, flag(Condition::echelon, 14)}, {184, fr(56)}, {185, fr(57)},
    {186, fr(57)}, {187, flag(Condition::outpost, 7)},
};

// Bits are packed from the lowest up, eight to a byte: number 14 is bit 6 of byte 1.
bool bitIn(const uint8_t* bytes, int n) { return (bytes[n >> 3] >> (n & 7) & 1) != 0; }

// The number n is a friend id, a quest id or a bit position in a region's flag word, depending on
// the kind. It is ignored for none and fishing.
bool holds(const Condition& c) {
    switch (c.kind) {
        case Condition::none: return false;
        case Condition::friendMade: return bitIn(sav.friendBits, c.n);
        case Condition::questActive: return bitIn(sav.questActive, c.n);
        case Condition::fishing: return sav.fishingIntroduced != 0;
        case Condition::rumbly: return (sav.rumblyFlags >> c.n & 1) != 0;
        case Condition::croxco: return (sav.croxcoFlags >> c.n & 1) != 0;
        case Condition::wytchberg: return (sav.wytchbergFlags >> c.n & 1) != 0;
        case Condition::resonarion: return (sav.resonarionFlags >> c.n & 1) != 0;
        case Condition::zootel: return (sav.zootelFlags >> c.n & 1) != 0;
        case Condition::echelon: return (sav.echelonFlags >> c.n & 1) != 0;
        case Condition::outpost: return (sav.outpostFlags >> c.n & 1) != 0;
    }
    // Reached only if the kind holds a value outside the enumeration.
    return false;
}

}  // namespace

// Sets done bits and clears none, so repeated calls are harmless and quests finished in other ways
// stay finished. With friends 0 and 1 made, quest 145 is marked in byte 18, bit 1, while 146 still
// waits for friend 4.
void fixupFriendQuests() {
    for (const FriendQuest& q : kFriendQuests)
        if (holds(q.a) || holds(q.b))
            sav.questDone[q.quest >> 3] = static_cast<uint8_t>(sav.questDone[q.quest >> 3] | 1 << (q.quest & 7));
}

// Name and function come from the same index, so an entry cannot show one position and load
// another.
#define WENDLE_PRESET(n) {kPositions[n].name, apply<n>}
// A const object at namespace scope has internal linkage by default; extern makes the table
// reachable from other source files. It needs one entry for each row of kPositions, in the same
// order, because an omitted entry at the end would be left with null pointers.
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
