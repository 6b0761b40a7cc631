// The industrial district, from the save of Sbooch's payment (the yellow card
// in hand): the ship to the works, where Rudodir waits on the gantry with
// the Core Fragment before he teleports away; the jetpack's path under the
// factory floor, walked without the jetpack to the green card at its end and
// left by the exit hall's altar exit, which gives the jetpack back and saves.
// Then the shield's and the blaster's paths, the reader and the huntdown.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "systems/actors.h"
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kStation = 15, kIndustrial = 11, kElevator = 18, kUpperCity = 17;
constexpr unsigned kVuvirevur = 58;  // friends: the bounty hunters
constexpr uint32_t kGangBeaten = 1u << 7;  // echelonFlags
constexpr unsigned kUpperCityLocation = 13;
constexpr int kShip = 336;  // the station's ship bay
constexpr int kIndustrialLocation = 12;
constexpr unsigned kRed = 10, kBlue = 11, kGreen = 13, kCoreFragment = 121;  // pickups
constexpr unsigned kAllCardsIn = 82;                                          // quests
constexpr uint32_t kCardsHandedIn = 0xF0;  // access cards handed in
constexpr uint32_t kRudodirMet = 1u << 17;                                    // echelonFlags
// The shard rock at the foot of the ladder stands in the way west to the
// jetpack's altar while the green card is not in hand, and again behind a
// player without the jetpack west of it (its spawn guard); it is jumped, and
// where it is gone the way goes through its place.
constexpr levelchecks::Rect kShardRock = {912, 1232, 944, 1264};
Move hall(int x, int y, bool standIn = false) {
    return custom("a reach in the altar hall", [x, y, standIn](Player& p) {
        const savedata::SaveRecord r = p.record();
        const Seen s = p.seen();
        const bool rockGone = (r.pickupHave[kGreen / 8] >> kGreen % 8 & 1) != 0 &&
                              !(s.ability == kNoJet && s.x - 7 < kShardRock.right);
        const Move m = standIn ? reach(x, y, 16, 16).avoidingRobots().standing() : reach(x, y, 16, 16).avoidingRobots();
        return p.play(rockGone ? m.opening({kShardRock}) : m);
    });
}
// The exit hall's altar exit: every path drops into the hall.
Move altarExit() { return hall(1040, 1760); }

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {}},
    {"to the works", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kIndustrialLocation}}, kIndustrial,
     kAllAbilities, {}},
    {"Rudodir's Core Fragment", {reach(1178, 784, 32, 96), {Do::settle}}, kIndustrial, kAllAbilities,
     {holding(kCoreFragment), story(F::fEchelonFlags, T::bitsSet, kRudodirMet)}},
    {"the jetpack's altar and the green card", {hall(200, 1248), {Do::settle}}, kIndustrial, kNoJet, {holding(kGreen)}},
    // The altar exit gives the jetpack back and saves.
    {"out of the jetpack's path", {altarExit(), {Do::settle}}, kIndustrial, kAllAbilities, {},
     {holding(kGreen), holding(kCoreFragment), story(F::fEchelonFlags, T::bitsSet, kRudodirMet)}},
};
// clang-format on

// The lift by the altar hall's east wall rises from a jet jump over the
// floor to the balcony's planks and sinks again. The driver watches it as the
// screen shows it (the platform's body among the actors): under it at its
// foot, a jet jump onto it, the ride up, and off east onto the planks.
struct Lift {
    int left = 0, top = 0;
    bool seen = false;
};
Lift liftOf(const systems::actors::ActorsState* actors, const void* kind) {
    Lift l;
    if (!actors || !kind) return l;
    for (const systems::actors::Actor& a : actors->pool.slots) {
        if (a.impl != kind) continue;
        const int x = a.body.x >> 8, y = a.body.y >> 8;
        if (x < 1000 || x > 1200) continue;  // the other platform, over the pit
        l = {x, y, true};
    }
    return l;
}

