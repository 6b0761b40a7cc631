// Wytchberg's far end, a side chapter for any time after the Treasure Key
// (the Teleport and Shrink Modules owned). The ship to the village; the
// Witch's three sealed herbs: the tunnel's cellar and the nest's two vaults
// by the warp bolt along their slots, the west vault's herb small along its
// crawlway; the Witch takes them, with her card for the eighth. Then east
// round the little world to Wilbo's post, where he stops the hero and warns
// him of the davo; under the reflecting rock past his post the shrink ray
// fired up makes the hero small enough to be swallowed whole, and into the
// pit, where the davo's head rises and takes him down its throat. Inside,
// the giant ensis's first pass saves and plays the davo swallowing it; the
// next drops it into the gullet behind him. It follows him through the gates
// (a shot at a uvula opens them) down into the stomach and after him across
// its acid floor, where it sinks; the signpost it swallowed comes up out of
// the acid pool and down onto the tongue of flesh, where he takes it on his
// way to the davo's rear end, which lets him out small into Chip's garden.
// Back round to the post: Wilbo takes the signpost, gives his card and the
// Power Gem and goes off duty; the ship to the Grand Zootel.
#include <array>
#include <cstdlib>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kVillage = 46, kHut = 47, kDavo = 48;
constexpr int kUnderTheRock = 200;
constexpr unsigned kGiantSwallowed = 0, kGiantMetAgain = 1, kGiantBeaten = 2, kWilboMet = 10,
                   kBollyDimensionKnown = 14;  // wytchbergFlags
constexpr unsigned kEightHerbsQuest = 63, kSignpostQuest = 75, kReturnSignpostQuest = 76, kPowerGemQuest = 77;  // quests
constexpr unsigned kDavoSignpost = 110, kPowerGem = 111;             // pickups
constexpr unsigned kWilboCard = 24, kWitchCard = 27;                 // friends
constexpr int kZootelLocation = 14, kZootel = 53;
constexpr unsigned kPoisonFern = 29, kGhostWillow = 30, kGoblinGarlic = 31;  // pickups: herbs
constexpr auto kWytch = &savedata::SaveRecord::wytchbergFlags;

