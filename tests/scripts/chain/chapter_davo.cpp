// Wytchberg's far end, a side chapter for any time after the Treasure Key:
// the ship to the village; east round the little world to Wilbo's post,
// where he stops the hero and warns him of the davo; under the reflecting
// rock past his post the shrink ray fired up makes the hero small enough to
// be swallowed whole, and into the pit, where the davo's head rises and
// takes him down its throat. Inside, the giant ensis's first pass saves and
// plays the davo swallowing it; the giant then drops into the gullet.
#include <cstdlib>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kVillage = 46, kDavo = 48;
constexpr int kUnderTheRock = 200;
constexpr unsigned kGiantSwallowed = 0, kGiantMetAgain = 1, kGiantBeaten = 2, kWilboMet = 10;  // wytchbergFlags
constexpr unsigned kSignpostQuest = 75;                             // quests
constexpr unsigned kPoisonFern = 29, kGhostWillow = 30, kGoblinGarlic = 31;  // pickups: herbs
constexpr auto kWytch = &savedata::SaveRecord::wytchbergFlags;

// East from wherever he stands in the village, round the world's seam, until he stands at x (jumping where a
// wall stands in the way); until a script runs when `stopAtScript`.
Move eastRound(int x) {
    return custom("east round the world", [x](Player& p) {
        bool wrapped = false;
        int last = p.seen().x, jump = 0;
        return p.until(
                   4000,
                   [&](const Seen& s) -> Keys {
                       if (s.x < last - 1000) wrapped = true;
                       last = s.x;
                       if (jump > 0) return --jump > 2 ? kRight | kJump : kRight;
                       if (s.has(Seen::bWallRight) && s.has(Seen::bFloor)) jump = 18;
                       return kRight;
                   },
                   [&](const Seen& s) { return wrapped && s.x >= x && !s.has(Seen::bScript); }) &&
               p.play({Do::settle});
    });
}

// The warp bolt charged where he stands, facing `way`, and fired as a jump has lifted him `rise` pixels (the
// gun then level with the slot); then until the bolt has taken him past x.
Move bolt(Keys way, int rise, int x) {
    return custom("the warp bolt along the slot", [way, rise, x](Player& p) {
        p.frame(way);
        for (int n = 0; n < 100; ++n) p.frame(0);  // the gun reloads before it charges again
        for (int n = 0; n < 50; ++n) p.frame(kCharge);
        const int standing = p.seen().y;
        if (!p.until(40, [](const Seen&) -> Keys { return kCharge | kJump; }, [&](const Seen& s) { return s.y <= standing - rise; }))
            return false;
        p.frame(kCharge | kShoot);
        return p.until(120, [](const Seen&) -> Keys { return 0; },
                       [&](const Seen& s) { return way == kLeft ? s.x < x : s.x > x; }) &&
               p.play({Do::settle});
    });
}

// The creature coming along the floor from the west beaten by power shots: the gun charged facing it and
// fired as it runs on the floor within reach of the shot (not in a leap over it); until no creature is left
// on his floor within a screen's half.
Move powerShotWest() {
    return custom("power shots west", [](Player& p) {
        const auto onFloor = [](const Seen& s) -> const Seen::Thing* {
            for (int i = 0; i < s.thingCount; ++i) {
                const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                if (t.what == Seen::Thing::creature && std::abs(t.y - s.y) <= 12 && t.x < s.x && s.x - t.x < 160) return &t;
            }
            return nullptr;
        };
        for (int shot = 0; shot < 4 && onFloor(p.seen()); ++shot) {
            p.frame(kLeft);
            for (int n = 0; n < 100; ++n) p.frame(kCharge);  // the reload after a shot, then the charge
            if (!p.until(600, [](const Seen&) -> Keys { return kCharge; }, [&](const Seen& s) {
                    const Seen::Thing* t = onFloor(s);
                    return !t || (s.x - t->x >= 24 && s.x - t->x <= 90);
                }))
                return false;
            p.frame(static_cast<Keys>(kCharge | kShoot));
            for (int n = 0; n < 40; ++n) p.frame(0);
        }
        return onFloor(p.seen()) == nullptr && p.play({Do::settle});
    });
}

// Along the floor that way until the herb is his.
Move walkToHerb(Keys way, unsigned herb) {
    return custom("to the herb", [way, herb](Player& p) {
        return p.until(400, [way](const Seen&) -> Keys { return way; },
                       [&p, herb](const Seen&) { return (p.record().pickupHave[herb / 8] >> herb % 8 & 1) != 0; }) &&
               p.play({Do::settle});
    });
}