bool rideTheLift(Player& p) {
    constexpr int kFootTop = 1216, kBalconyTop = 1136, kPlanks = 1160;
    const auto* actors = static_cast<const systems::actors::ActorsState*>(p.symbol("_ZN7systems6actors5stateE"));
    const void* kind = p.symbol("_ZN6actors14movingplatform18MovingPlatformImplE");
    auto lift = [&] { return liftOf(actors, kind); };
    if (!lift().seen) {
        ADD_FAILURE() << "no lift in view; " << p.seen().text();
        return false;
    }
    for (int attempt = 0; attempt < 6; ++attempt) {
        // Wait till it comes down towards its foot, then the jump: he is over
        // it at the jump's top and comes down on it.
        int last = lift().top;
        if (!p.until(1500, [](const Seen&) -> Keys { return 0; }, [&](const Seen&) {
                const int top = lift().top;
                const bool sinking = top > last;
                last = top;
                return sinking && top >= kFootTop - 20 && top <= kFootTop - 16;
            }))
            break;
        for (int n = 0; n < 20; ++n) p.frame(kJump);
        // Down on the floor again (missed), or carried up to the balcony,
        // whose planks he stands on as the lift stops there.
        p.until(1500, [](const Seen&) -> Keys { return 0; }, [&](const Seen& n) {
            return n.has(Seen::bFloor) && (n.y >= 1248 || n.y + 13 <= kBalconyTop + 2);
        });
        if (p.seen().y >= 1248) continue;
        return p.play({Do::walk, kPlanks});
    }
    ADD_FAILURE() << "the lift never took him up; " << p.seen().text() << "; the lift's top at " << lift().top;
    return false;
}

// The shield's path, from the jetpack path's altar exit: up the exit hall's
// planks and the ladder to the hall, the lift up to the shield's balcony,
// the path to the blue card, down to the altar exit and up to the hall's
// checkpoint.
// clang-format off
const Leg kBlueLegs[] = {
    {"the exit hall", {{Do::carryOn}}, kIndustrial, kAllAbilities, {}},
    {"the lift to the balcony", {hall(1120, 1250), {Do::settle}, custom("the lift", rideTheLift)}, kIndustrial,
     kAllAbilities, {}},
    // The shield's altar on the balcony takes the shield as he goes by east;
    // the path over the spikes under the sentry guns to the blue card, and
    // down its east shaft to the exit hall's altar exit, which saves.
    {"the shield's altar and the blue card", {hall(1952, 1120), {Do::settle}}, kIndustrial, kNoShield, {holding(kBlue)}},
    {"out of the shield's path", {altarExit(), {Do::settle}}, kIndustrial, kAllAbilities, {}},
    // The exit's point is the one the jetpack's exit saved at: up the ladder
    // to the hall's checkpoint, which saves.
    {"the altar hall's checkpoint", {hall(912, 1248), {Do::settle}}, kIndustrial, kAllAbilities, {},
     {holding(kBlue), holding(kGreen)}},
};
// clang-format on

bool offTheLedge(Player& p) {
    int jumped = 0;
    return p.until(
        240,
        [&](const Seen& s) -> Keys {
            // A short hop from the ledge's last pixels: its arc crosses the card.
            if (!jumped && s.x >= 1844 && s.has(Seen::bFloor)) jumped = 1;
            return jumped && jumped++ <= 5 ? kRight | kJump : kRight;
        },
        [](const Seen& s) { return s.y > 1320; });
}

// The blaster's path and the reader, from the hall's checkpoint: the
// blaster's altar takes the gun as he goes by east; along the belts past the
// robots (round them, the gun gone) to the red card, down to the altar exit;
// up to the factory floor and the gates' corridor, the four cards handed in
// at the reader, whose gates open; the corridor's checkpoint saves.
// clang-format off
const Leg kReaderLegs[] = {
    {"the altar hall", {{Do::carryOn}}, kIndustrial, kAllAbilities, {}},
    // The red card hangs over the shaft at the end of the belts' ledge: from
    // the ledge's end a short hop east, whose arc crosses it, and down the
    // shaft (the traversal's hop from the ledge jets over it when the jump
    // key comes a frame before he is off; a walk off drops under it).
    {"the blaster's altar and the red card", {hall(1840, 1248, true), custom("off the ledge past the red card", offTheLedge),
                                              {Do::settle}}, kIndustrial, kNoBlaster, {holding(kRed)}},
    {"out of the blaster's path", {altarExit(), {Do::settle}}, kIndustrial, kAllAbilities, {}},
    // (The creatures that follow him up the factory floor's shafts would shove
    // him out of the reader's stand: shot first, below.)
    {"the reader", {hall(560, 816), shootTheFollowers(), talk(688, 296).avoidingRobots()}, kIndustrial, kAllAbilities,
     {questDone(kAllCardsIn), story(F::fAccessCards, T::bitsSet, kCardsHandedIn)}},
    {"the gates' checkpoint", {{Do::walk, 760}, {Do::settle}}, kIndustrial, kAllAbilities, {},
     {questDone(kAllCardsIn), story(F::fAccessCards, T::bitsSet, kCardsHandedIn)}},
};
// clang-format on

