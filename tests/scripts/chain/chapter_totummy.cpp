// Totummy, from Resonarion's flight: nobody by the temple door yet; the
// temple's guard in the grand hall sends the hero to its three bells, each
// ringing for a charged shot fired up at it: Dubnbelle in the hall past the
// jetpack's gate (its path's altar exit gives the jetpack back), Little Ding
// in the chamber the temple's wrap-around tunnel leads to, reached over the
// top terrace (the tower's climb is left alone: its spin traps slam across
// the ledges), and Big Dong in the hall below the blaster's altar, whose
// ring opens the temple's door. Below that hall, Surban's garden: his herb
// and the shard box that pays for the Shrink Module. Out of each place by the
// return to the ship; through the door to the first trial, whose checkpoint
// saves.
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kTemple = 43, kFirstTrial = 39, kSecondTrial = 40, kThirdTrial = 41;
constexpr int kRise = 11;  // how far he rises before the shot: the gun then level with the vault's slot (9..13 do)
constexpr int kTotummyLocation = 5, kWytchbergLocation = 8, kVillage = 46;
constexpr unsigned kDubnbelle = 64, kBigDong = 65, kLittleDing = 66, kPrizeGiven = 67;  // quests
constexpr unsigned kFirstHerbQuest = 54;                                                   // quests
constexpr unsigned kFennyFlower = 25, kTubeNettle = 26;                                    // pickups
constexpr unsigned kTempleOpen = 67;                                                       // questActive
constexpr unsigned kTeleportOwned = 1;                                                     // upgradeBits
// The track of the spin trap that slams down across the tower's climb by the
// shield's gate: the ways up go round the tower.
const std::vector<levelchecks::Rect> kTowerTrap = {{1808, 700, 1842, 798}};

// Facing the box to the west: shots until the wall and the box have burst and its shards have poured
// out to him.
Move shardBox() {
    std::vector<Press> presses = {{kLeft, 2}, {0, 10}};
    for (int n = 0; n < 24; ++n) {
        presses.push_back({kShoot, 2});
        presses.push_back({0, 10});
    }
    presses.push_back({0, 60});
    return press(presses);
}

// clang-format off
const Leg kLegs[] = {
    {"the landing", {{Do::carryOn}}, kTemple, kAllAbilities, {}},
    // By the temple door, where the elder waits once the third trial is done: nobody to talk to yet.
    {"nobody by the temple door", {reach(1792, 976, 32, 64).standing(), press({{kUp, 60}, {0, 10}})}, kTemple, kAllAbilities,
     {flag("upgradeBits", &savedata::SaveRecord::upgradeBits, kTeleportOwned, false), questDone(kPrizeGiven, false)}},
    {"the guard", {talk(1376, 976).firing()}, kTemple, kAllAbilities,
     {questActive(kDubnbelle), questActive(kBigDong), questActive(kLittleDing)}},
    {"before the jetpack's gate", {reach(1120, 1100, 16, 32).firing()}, kTemple, kAllAbilities, {}},
    {"Dubnbelle's altar exit", {reach(300, 1216, 24, 32).firing(), {Do::settle}}, kTemple, kAllAbilities, {}},
    {"Dubnbelle rings", {{Do::walk, 112}, {Do::settle}, charge(kUp)}, kTemple, kAllAbilities, {questDone(kDubnbelle)}},
    {"back to the ship", {{Do::home}, chooseMode(kPowerShot)}, kTemple, kAllAbilities, {}},
    {"the top terrace", {reach(368, 120, 16, 32, kTowerTrap).firmly().firing()}, kTemple, kAllAbilities, {}},
    {"Little Ding's chamber", {reach(60, 640, 16, 32, kTowerTrap).firmly().firing(), {Do::settle}}, kTemple, kAllAbilities, {}},
    {"Little Ding rings", {{Do::walk, 60}, {Do::settle}, charge(kUp | kRight)}, kTemple, kAllAbilities,
     {questDone(kLittleDing)}},
    {"back to the ship again", {{Do::home}, chooseMode(kPowerShot)}, kTemple, kAllAbilities, {}},
    {"the grand hall", {reach(1328, 980, 16, 32).firing()}, kTemple, kAllAbilities, {}},
    {"the way down", {reach(1296, 1300, 16, 32).firing()}, kTemple, kAllAbilities, {}},
    {"Big Dong's altar exit", {reach(970, 1440, 24, 32).firing(), {Do::settle}}, kTemple, kAllAbilities, {}},
    // The third ring: the bells' show, and the temple's door unlocked.
    {"Big Dong rings", {{Do::walk, 778}, {Do::settle}, charge(kUp)}, kTemple, kAllAbilities,
     {questDone(kBigDong), questActive(kTempleOpen)}},
    // Below Big Dong's hall, Surban's garden: his talk grows the Fenny Flower, a magic herb; the shard box
    // at the garden's west end, behind a breakable wall, shot open and its shards picked up.
    {"Surban's herb", {talk(835, 1584).firing()}, kTemple, kAllAbilities, {holding(kFennyFlower), questDone(kFirstHerbQuest + 1)}},
    {"the garden's shard box", {reach(640, 1590, 16, 32).firing(), shardBox()}, kTemple, kAllAbilities,
     {{"shards", [](const savedata::SaveRecord& r) { return r.shards; }, scripts::story::Test::atLeast, 1000}}},
    // Through the temple's door to the first trial, whose checkpoint at the pit's lip saves.
    {"the first trial", {{Do::home}, chooseMode(kPowerShot), reach(1952, 976, 16, 32), {Do::door}, reach(464, 712, 8, 32).standing(), {Do::settle}},
     kFirstTrial, kAllAbilities, {questActive(kTempleOpen)}, {questDone(kDubnbelle), questDone(kBigDong), questDone(kLittleDing), questActive(kTempleOpen)}},
};
// clang-format on