// The warp bolt charged facing `way` and fired from x as a jump has lifted him `rise` pixels (the gun then level
// with the slot); then until the bolt has taken him past `past`. Pushed aside while the gun charges (the small
// bats push), he steps back to x with the charge held.
Move bolt(Keys way, int x, int rise, int past) {
    return custom("the warp bolt along the slot", [way, x, rise, past](Player& p) {
        p.frame(way);
        for (int n = 0; n < 100; ++n) p.frame(0);  // the gun reloads before it charges again
        for (int n = 0; n < 50; ++n) p.frame(kCharge);
        if (!p.until(120, [x](const Seen& s) -> Keys { return static_cast<Keys>(kCharge | (s.x < x ? kRight : kLeft)); },
                     [x](const Seen& s) { return std::abs(s.x - x) <= 2; }))
            return false;
        if (p.seen().has(Seen::bFacesLeft) != (way == kLeft)) p.frame(static_cast<Keys>(kCharge | way));
        p.until(30, [](const Seen&) -> Keys { return kCharge; }, [](const Seen& s) { return s.vx == 0; });
        const int standing = p.seen().y;
        if (!p.until(40, [](const Seen&) -> Keys { return kCharge | kJump; }, [&](const Seen& s) { return s.y <= standing - rise; }))
            return false;
        p.frame(kCharge | kShoot);
        return p.until(120, [](const Seen&) -> Keys { return 0; },
                       [&](const Seen& s) { return way == kLeft ? s.x < past : s.x > past; }) &&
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

// The gates opened for their whole time: shut first (they close on their own), then a shot at the uvula over
// him (aimed that way), again as its eyeball swings, until they stand open.
Move openTheGates(Keys aim) {
    return custom("the gates opened", [aim](Player& p) {
        p.until(200, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return !s.has(Seen::bGatesOpen); });
        for (int shot = 0; shot < 8 && !p.seen().has(Seen::bGatesOpen); ++shot) {
            p.frame(aim);
            p.frame(static_cast<Keys>(aim | kShoot));
            p.until(30, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.has(Seen::bGatesOpen); });
        }
        return p.seen().has(Seen::bGatesOpen);
    });
}

// The stomach's spiky balls roll round its walls, floor and ceiling, one each way. The climb out (the upper
// plank, the shaft) is clear while no ball is on the right wall or the ceiling's right part, nor on its way
// there soon: along the floor towards the right wall, or along the ceiling towards the shaft.
struct Balls {
    std::array<Seen::Thing, 4> last{};
    int count = 0;
    bool clear(const Seen& s) {
        bool ok = true;
        std::array<Seen::Thing, 4> now{};
        int n = 0;
        for (int i = 0; i < s.thingCount && n < 4; ++i) {
            const Seen::Thing& t = s.things[static_cast<size_t>(i)];
            if (t.what != Seen::Thing::creature || t.w >= 30 || t.x < 560 || t.x >= 960 || t.y < 230 || t.y >= 360) continue;
            if (t.x == 736 && t.y < 300) continue;  // the uvula's eyeball
            int vx = 0;
            for (int k = 0; k < count; ++k)
                if (std::abs(last[static_cast<size_t>(k)].x - t.x) + std::abs(last[static_cast<size_t>(k)].y - t.y) <= 4)
                    vx = t.x - last[static_cast<size_t>(k)].x;
            const bool floor = t.y >= 330, ceiling = t.y <= 262, rightWall = t.x >= 920;
            if (rightWall || (ceiling && t.x >= 820) || (floor && t.x >= 700 && vx >= 0) || (ceiling && t.x >= 640 && vx > 0)) ok = false;
            now[static_cast<size_t>(n++)] = t;
        }
        last = now;
        count = n;
        return ok;
    }
};

// Out of the stomach: on its lower plank (out of the balls' way, over the floor and under the ceiling) until
// the climb is clear for a while, a shot at the uvula over the stomach (its gates open), and up by the upper
// plank and the shaft into the gut.
Move outOfTheStomach() {
    return custom("out of the stomach", [](Player& p) {
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!p.play(reach(840, 290, 16, 28).standing().opening(kGates))) continue;
            Balls balls;
            int clearFor = 0;
            if (!p.until(2400, [](const Seen&) -> Keys { return 0; }, [&](const Seen& s) {
                    clearFor = balls.clear(s) ? clearFor + 1 : 0;
                    return clearFor >= 4;
                }))
                continue;
            if (p.play(openTheGates(kLeft)) && p.play(reach(1000, 208, 16, 16).opening(kGates))) return true;
        }
        return false;
    });
}

// The giant ensis on screen (the big creature), or null.
const Seen::Thing* giant(const Seen& s) {
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what == Seen::Thing::creature && t.w >= 30) return &t;
    }
    return nullptr;
}

// The giant lured into the stomach's acid: under the gut's uvula until the giant has come near behind him, a
// shot at the uvula (the gates open) and down into the stomach, onto its dry floor short of the acid and up
// onto its lower plank over the acid; there until
// the giant, following him down and across, has sunk in it, a shot at the stomach's uvula whenever the giant
// waits on the shut gate above.
Move lureTheGiant() {
    return custom("the giant lured into the acid", [](Player& p) {
        const auto sunk = [&p] { return (p.record().wytchbergFlags & 1u << kGiantBeaten) != 0; };
        if (!p.play(reach(560, 176, 32, 16)) ||
            !p.until(1200, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) {
                const Seen::Thing* g = giant(s);
                return g && s.x - g->x < 160;
            }))
            return false;
        if (!p.play(openTheGates(kUp)) || !p.play(reach(752, 338, 16, 16).standing().firmly().opening(kGates)) ||
            !p.play(reach(840, 290, 16, 28).standing().opening(kGates)))
            return false;
        for (int wait = 0; wait < 8 && !sunk(); ++wait) {
            p.until(300, [](const Seen&) -> Keys { return 0; }, [&](const Seen& s) {
                const Seen::Thing* g = giant(s);
                return sunk() || (g && g->y < 220 && g->x >= 600 && g->x < 730);
            });
            if (!sunk()) p.play(openTheGates(kLeft));
        }
        return sunk() && p.play({Do::settle});
    });
}

