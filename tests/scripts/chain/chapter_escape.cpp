// Chapter four's end, the break and the escape, from the fifth morning's
// save (all five bomb parts with Vorore, his card in hand, the mine's drill
// the one tool left to him). The break: Vorore's corner and the bomb's
// reveal, the gathering in the halls and the blast through the bulkhead,
// the vents where the others catch up (the sentry gun's cutscene in
// between), the alert and the lockdown; back in the halls, where the robots
// now shoot on sight, west to the lockdown wing, whose hatch drops him into
// the lockdown cell: its override lifts the lockdown; up the cell's ladder
// and back to the vents, where the way round by the upper vent brings
// Vorore's word (the vent open again), and down through the open trapdoor
// to the lower vent, whose checkpoint saves. The escape: down to the hangar
// and the storage's shard box, drilled open (the things fly back to him),
// back up the vents to the halls, up to the walk and Rudodir's cell; his
// burst out, the gate he opens and the new cloaking device by the hangar's
// gate; the ship, whose boarding saves in the prison: the film, the flight
// on the map and the lower city's station, whose ship saves there for the
// next chapter.
#include <cstdlib>
#include <vector>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kStationShip = 336;              // x
constexpr uint16_t kStationShipPoint = 194;    // the level point it saves
constexpr int kStation = 15, kCellB = 26, kHalls = 24, kCellD = 28, kVents = 29;
constexpr int kCellDoor = 96, kVororesCorner = 275;
// prisonDayFlags.
constexpr uint32_t kTaken = 1, kDoorOpen = 2;
constexpr unsigned kLockdown = 17, kGateOpen = 18;  // switchFlags
constexpr unsigned kCloakingDevice = 22;           // pickups
// The vents' flap, shut while the lockdown holds (the lower vent's checkpoint
// writes the lockdown back into the save: carried on from there, it holds).
constexpr levelchecks::Rect kLockdownTrapdoor{640, 336, 688, 352};
constexpr unsigned kFirstPart = 15, kParts = 5;  // pickups: the bomb's parts
constexpr unsigned kVorore = 42, kXex = 39, kSpatchi = 40, kKlik = 41;  // friends

// Until the prison's story stage is `stage` (the scripts on the way played
// out, a scene between taken), then settle.
Move atStage(uint8_t stage) {
    return custom("the prison's stage", [stage](Player& p) {
        return p.until(6000, [](const Seen&) -> Keys { return 0; },
                       [&](const Seen& s) { return s.level >= 0 && p.record().lunarPenStage == stage; }) &&
               p.play({Do::settle});
    });
}

// Up at the ship until its boarding runs, then on through the film and the
// flight until he stands in a level that is not the prison's.
Move board() {
    return custom("the prison ship boarded", [](Player& p) {
        return p.until(120, [](const Seen&) -> Keys { return kUp; },
                       [](const Seen& s) { return s.has(Seen::bScript); }) &&
               p.until(20000, [](const Seen&) -> Keys { return 0; },
                       [](const Seen& s) { return s.level >= 0 && s.level != kVents; });
    });
}

// The robot on his floor nearest to him, within `range` px; null when none.
const Seen::Thing* robotNear(const Seen& s, int range) {
    const Seen::Thing* nearest = nullptr;
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what == Seen::Thing::robot && std::abs(t.y - s.y) < 24 && std::abs(t.x - s.x) < range &&
            (!nearest || std::abs(t.x - s.x) < std::abs(nearest->x - s.x)))
            nearest = &t;
    }
    return nearest;
}

// Until the robot on his floor walks away from him, more than `gap` px off
// (it sees only ahead, 70 px): he follows behind it.
Move robotWalksOff(int gap) {
    return custom("the robot walks off", [gap](Player& p) {
        return p.until(2400, [](const Seen&) -> Keys { return 0; }, [gap](const Seen& s) {
            const Seen::Thing* robot = robotNear(s, 400);
            return s.mode == 0 &&
                   (!robot || (std::abs(robot->x - s.x) > gap && robot->facesLeft() == (robot->x < s.x)));
        });
    });
}

std::vector<Fact> allPartsHandedOver() {
    std::vector<Fact> out;
    for (unsigned k = kFirstPart; k < kFirstPart + kParts; ++k) out.push_back(handedOver(k));
    return out;
}