// The trials, from Wytchberg's tutorial save: the ship back to Totummy and
// through the temple's door. Each trial's totem is set by shooting its
// clockwork keys, a shot from the key's west turning its stones forward: the
// first trial's base, middle and head keys (the middle one on the arc's
// first high ledge, the head's at its top) each until its stone glows on
// its mark; the door's code is met and it opens to the second trial. There
// the first key turns two quarter turns, the second three, the hand rides
// him up (its key shot back from the palm) to the head's key, three more;
// on to the third trial, whose checkpoint saves: its first key twice, the
// lasers' key from the ledge under the beam, its second key three times,
// up to the door (the trial confirmed) and out to the elder's prize, the
// Teleport Module; its warp bolt, fired along the sealed vault's slot from
// the ladder shaft, takes him in to the Tube Nettle; the ship on to
// Wytchberg, whose landing saves.
bool toTheTrials(Player& p) {
    return p.play({Do::home}) && p.play(chooseMode(kPowerShot)) && p.play({Do::board}) &&
           p.play({Do::fly, kTotummyLocation}) && p.play(reach(1952, 976, 16, 32)) && p.play({Do::door});
}

// A clockwork key shot from where he stands west of it, a shot at a time
// once the stones have come to rest, until the totem's stone glows solved.
Move turnUntilSolved(int stone) {
    return custom("the key's shots", [stone](Player& p) {
        const auto solved = [stone](const Seen& s) {
            for (int i = 0; i < s.thingCount; ++i) {
                const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                if (t.what == Seen::Thing::stone && t.x == stone) return t.shows != 0;
            }
            return false;
        };
        p.frame(kRight);
        for (int n = 0; n < 20; ++n) p.frame(0);
        for (int shot = 0; shot < 8 && !solved(p.seen()); ++shot) {
            p.frame(kShoot);
            p.frame(kShoot);
            p.until(90, [](const Seen&) -> Keys { return 0; }, solved);
        }
        return solved(p.seen()) && p.play({Do::settle});
    });
}

// A clockwork key shot from where he stands, facing it, until the totem's
// stone has turned n quarter turns (a key may turn other stones too).
Move turnTimes(int stone, int n, bool left = false) {
    return custom("the key's turns", [stone, n, left](Player& p) {
        const auto turn = [stone](const Seen& s) {
            for (int i = 0; i < s.thingCount; ++i) {
                const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                if (t.what == Seen::Thing::stone && t.x == stone) return t.y;
            }
            return -1;
        };
        p.frame(left ? kLeft : kRight);
        for (int f = 0; f < 20; ++f) p.frame(0);
        for (int k = 0; k < n; ++k) {
            const int before = turn(p.seen());
            bool turned = false;
            for (int shot = 0; shot < 4 && !turned; ++shot) {
                p.frame(kShoot);
                p.frame(kShoot);
                turned = p.until(90, [](const Seen&) -> Keys { return 0; }, [&](const Seen& s) { return turn(s) != before; });
            }
            if (!turned) return false;
            for (int f = 0; f < 60; ++f) p.frame(0);
        }
        return p.play({Do::settle});
    });
}

