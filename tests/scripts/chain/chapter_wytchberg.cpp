// Wytchberg, where the core beast's chapter lands: the Witch met in her hut,
// who asks for magic herbs; the 1,000 shards of Stalk'n'Stem's Shrink Module
// are more than the hero carries, so on to Resonarion. Later, back from
// Totummy with the shards of Surban's garden: the Shrink Module bought,
// which starts the tutorial beside the stall: the shrink ray fired up at the
// pen's reflecting roof comes back down and shrinks him (the trader swoons);
// small, he goes out under the rocks to the trigger that ends the tutorial
// and saves. Back from the trials, the village's herbs up to the five the
// Witch wants for the Treasure Key, and on to the Grand Zootel.
#include <cstdlib>

#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kVillage = 46, kHut = 47, kPlain = 35;
constexpr int kShip = 1640;
constexpr int kWytchbergLocation = 8, kResonarionLocation = 7, kZootelLocation = 14, kZootel = 53;
constexpr unsigned kEyeOfToot = 24, kFennyFlower = 25, kTubeNettle = 26, kBatWingBloom = 27, kCandymossBulb = 28;  // pickups: herbs
constexpr unsigned kTreasureKey = 32;                                                                              // pickups
constexpr int kShrinkFrames = 420;  // how long the shrunk form lasts
constexpr unsigned kTreasureKeyHerbs = 62;                // quests: five herbs given
constexpr unsigned kShrinkBought = 40;  // quests
constexpr unsigned kShrinkModule = 7;   // pickups
constexpr unsigned kStalknstem = 23;    // friends
constexpr unsigned kTutorialStarted = 3, kTutorialEnded = 4, kFirstShrinkSeen = 6, kWitchMet = 9;  // wytchbergFlags
constexpr unsigned kShrinkOwned = 2;                                                                // upgradeBits
constexpr auto kWytch = &savedata::SaveRecord::wytchbergFlags;
constexpr auto kUpgrades = &savedata::SaveRecord::upgradeBits;

// Small, on to the right to x: a full jump (the key held) wherever a wall stands in the way; until he is
// there or has grown back.
Move smallWalk(int x) {
    return custom("the small form's walk", [x](Player& p) {
        int jump = 0;
        return p.until(
            600, [&](const Seen& s) { return hopAtWalls(kRight, s, jump, 18, 15); }, [x](const Seen& s) { return s.x >= x; });
    });
}

// Small, left into Chip's crawlway until the Eye-Of-Toot is his (a hop into the pocket it lies in).
Move intoTheCrawlway() {
    return custom("the crawlway's herb", [](Player& p) {
        int n = 0;
        return p.until(
            600, [&](const Seen&) -> Keys { return ++n % 40 < 16 ? kLeft | kJump : kLeft; },
            [&p](const Seen&) { return (p.record().pickupHave[kEyeOfToot / 8] >> kEyeOfToot % 8 & 1) != 0; });
    });
}

// Out of the crawlway and on, until the shrunk form's time is out and he stands full size again.
Move grownBack() {
    return custom("grown back", [](Player& p) {
        const int shrunkAt = p.frames();
        return p.until(kShrinkFrames + 120, [](const Seen& s) -> Keys { return s.x < 120 ? kRight : 0; },
                       [&p, shrunkAt](const Seen& s) { return p.frames() - shrunkAt >= kShrinkFrames && s.x >= 120; }) &&
               p.play({Do::settle});
    });
}

// The shrink tutorial's rocks (their cells are the actors' own, not the level's).
const std::vector<levelchecks::Rect> kTutorialRocks = {
    {1008, 992, 1040, 1024}, {1008, 1024, 1040, 1056}, {1232, 1008, 1264, 1040}, {1264, 992, 1296, 1024}};

// clang-format off
const Leg kWitchLegs[] = {
    {"to Wytchberg", {{Do::carryOn}, custom("the ship to Wytchberg", toWytchberg)}, kVillage, kAllAbilities, {}},
    {"the Witch met", {reach(1808, 784, 16, 16), {Do::door}, talk(480, 768)}, kHut, kAllAbilities,
     {flag("wytchbergFlags", kWytch, kWitchMet)}},
    {"out of the hut", {reach(288, 784, 16, 16), {Do::door}}, kVillage, kAllAbilities, {}},
    // The Shrink Module costs 1,000 shards, more than he carries: on to Resonarion, whose landing saves.
    {"to Resonarion", {{Do::walk, kShip}, {Do::board}, {Do::fly, kResonarionLocation}}, kPlain, kAllAbilities, {},
     {flag("wytchbergFlags", kWytch, kWitchMet)}},
};