// The huntdown on the rising lift: the gang members and their robots as the
// screen shows them (standing figures beside the lift's flat body); he faces
// the nearest,
// fires, keeps a distance and hops over the shots at body height. A defeat
// sends him back to the arena's save point: onto the lift again.
bool huntdownFight(Player& p) {
    int frame = 0, defeats = 0, jumping = 0;
    bool down = false;
    while (frame < 40000) {
        if (p.record().echelonFlags & kGangBeaten) {
            std::cout << "[ fight    ] the huntdown won after " << frame << " frames and " << defeats << " defeats\n";
            return p.play({Do::level, 17});
        }
        const Seen s = p.seen();
        const bool dead = s.mode == 2 || s.level < 0;
        if (dead && !down) ++defeats;
        down = dead;
        Keys k = 0;
        if (!dead && s.level == kElevator && !s.has(Seen::bScript) && !s.has(Seen::bLocked)) {
            if (s.bossBar == 0 && s.y > 3990) {
                k = s.x < 500 ? kRight : 0;  // back at the save point: onto the lift
            } else {
                const Seen::Thing* target = nullptr;
                for (int i = 0; i < s.thingCount; ++i) {
                    const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                    const bool member = t.what == Seen::Thing::creature && t.h > t.w;
                    if ((!member && t.what != Seen::Thing::robot) || std::abs(t.y - s.y) > 80) continue;
                    if (!target || std::abs(t.x - s.x) < std::abs(target->x - s.x)) target = &t;
                }
                if (target) {
                    const bool right = target->x > s.x;
                    const int dx = std::abs(target->x - s.x);
                    const bool facesRight = !s.has(Seen::bFacesLeft);
                    if (facesRight != right) k |= right ? kRight : kLeft;       // turn to it
                    else if (dx < 56) k |= right ? kLeft : kRight;              // keep away
                    if (frame % 6 == 0) k |= kShoot;
                    if (frame % 48 < 14 && s.has(Seen::bFloor)) k |= kJump;    // hop over the shots
                }
                // A shot or a thrown weapon coming at him at body height: a
                // jump over it (held while it passes under).
                for (int i = 0; i < s.thingCount; ++i) {
                    const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                    if (t.what != Seen::Thing::hurting || std::abs(t.y - s.y) > 20) continue;
                    const int dx = t.x - s.x;
                    const bool coming = t.facesLeft() ? dx > -8 : dx < 8;
                    if (coming && std::abs(dx) < 72 && (s.has(Seen::bFloor) || jumping > 0)) {
                        k |= kJump;
                        jumping = 14;
                    }
                }
                if (jumping > 0 && --jumping > 0) k |= kJump;
            }
        }
        p.frame(k);
        ++frame;
    }
    ADD_FAILURE() << "the huntdown was not won: " << defeats << " defeats; " << p.seen().text();
    return false;
}

// The huntdown, from the gates' corridor: through the open gates to the
// elevator shaft, onto the lift, the gang fought as it rises.
// clang-format off
const Leg kHuntdownLegs[] = {
    {"the gates' corridor", {{Do::carryOn}}, kIndustrial, kAllAbilities, {}},
    {"the elevator shaft", {reach(1920, 304, 16, 32).standing(), {Do::door}}, kElevator, kAllAbilities, {}},
    // The gang's end: their card, the lift out of the shaft into the upper
    // city, whose first arrival saves.
    {"the huntdown", {{Do::walk, 504}, custom("the huntdown", huntdownFight)}, kUpperCity, kAllAbilities,
     {story(F::fEchelonFlags, T::bitsSet, kGangBeaten), friendMade(kVuvirevur)},
     {story(F::fEchelonFlags, T::bitsSet, kGangBeaten), friendMade(kVuvirevur),
      story(F::fUnlockedLocations, T::bitsSet, 1u << kUpperCityLocation)}},
};
// clang-format on

}  // namespace

const Chapter kIndustrialGreen{"industrial_green", "residential_shifts", kLegs};
const Chapter kIndustrialBlue{"industrial_blue", "industrial_green", kBlueLegs};
const Chapter kIndustrialReader{"industrial_reader", "industrial_blue", kReaderLegs};
const Chapter kHuntdown{"huntdown", "industrial_reader", kHuntdownLegs};

}  // namespace chain
