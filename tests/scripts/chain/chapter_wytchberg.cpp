// Wytchberg, the first of the four planets the core beast's end opens: the
// ship there from wherever the chapter before left him; the Witch met in
// her hut, who asks for magic herbs; Stalk'n'Stem's Shrink Module bought
// for the shards he carries, which starts the tutorial beside the stall: the
// shrink ray fired at one of its rocks comes back and shrinks him (the
// trader swoons), small he gets the trader's card, and on to the right the
// tutorial ends and saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kVillage = 46, kHut = 47;
constexpr int kWytchbergLocation = 8;
constexpr unsigned kShrinkBought = 40;  // quests
constexpr unsigned kShrinkModule = 7;   // pickups
constexpr unsigned kStalknstem = 23;    // friends
constexpr unsigned kTutorialStarted = 3, kTutorialEnded = 4, kFirstShrinkSeen = 6, kWitchMet = 9;  // wytchbergFlags
constexpr unsigned kShrinkOwned = 2;                                                                // upgradeBits
constexpr auto kWytch = &savedata::SaveRecord::wytchbergFlags;
constexpr auto kUpgrades = &savedata::SaveRecord::upgradeBits;

// From wherever he stands: the ship to Wytchberg (nothing to do when he is
// there already, as the debug menu's start puts him).
bool toWytchberg(Player& p) {
    if (p.seen().level == kVillage) return true;
    return p.play({Do::home}) && p.play({Do::board}) && p.play({Do::fly, kWytchbergLocation});
}

// Small, on to the right to x: a full jump (the key held) wherever a wall stands in the way; until he is
// there or has grown back.
Move smallWalk(int x) {
    return custom("the small form's walk", [x](Player& p) {
        int jump = 0;
        return p.until(
            600,
            [&](const Seen& s) -> Keys {
                if (jump > 0) return --jump > 2 ? kRight | kJump : kRight;
                if (s.has(Seen::bWallRight) && s.has(Seen::bFloor)) jump = 18;
                return kRight;
            },
            [x](const Seen& s) { return s.x >= x; });
    });
}

// The shrink tutorial's rocks (their cells are the actors' own, not the level's).
const std::vector<levelchecks::Rect> kTutorialRocks = {
    {1008, 992, 1040, 1024}, {1008, 1024, 1040, 1056}, {1232, 1008, 1264, 1040}, {1264, 992, 1296, 1024}};

// clang-format off
const Leg kLegs[] = {
    {"to Wytchberg", {{Do::carryOn}, custom("the ship to Wytchberg", toWytchberg)}, kVillage, kAllAbilities, {}},
    {"the Witch met", {reach(1808, 784, 16, 16), {Do::door}, talk(480, 768)}, kHut, kAllAbilities,
     {flag("wytchbergFlags", kWytch, kWitchMet)}},
    {"out of the hut", {reach(288, 784, 16, 16), {Do::door}}, kVillage, kAllAbilities, {}},
    {"the Shrink Module", {talk(1209, 992)}, kVillage, kAllAbilities,
     {questDone(kShrinkBought), holding(kShrinkModule), flag("upgradeBits", kUpgrades, kShrinkOwned),
      flag("wytchbergFlags", kWytch, kTutorialStarted)}},
    // Under the pen's reflecting roof, the shrink ray fired straight up comes back down on him.
    {"small", {{Do::walk, 1088}, {Do::settle}, chooseMode(kShrinkRay), charge(kUp), {Do::settle}}, kVillage, kAllAbilities,
     {flag("wytchbergFlags", kWytch, kFirstShrinkSeen)}},
    // Small, under the rocks, through the pit they stand over, to the trigger right of the stall.
    {"the tutorial's end", {smallWalk(1420), {Do::settle}}, kVillage, kAllAbilities,
     {flag("wytchbergFlags", kWytch, kTutorialEnded)}, {flag("wytchbergFlags", kWytch, kTutorialEnded)}},
    // Back to the power shot, as the bells and the rocks ahead want it.
    {"the power shot again", {{Do::settle}, chooseMode(kPowerShot)}, kVillage, kAllAbilities, {}},
};
// clang-format on

// What the chain holds after the core beast that the debug menu's
// "Wytchberg" does not: the power shot (Whippy's) and Crox's Laserblade on
// the gun, the laser drill's story to its end (the fight won, Crox found at
// home again) and the four places the map's reveal opened.
void afterTheCoreBeast(savedata::SaveRecord& r) {
    constexpr uint16_t kPowerShotOwned = 1u << 0, kLaserblade = 1u << 8;
    constexpr unsigned kDrillFightOver = 29, kCroxFoundAgain = 30;
    constexpr uint8_t kCroxBackHome = 4;
    constexpr uint32_t kOpened = 1u << 5 | 1u << 7 | 1u << 8 | 1u << 14;  // Totummy, Resonarion, Wytchberg, the Zootel
    r.upgradeBits = static_cast<uint16_t>(r.upgradeBits | kPowerShotOwned | kLaserblade);
    r.chargeShotMode = 0;
    r.laserDrillStage = kCroxBackHome;
    for (unsigned q : {kDrillFightOver, kCroxFoundAgain}) r.questDone[q / 8] = static_cast<uint8_t>(r.questDone[q / 8] | 1u << q % 8);
    r.knownLocations |= kOpened;
    r.unlockedLocations |= kOpened;
}

}  // namespace

Move chooseMode(uint8_t mode) {
    return custom("the gun's mode", [mode](Player& p) {
        if (!(p.record().upgradeBits >> mode & 1)) return true;
        for (int tap = 0; tap < 5 && p.record().chargeShotMode != mode; ++tap) {
            for (int n = 0; n < 4; ++n) p.frame(0);
            for (int n = 0; n < 4; ++n) p.frame(kSelect);
            for (int n = 0; n < 4; ++n) p.frame(0);
        }
        return p.record().chargeShotMode == mode;
    });
}

// TEMPORARY: chapter two's last chapter (core_beast) leaves no save yet, so
// this chapter is not among CTest's chapters: it is played by hand with
// CHAIN_DEV_START=1, from the debug menu's "Wytchberg" written by the game
// itself. Once core_beast leaves its save, it joins the chain from there
// (CMakeLists.txt: chain_chapter(wytchberg_shrink FROM core_beast)).
const Chapter kWytchbergShrink{"wytchberg_shrink", kLastOfChapterTwo, kLegs, "Wytchberg", afterTheCoreBeast};

}  // namespace chain