const Leg kShrinkLegs[] = {
    {"to Wytchberg", {{Do::carryOn}, custom("the ship to Wytchberg", toWytchberg)}, kVillage, kAllAbilities, {}},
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

// Back from Totummy's trials with two herbs, three more from the village: the Candymoss Bulb on the outer
// crags' high rock, the Bat-Wing Bloom in the tunnel under the market and, in Chip's cave garden, the
// Eye-Of-Toot in the crawlway (the shrink ray fired up at the reflecting overhang by its mouth). The Witch
// takes all five, one by one, each with a wisdom, and for the fifth gives the Treasure Key.
const Leg kHerbLegs[] = {
    {"the landing", {{Do::carryOn}}, kVillage, kAllAbilities, {}},
    {"the tunnel's herb", {reach(696, 1256, 16, 16).standing(), {Do::settle}}, kVillage, kAllAbilities, {holding(kBatWingBloom)}},
    // Under the overhang by the crawlway's mouth, the shrink ray fired straight up comes back down on him.
    {"small by the crawlway", {reach(96, 1266, 16, 16).standing().firmly(), {Do::settle}, shootTheFollowers(),
      reach(96, 1266, 16, 16).standing().firmly(), {Do::settle}, chooseMode(kShrinkRay), charge(kUp), {Do::settle}}, kVillage, kAllAbilities, {}},
    {"the crawlway's herb", {intoTheCrawlway(), grownBack(), chooseMode(kPowerShot)}, kVillage, kAllAbilities,
     {holding(kEyeOfToot)}},
    // The outer crags are the gun altar's way: the blaster left at the altar, the herb on the high rock, and
    // the blaster back at the altar exit in the summit cave.
    {"the crags' herb", {{Do::home}, reach(1096, 936, 16, 16).firmly(), reach(1000, 168, 16, 16).standing().firmly(), {Do::settle}}, kVillage, kNoBlaster,
     {holding(kCandymossBulb)}},
    {"the altar exit", {reach(736, 96, 16, 16), {Do::settle}}, kVillage, kAllAbilities, {}},
    {"five herbs for the Witch", {reach(1808, 784, 16, 16), {Do::door}, talk(480, 768)}, kHut, kAllAbilities,
     {handedOver(kFennyFlower), handedOver(kTubeNettle), handedOver(kBatWingBloom), handedOver(kCandymossBulb),
      handedOver(kEyeOfToot), questDone(kTreasureKeyHerbs), holding(kTreasureKey)}},
    // Out, and the ship to the Grand Zootel, whose landing saves.
    {"to the Zootel", {reach(288, 784, 16, 16), {Do::door}, {Do::walk, kShip}, {Do::board}, {Do::fly, kZootelLocation}},
     kZootel, kAllAbilities, {}, {handedOver(kEyeOfToot), questDone(kTreasureKeyHerbs), holding(kTreasureKey)}},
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

// The garden's creatures that followed him shot, facing each (Look held, he stays where he stands), until
// none is left within `across` pixels across and `upDown` up or down.
Move shootTheFollowers(int across, int upDown, bool stepOff) {
    return custom("the followers shot", [across, upDown, stepOff](Player& p) {
        int n = 0;
        const auto near = [across, upDown](const Seen& s) { return s.nearestCreature(across, upDown); };
        return p.until(
                   1200,
                   [&](const Seen& s) -> Keys {
                       const Seen::Thing* t = near(s);
                       if (!t) return 0;
                       if (stepOff && t->y > s.y + 10 && std::abs(t->x - s.x) < 24) return t->x <= s.x ? kRight : kLeft;
                       const Keys aim = t->y < s.y - 24 && std::abs(t->x - s.x) < 48 ? kUp : (t->x < s.x ? kLeft : kRight);
                       return static_cast<Keys>(kLook | aim | (++n % 12 < 6 ? kShoot : 0));
                   },
                   [&](const Seen& s) { return near(s) == nullptr; }) &&
               p.play({Do::settle});
    });
}

// From wherever he stands: the ship to Wytchberg (nothing to do when he is
// there already, as the debug menu's start puts him).
bool toWytchberg(Player& p) {
    if (p.seen().level == kVillage) return true;
    return p.play({Do::home}) && p.play({Do::board}) && p.play({Do::fly, kWytchbergLocation});
}

Keys hopAtWalls(Keys way, const Seen& s, int& jump, int frames, int held) {
    if (jump > 0) return static_cast<Keys>(--jump >= frames - held ? way | kJump : way);
    if (s.has(way == kLeft ? Seen::bWallLeft : Seen::bWallRight) && s.has(Seen::bFloor)) jump = frames;
    return way;
}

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

// The development start (CHAIN_DEV_START, without the core beast's save): the debug menu's "Wytchberg"
// with what the chain holds there written over it.
const Chapter kWytchbergWitch{"wytchberg_witch", kLastOfChapterTwo, kWitchLegs, "Wytchberg", afterTheCoreBeast};
// Back from Totummy with the shards of Surban's garden.
const Chapter kWytchbergShrink{"wytchberg_shrink", "totummy_bells", kShrinkLegs};
// Back from the trials with Surban's and the warp vault's herbs.
const Chapter kWytchbergHerbs{"wytchberg_herbs", "totummy_trials", kHerbLegs};

}  // namespace chain