std::vector<Leg> breakLegs() {
    std::vector<Fact> morning = allPartsHandedOver();
    morning.push_back(story(F::fLunarPenStage, T::is, 1));
    morning.push_back(friendMade(kVorore));
    morning.push_back(story(F::fPrisonDayFlags, T::bitsSet, kTaken | kDoorOpen));
    return {
        {"the fifth morning", {{Do::carryOn}}, kCellB, kNeitherJetNorShield, morning},
        // Vorore's corner: with all five parts in he shows the bomb.
        {"the bomb's reveal", {{Do::walk, kVororesCorner}, {Do::settle}}, kCellB, kNeitherJetNorShield,
         {story(F::fLunarPenStage, T::is, 2)}},
        // Out to the halls and east to the gathering hall, where Vorore
        // steps out of cell C; the cards of the three, and the blast.
        {"the gathering", {{Do::walk, kCellDoor}, {Do::door}, reach(1568, 896, 32, 32), {Do::settle}}, kHalls,
         kNeitherJetNorShield,
         {story(F::fLunarPenStage, T::is, 3), friendMade(kXex), friendMade(kSpatchi), friendMade(kKlik)}},
        // Through the torn bulkhead to the vents: the others catch up, and
        // the sentry gun's cutscene brings him back by the vent.
        {"the vent", {reach(1632, 912, 16, 32), {Do::door}, reach(600, 280, 32, 48), atStage(4)}, kVents,
         kNeitherJetNorShield, {story(F::fLunarPenStage, T::is, 4)}},
        // The vent again: the alert, and the lockdown shuts the trapdoors.
        {"the lockdown", {reach(600, 280, 32, 48), atStage(5)}, kVents, kNeitherJetNorShield,
         {story(F::fLunarPenStage, T::is, 5), flag("switchFlags", &savedata::SaveRecord::switchFlags, kLockdown)}},
        // Back to the halls and west to the lockdown wing, whose hatch drops
        // him into the lockdown cell; the override on its floor lifts the
        // lockdown.
        {"the override", {reach(64, 304, 16, 32), {Do::door}, reach(900, 912, 32, 32), reach(420, 912, 32, 32),
                          reach(32, 984, 32, 48), {Do::settle}, reach(104, 1136, 16, 32).standing(), {Do::settle}},
         kHalls, kNeitherJetNorShield, {flag("switchFlags", &savedata::SaveRecord::switchFlags, kLockdown, false)}},
        // Up the cell's ladder through the open hatch, up the wing's steps and
        // east to the vents, where the way round by the upper vent brings
        // Vorore's word that the vent is open again.
        {"the vent reopened", {reach(1632, 912, 16, 32), {Do::door}, reach(702, 176, 32, 32), atStage(6)}, kVents,
         kNeitherJetNorShield, {story(F::fLunarPenStage, T::is, 6)}},
        // Down through the open trapdoor to the lower vent, whose checkpoint
        // saves.
        {"the lower vent", {reach(624, 390, 16, 20).standing(), {Do::settle}}, kVents, kNeitherJetNorShield,
         {story(F::fLunarPenStage, T::is, 6)}, {story(F::fLunarPenStage, T::is, 6)}},
    };
}

const std::vector<Leg> kBreak = breakLegs();

// clang-format off
const Leg kEscape[] = {
    {"the lower vent", {{Do::carryOn}}, kVents, kNeitherJetNorShield, {story(F::fLunarPenStage, T::is, 6)}},
    // Down to the hangar and along to the storage's shard box, drilled
    // open: the things fly back to him, and the talk about the gate.
    {"the shard box", {reach(1636, 624, 16, 32).standing(), press({{kRight, 2}, {kRight | kShoot, 90}}),
                       atStage(7)},
     kVents, kAllAbilities, {story(F::fLunarPenStage, T::is, 7), story(F::fPrisonDayFlags, T::bitsClear, kTaken)}},
    // Back up the vents to the halls, where the robots shoot on sight:
    // behind the east patrol as it walks off, up the ladder to the walk and
    // Rudodir's cell.
    {"to Rudodir's cell", {reach(64, 304, 16, 32, {kLockdownTrapdoor}), {Do::door}, robotWalksOff(90),
                           reach(1856, 608, 16, 32), {Do::door}},
     kCellD, kAllAbilities, {}},
    // Past the crates to where Rudodir bursts out; he opens the gate and
    // hands over a new cloaking device, by the hangar's gate.
    {"Rudodir", {reach(296, 288, 16, 32).firing(), atStage(9)}, kVents, kAllAbilities,
     {story(F::fLunarPenStage, T::is, 9), holding(kCloakingDevice),
      flag("switchFlags", &savedata::SaveRecord::switchFlags, kGateOpen)}},
    // The ship: its boarding saves; the film, the flight on the map and the
    // lower city's station.
    {"the ship", {reach(1520, 616, 16, 32), board(), {Do::settle}}, kStation, kAllAbilities,
     {story(F::fLunarPenStage, T::is, 10)}},
    // The boarding saved in the prison; the ship, parked in the station,
    // saves there as he steps in (and takes him to the map): the station is
    // where the lower city's chapter carries on.
    {"the station's ship", {reach(kStationShip, 264, 16, 16), {Do::board}}, kNoLevel, kAllAbilities, {},
     {story(F::fLunarPenStage, T::is, 10), savedAt(kStationShipPoint)}},
};
// clang-format on

}  // namespace

// From the fifth morning's save, which prison_last_day leaves.
const Chapter kPrisonBreak{"prison_break", kFifthMorning, kBreak};
// The escape, from the lower vent's checkpoint.
const Chapter kPrisonEscape{kLastOfChapterFour, "prison_break", kEscape};

}  // namespace chain
