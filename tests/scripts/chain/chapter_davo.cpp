// Wytchberg's far end, a side chapter for any time after the Treasure Key:
// the ship to the village; east round the little world to Wilbo's post,
// where he stops the hero and warns him of the davo; under the reflecting
// rock past his post the shrink ray fired up makes the hero small enough to
// be swallowed whole, and into the pit, where the davo's head rises and
// takes him down its throat. Inside, the giant ensis's first pass saves and
// plays the davo swallowing it; the giant then drops into the gullet.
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

// The davo's fleshy gates (shut, their cells are the actors' own, not the level's).
const std::vector<levelchecks::Rect> kGates = {{640, 192, 704, 224}, {880, 208, 944, 240}};

// Whether the screen shows him small.
Move isSmall() {
    return custom("small", [](Player& p) { return p.seen().has(Seen::bSmall); });
}

// clang-format off
const Leg kLegs[] = {
    {"to Wytchberg", {{Do::carryOn}, custom("the ship to Wytchberg", toWytchberg)}, kVillage, kAllAbilities, {}},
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