// Onto the stone hand at rest: up onto its palm from the west, then the hand's key beside it shot from
// there, facing west: the counter goes back a stop, round to the way's last, and the hand carries him
// up to the head key's shelf.
bool rideTheHand(Player& p) {
    if (!p.play({Do::walk, 588}) || !p.play({Do::settle})) return false;
    for (int f = 0; f < 8; ++f) p.frame(kRight | kJump);
    for (int f = 0; f < 6; ++f) p.frame(kRight);
    if (!p.play({Do::settle})) return false;
    p.frame(kLeft);
    for (int f = 0; f < 10; ++f) p.frame(0);
    p.frame(kShoot);
    p.frame(kShoot);
    return p.until(240, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.y <= 552 && s.has(Seen::bFloor); }) &&
           p.play({Do::settle});
}

// The warp bolt along the vault's slot, a cell high: charged on the rung
// below it, fired at the top of a jump, when the gun is level with the slot.
bool boltAlongTheSlot(Player& p) {
    p.frame(kRight);
    for (int n = 0; n < 100; ++n) p.frame(0);  // the gun reloads after a shot before it charges again
    for (int n = 0; n < 50; ++n) p.frame(kCharge);
    const int standing = p.seen().y;
    int n = 0;
    // Up, and the shot when he has risen far enough (Jump held for a full jump).
    if (!p.until(60, [&](const Seen&) -> Keys { return ++n < 20 ? kCharge | kJump : kCharge; },
                 [&](const Seen& s) { return s.y <= standing - kRise; }))
        return false;
    p.frame(kCharge | kShoot);
    p.frame(0);
    return p.until(120, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.x > 430; }) &&
           p.play({Do::settle});
}

const Leg kTrialLegs[] = {
    {"into the first trial", {{Do::carryOn}, custom("the ship to the trials", toTheTrials)}, kFirstTrial, kAllAbilities, {}},
    {"the base key", {reach(272, 712, 8, 32).standing(), turnUntilSolved(0)}, kFirstTrial, kAllAbilities, {}},
    {"the middle key", {reach(560, 612, 8, 32).standing(), turnUntilSolved(1)}, kFirstTrial, kAllAbilities, {}},
    {"the head key", {reach(720, 516, 8, 32).standing(), turnUntilSolved(2)}, kFirstTrial, kAllAbilities, {}},
    // The door's code met: on to the second trial, whose checkpoint before the hand saves.
    {"the second trial", {reach(800, 704, 16, 32), {Do::door}, reach(504, 792, 8, 32).standing(), {Do::settle}},
     kSecondTrial, kAllAbilities, {}, {story(scripts::story::Field::fTotummyFlags, scripts::story::Test::bitsSet, 1u << 1)}},
    // The second trial's keys: the first turns base and middle, the second middle and head; the head's
    // own key on the shelf the stone hand rises to.
    {"the second trial's first key", {reach(264, 792, 8, 32).standing(), turnTimes(0, 2)}, kSecondTrial, kAllAbilities, {}},
    {"the second trial's second key", {reach(496, 692, 8, 32).standing(), turnTimes(1, 3)}, kSecondTrial, kAllAbilities, {}},
    {"the hand's ride", {custom("the hand's ride", rideTheHand)}, kSecondTrial, kAllAbilities, {}},
    {"the head's key", {reach(846, 536, 8, 24).standing(), turnTimes(2, 3)}, kSecondTrial, kAllAbilities, {}},
    {"the third trial", {reach(736, 784, 16, 32), {Do::door}}, kThirdTrial, kAllAbilities, {}},
    // The third trial's checkpoint, by its keys, saves.
    {"the third trial's checkpoint", {reach(440, 936, 8, 32).standing(), {Do::settle}}, kThirdTrial, kAllAbilities, {},
     {story(scripts::story::Field::fTotummyFlags, scripts::story::Test::bitsSet, 1u << 1 | 1u << 2)}},
    // The first key twice from its west; the second, at the east end of the low west ledge, three times.
    {"the third trial's first key", {reach(360, 936, 8, 32).standing(), turnTimes(0, 2)}, kThirdTrial, kAllAbilities, {}},
    // The lasers' key stands at the east end of the ledge the lasers sweep over: a plain jump (no jet)
    // from the low ledge west of it lands under the beam, and a shot to the east from there turns it.
    {"the lasers' key", {reach(330, 846, 8, 32).standing(), {Do::walk, 342}, {Do::settle},
                         press({{kRight | kJump, 16}, {kRight, 6}, {0, 20}}), {Do::walk, 404}, {Do::settle},
                         press({{kRight, 2}, {0, 10}, {kShoot, 2}, {0, 40}})},
     kThirdTrial, kAllAbilities, {}},
    {"the third trial's second key", {reach(92, 846, 8, 32).standing(), turnTimes(1, 3)}, kThirdTrial, kAllAbilities, {}},
    {"the third trial's door", {reach(416, 616, 16, 32), {Do::door}}, kTemple, kAllAbilities,
     {story(scripts::story::Field::fTotummyFlags, scripts::story::Test::bitsSet, 1u << 3)}},
    // Out by the door to the plaza, where the third trial is confirmed and the elder waits with the prize.
    {"the elder's Teleport Module", {talk(1792, 976)}, kTemple, kAllAbilities,
     {questDone(kPrizeGiven), flag("upgradeBits", &savedata::SaveRecord::upgradeBits, kTeleportOwned)}},
    // The warp vault: from the ladder shaft's rung level with its slot, a warp bolt fired east along the
    // slot warps him in beside the Tube Nettle; out by the return to the ship.
    {"the warp vault's herb", {reach(392, 530, 8, 24, kTowerTrap).standing().firmly(), chooseMode(kWarpBolt), custom("the bolt along the slot", boltAlongTheSlot)},
     kTemple, kAllAbilities, {holding(kTubeNettle)}},
    // The ship to Wytchberg, whose landing saves.
    {"to Wytchberg", {{Do::home}, chooseMode(kPowerShot), {Do::board}, {Do::fly, kWytchbergLocation}}, kVillage,
     kAllAbilities, {},
     {questDone(kPrizeGiven), flag("upgradeBits", &savedata::SaveRecord::upgradeBits, kTeleportOwned), holding(kTubeNettle),
      holding(kFennyFlower)}},
};