// Out of a crawlway to the right as far as x, until the small form's time is out and he stands full size.
Move grownBackIn(int x) {
    return custom("grown back", [x](Player& p) {
        return p.until(900, [x](const Seen& s) -> Keys { return s.x < x ? kRight : 0; },
                       [](const Seen& s) { return !s.has(Seen::bSmall) && s.has(Seen::bFloor); }) &&
               p.play({Do::settle});
    });
}

// The davo's fleshy gates (shut, their cells are the actors' own, not the level's).
const std::vector<levelchecks::Rect> kGates = {{640, 192, 704, 224}, {880, 208, 944, 240}};

// Whether the screen shows him small.
Move isSmall() {
    return custom("small", [](Player& p) { return p.seen().has(Seen::bSmall); });
}

// clang-format off
const Leg kLegs[] = {
    {"to Wytchberg", {{Do::carryOn}, custom("the ship to Wytchberg", toWytchberg)}, kVillage, kAllAbilities, {}},
    // The Witch's sealed herbs. The cellar behind the tunnel's east wall: down the shaft from the market to the
    // tunnel's east end (the moss bats further west left asleep), the tunnel's ensis beaten by a power shot as it
    // comes, then the warp bolt along the slot.
    {"herb 31", {chooseMode(kPowerShot), reach(976, 1266, 8, 16).standing(), powerShotWest(), chooseMode(kWarpBolt), bolt(kRight, 20, 1030),
                 walkToHerb(kLeft, kGoblinGarlic)}, kVillage, kAllAbilities,
     {holding(kGoblinGarlic)}},
    // The vault east of the nest, the same way in and down to the nest: the bolt from a hop off the nest's third
    // plank; out by the return to the ship.
    {"herb 30", {{Do::home}, chooseMode(kPowerShot), reach(976, 1266, 8, 16).standing(), powerShotWest(),
                 reach(818, 1410, 6, 16).standing().firmly(), {Do::walk, 818}, {Do::settle}, chooseMode(kWarpBolt), bolt(kRight, 8, 928),
                 walkToHerb(kLeft, kGhostWillow)}, kVillage, kAllAbilities, {holding(kGhostWillow)}},
    // The vault west of the nest, the same way; inside, small under its reflecting roof, along the crawlway.
    {"herb 29", {{Do::home}, chooseMode(kPowerShot), reach(976, 1266, 8, 16).standing(), powerShotWest(),
                 reach(818, 1410, 6, 16).standing().firmly(), {Do::walk, 818}, {Do::settle}, chooseMode(kWarpBolt), bolt(kLeft, 8, 580),
                 {Do::walk, 536}, {Do::settle}, chooseMode(kShrinkRay), charge(kUp), {Do::settle}, walkToHerb(kLeft, kPoisonFern),
                 grownBackIn(536)},
     kVillage, kAllAbilities, {holding(kPoisonFern)}},
    {"back to the ship", {{Do::home}, chooseMode(kPowerShot)}, kVillage, kAllAbilities, {}},
    // Round the seam from the road below Velsa's house to his post: he stops the hero with his first warning.
    {"Wilbo met", {eastRound(176)}, kVillage, kAllAbilities,
     {flag("wytchbergFlags", kWytch, kWilboMet), questActive(kSignpostQuest)}},
    // Under the reflecting rock between his post and the pit, out of his reach (Up would talk to him).
    {"small by the pit", {{Do::walk, kUnderTheRock}, {Do::settle}, chooseMode(kShrinkRay), charge(kUp), {Do::settle}, isSmall()},
     kVillage, kAllAbilities, {}},
    {"swallowed", {custom("into the pit", [](Player& p) {
         return p.until(900, [](const Seen&) -> Keys { return kRight; }, [](const Seen& s) { return s.level == kDavo; }) &&
                p.play({Do::settle});
     })}, kDavo, kAllAbilities, {}},
    // The giant ensis's spot: the game saves and the davo swallows the creature; back in the gullet.
    {"the first pass", {custom("to the giant's spot", [](Player& p) {
         const auto davoLeft = [](const Seen& s) { return s.level != kDavo; };
         return p.until(600, [](const Seen&) -> Keys { return kRight; },
                        [&p](const Seen&) { return (p.record().wytchbergFlags & 1u << kGiantSwallowed) != 0; }) &&
                p.until(600, [](const Seen&) -> Keys { return 0; }, davoLeft) && p.play({Do::level, kDavo});
     })}, kDavo, kAllAbilities, {flag("wytchbergFlags", kWytch, kGiantSwallowed)}, {flag("wytchbergFlags", kWytch, kGiantSwallowed)}},
};
// clang-format on

}  // namespace

const Chapter kWytchbergDavo{"wytchberg_davo", "totummy_treasure", kLegs};

}  // namespace chain
