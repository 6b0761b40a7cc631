// Resonarion, from the landing Wytchberg's chapter ends with (the ship
// there first when he stands elsewhere); Rezid met by the
// tower; the three speaker blocks by the tower shot, each waking the toots
// of its colour, whose first one walks to the tower (the third opens it,
// Rezid goes in); in through the door to Rezid inside; the woofer exam at
// its stand and the tweeter exam up in Gramma's gallery, each a song of the
// rhythm game played note by note; both passed, the tower's quest is done;
// out along the hall (the ship may be called again) and back to the ship.
#include "tests/scripts/chain/chapters.h"
#include "tests/scripts/chain/rhythm.h"

namespace chain {

namespace {

constexpr int kPlain = 35, kTower = 36;
constexpr int kTemple = 43;
constexpr int kResonarionLocation = 7, kTotummyLocation = 5;
constexpr unsigned kRezidMet = 0, kRezidMetInside = 1, kWooferPassed = 2, kTweeterPassed = 3;  // resonarionFlags
constexpr unsigned kTalkedToRezid = 168, kToots[] = {68, 69, 70}, kTowerOpened = 71, kTowerQuest = 72;  // quests
constexpr auto kReso = &savedata::SaveRecord::resonarionFlags;

// From the save point: the ship, and the world map to Resonarion (over
// Totummy); nothing to do when he is there already, as the debug menu's
// start puts him.
bool toResonarion(Player& p) {
    if (p.seen().level == kPlain) return true;
    return p.play({Do::home}) && p.play(chooseMode(kPowerShot)) && p.play({Do::board}) &&
           p.play({Do::fly, kResonarionLocation});
}

// The ship and the world map on to Totummy, whose landing saves.
bool toTotummy(Player& p) {
    return p.play({Do::home}) && p.play(chooseMode(kPowerShot)) && p.play({Do::board}) &&
           p.play({Do::fly, kTotummyLocation});
}

// A speaker block shot from x (facing left or right) until the toot of its
// colour has walked to the tower (the quest marks it there). Every blast
// calls the waking toots to the block; the one shot at the tower's west
// also starts the toots' dance, during which none arrives: so a shot, and
// time for the toot to come, before the next.
Move speaker(int x, bool left, unsigned quest) {
    return custom("a speaker block", [=](Player& p) {
        if (!p.play(reach(x, 520, 8, 40).standing()) || !p.play({Do::walk, x}) || !p.play({Do::settle})) return false;
        p.frame(left ? kLeft : kRight);
        for (int n = 0; n < 10; ++n) p.frame(0);
        const auto there = [&](const Seen&) { return holds(questDone(quest), p.record()); };
        for (int shot = 0; shot < 6 && !there(p.seen()); ++shot) {
            p.frame(kShoot);
            p.until(900, [](const Seen&) -> Keys { return 0; }, there);
        }
        return there(p.seen()) && p.play({Do::settle});
    });
}

// clang-format off
const Leg kLegs[] = {
    {"to Resonarion", {{Do::carryOn}, custom("the ship to Resonarion", toResonarion)}, kPlain, kAllAbilities, {}},
    {"Rezid by the tower", {talk(848, 512)}, kPlain, kAllAbilities,
     {flag("resonarionFlags", kReso, kRezidMet), questDone(kTalkedToRezid)}},
    {"the first speaker", {speaker(1112, true, kToots[0])}, kPlain, kAllAbilities, {questDone(kToots[0])}},
    {"the second speaker", {speaker(992, false, kToots[1])}, kPlain, kAllAbilities, {questDone(kToots[1])}},
    // The walk east stomped the block west of the tower: its toots woke and
    // followed the calls to the blocks by the tower, all west of it, and
    // passed it while the second toot's show ran. The reset stone sends
    // every toot not yet at the tower home to sleep.
    {"the reset stone", {reach(400, 464, 32, 64)}, kPlain, kAllAbilities, {}},
    {"the tower opens", {speaker(912, true, kToots[2])}, kPlain, kAllAbilities,
     {questDone(kToots[2]), questDone(kTowerOpened), questActive(kTowerQuest)}},
    {"into the tower", {reach(1040, 480, 16, 16), {Do::door}}, kTower, kAllAbilities, {}},
    {"Rezid inside", {talk(1088, 496)}, kTower, kAllAbilities, {flag("resonarionFlags", kReso, kRezidMetInside)}},
    {"the woofer exam", {reach(1136, 504, 16, 16).standing(), rhythmExam()}, kTower, kAllAbilities,
     {flag("resonarionFlags", kReso, kWooferPassed)}},
    {"the tweeter exam", {reach(928, 328, 16, 16).standing(), rhythmExam()}, kTower, kAllAbilities,
     {flag("resonarionFlags", kReso, kTweeterPassed), questDone(kTowerQuest)}},
    // West along the hall past the trigger that lets him call the ship again, and out.
    {"out of the tower", {reach(736, 512, 16, 16), {Do::door}}, kPlain, kAllAbilities, {}},
    {"on to Totummy", {custom("the ship to Totummy", toTotummy)}, kTemple, kAllAbilities, {},
     {flag("resonarionFlags", kReso, kWooferPassed), flag("resonarionFlags", kReso, kTweeterPassed),
      questDone(kTowerQuest)}},
};
// clang-format on

}  // namespace

// The development start (CHAIN_DEV_START, without Wytchberg's save): the debug menu's "Resonarion".
const Chapter kResonarionTower{"resonarion_tower", "wytchberg_witch", kLegs, "Resonarion"};

}  // namespace chain