// From the Grand Zootel with the Witch's Treasure Key: the ship back to Totummy; on the treasure pit's rim
// the key glows (the Teleport Module owned) and the lasers of the pit's gate go off; at the treasure door the
// key opens its padlock, and the game saves before it.
constexpr unsigned kKeyUsed = 11, kKeyGlowed = 15;  // totummyFlags
constexpr int kTrapLow = 1100;                      // the shaft's spin trap near the foot of its track
constexpr unsigned kTreasureKey = 32;               // pickups
constexpr auto kTotummy = &savedata::SaveRecord::totummyFlags;

// The spin trap that runs up and down the shaft west of the grand hall, which he jumps across: until it is
// at the foot of its track (one that meets him in the air throws him down the shaft, whose foot is the
// blaster altar's way).
Move trapLow() {
    return custom("the shaft's trap low", [](Player& p) {
        const auto low = [](const Seen& s) {
            for (int i = 0; i < s.thingCount; ++i) {
                const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                if (t.what == Seen::Thing::creature && t.x >= 1360 && t.x <= 1392) return t.y >= kTrapLow;
            }
            return false;
        };
        return p.until(1800, [](const Seen&) -> Keys { return 0; }, low);
    });
}

// clang-format off
const Leg kTreasureLegs[] = {
    {"to Totummy", {{Do::carryOn}, {Do::home}, {Do::board}, {Do::fly, kTotummyLocation}}, kTemple, kAllAbilities, {}},
    {"the key glows", {reach(1400, 980, 16, 32).firing(), {Do::settle}, trapLow(), reach(952, 912, 16, 32).firing(), {Do::settle}}, kTemple, kAllAbilities,
     {flag("totummyFlags", kTotummy, kKeyGlowed)}},
    {"the treasure door unlocked", {{Do::walk, 888}, {Do::settle}, reach(776, 1080, 64, 48), {Do::settle}}, kTemple, kAllAbilities,
     {flag("totummyFlags", kTotummy, kKeyUsed), handedOver(kTreasureKey)},
     {flag("totummyFlags", kTotummy, kKeyUsed), handedOver(kTreasureKey)}},
};
// clang-format on

}  // namespace

const Chapter kTotummyTrials{"totummy_trials", "wytchberg_shrink", kTrialLegs};
const Chapter kTotummyTreasure{"totummy_treasure", "wytchberg_herbs", kTreasureLegs};

const Chapter kTotummyBells{"totummy_bells", "resonarion_tower", kLegs};

}  // namespace chain