// Small, on to the right into the pit until the davo's head has taken him down its throat.
bool intoThePit(Player& p) {
    return p.until(900, [](const Seen&) -> Keys { return kRight; }, [](const Seen& s) { return s.level == kDavo; }) &&
           p.play({Do::settle});
}

// On to the right along the tract (past the acid drips, not stopping under them) until the davo's rear end
// has let him out into the village.
bool outByTheRearEnd(Player& p) {
    int jump = 0;
    return p.until(
               1200,
               [&](const Seen& s) -> Keys {
                   if (s.level != kDavo) return 0;
                   if (jump > 0) return --jump > 2 ? kRight | kJump : kRight;
                   if (s.has(Seen::bWallRight) && s.has(Seen::bFloor)) jump = 18;
                   return kRight;
               },
               [](const Seen& s) { return s.level == kVillage && !s.has(Seen::bChanging) && !s.has(Seen::bScript); }) &&
           p.play({Do::settle});
}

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
    {"herb 31", {chooseMode(kPowerShot), reach(976, 1266, 8, 16).standing(), powerShotWest(), chooseMode(kWarpBolt), bolt(kRight, 985, 20, 1030),
                 walkToHerb(kLeft, kGoblinGarlic)}, kVillage, kAllAbilities,
     {holding(kGoblinGarlic)}},
    // The vault east of the nest, the same way in and down to the nest (the small bat that wakes on the way
    // shot: it pushes), the bolt from a hop off the nest's third plank; out by the return to the ship.
    {"herb 30", {{Do::home}, chooseMode(kPowerShot), reach(976, 1266, 8, 16).standing(), powerShotWest(),
                 reach(818, 1410, 6, 16).standing().firmly(), {Do::walk, 818}, {Do::settle}, shootTheFollowers(96, 40),
                 reach(818, 1410, 6, 16).standing().firmly(), {Do::settle}, chooseMode(kWarpBolt), bolt(kRight, 818, 8, 928),
                 walkToHerb(kLeft, kGhostWillow)}, kVillage, kAllAbilities, {holding(kGhostWillow)}},
    // The vault west of the nest, the same way; inside, small under its reflecting roof, along the crawlway.
    {"herb 29", {{Do::home}, chooseMode(kPowerShot), reach(976, 1266, 8, 16).standing(), powerShotWest(),
                 reach(818, 1410, 6, 16).standing().firmly(), {Do::walk, 818}, {Do::settle}, shootTheFollowers(96, 40),
                 reach(818, 1410, 6, 16).standing().firmly(), {Do::settle}, chooseMode(kWarpBolt), bolt(kLeft, 818, 8, 580),
                 {Do::walk, 536}, {Do::settle}, chooseMode(kShrinkRay), charge(kUp), {Do::settle}, walkToHerb(kLeft, kPoisonFern),
                 grownBackIn(536)},
     kVillage, kAllAbilities, {holding(kPoisonFern)}},
    {"back to the ship", {{Do::home}, chooseMode(kPowerShot)}, kVillage, kAllAbilities, {}},
    // The Witch takes the three, one by one, each with a wisdom: the sixth tells of the bolly dimension, and for
    // the eighth she gives her card.
    {"eight herbs for the Witch", {reach(1808, 784, 16, 16), {Do::door}, talk(480, 768)}, kHut, kAllAbilities,
     {handedOver(kPoisonFern), handedOver(kGhostWillow), handedOver(kGoblinGarlic), questDone(kEightHerbsQuest),
      friendMade(kWitchCard), flag("wytchbergFlags", kWytch, kBollyDimensionKnown)}},
    {"out of the hut", {reach(288, 784, 16, 16), {Do::door}}, kVillage, kAllAbilities, {}},
    // Round the seam from the road below Velsa's house to his post: he stops the hero with his first warning.
    {"Wilbo met", {eastRound(176)}, kVillage, kAllAbilities,
     {flag("wytchbergFlags", kWytch, kWilboMet), questActive(kSignpostQuest)}},
    // Under the reflecting rock between his post and the pit, out of his reach (Up would talk to him).
    {"small by the pit", {{Do::walk, kUnderTheRock}, {Do::settle}, chooseMode(kShrinkRay), charge(kUp), {Do::settle}, isSmall()},
     kVillage, kAllAbilities, {}},
    {"swallowed", {custom("into the pit", intoThePit)}, kDavo, kAllAbilities, {}},
    // The giant ensis's spot: the game saves and the davo swallows the creature; back in the gullet.
    {"the first pass", {custom("to the giant's spot", [](Player& p) {
         const auto davoLeft = [](const Seen& s) { return s.level != kDavo; };
         return p.until(600, [](const Seen&) -> Keys { return kRight; },
                        [&p](const Seen&) { return (p.record().wytchbergFlags & 1u << kGiantSwallowed) != 0; }) &&
                p.until(600, [](const Seen&) -> Keys { return 0; }, davoLeft) && p.play({Do::level, kDavo});
     })}, kDavo, kAllAbilities, {flag("wytchbergFlags", kWytch, kGiantSwallowed)}, {flag("wytchbergFlags", kWytch, kGiantSwallowed)}},
    // Back on the spot the acid drips and the giant ensis drops in behind him.
    {"the giant drops in", {{Do::settle}}, kDavo, kAllAbilities, {flag("wytchbergFlags", kWytch, kGiantMetAgain)}},
    // A shot at a uvula opens the gates for a while. The giant follows him down into the stomach and, after him
    // across its acid floor, sinks in it; up by the stomach's planks into the gut, out of its spiky balls' way.
    {"the giant sunk", {lureTheGiant()}, kDavo, kAllAbilities, {flag("wytchbergFlags", kWytch, kGiantBeaten)}},
    {"out of the stomach", {outOfTheStomach()}, kDavo, kAllAbilities, {}},
    // Through the gut to the acid pool, onto the tongue of flesh in its middle, where the signpost came down
    // out of the acid as the giant sank.
    {"the signpost", {reach(1296, 208, 16, 16).opening(kGates), {Do::settle}}, kDavo, kAllAbilities,
     {holding(kDavoSignpost), questDone(kSignpostQuest), questActive(kReturnSignpostQuest)}},
    // Along the tract past the trigger that makes the next spawn small, out by the rear end into Chip's garden.
    {"out with the signpost", {custom("out by the rear end", outByTheRearEnd)}, kVillage, kAllAbilities, {holding(kDavoSignpost)}},
    // Grown back, the return to the ship and round to the post again: Wilbo takes the signpost, gives his card and
    // the Power Gem, and the village is entered again with him off duty.
    {"the Power Gem", {grownBackIn(0), {Do::home}, eastRound(60), talk(128, 720)}, kVillage, kAllAbilities,
     {questDone(kReturnSignpostQuest), handedOver(kDavoSignpost), holding(kPowerGem), friendMade(kWilboCard),
      questActive(kPowerGemQuest)}},
    // The ship to the Grand Zootel, whose landing saves.
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {},
     {holding(kPowerGem), questDone(kReturnSignpostQuest), questDone(kEightHerbsQuest), friendMade(kWitchCard)}},
};
// clang-format on

}  // namespace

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

const Chapter kWytchbergDavo{"wytchberg_davo", "friends_wytchberg_totummy", kLegs};

}  // namespace chain
