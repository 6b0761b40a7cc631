// More of the friends' round before the moon prison, each chapter a flight
// out from the Grand Zootel's landing and back to it (its landing saves, and
// the prison starts from it). Croxco's spooky cave: Aelia's four ghost babies
// found in the cave's far corners and taken home to her in one visit (the
// found ones are lost again when he leaves the cave), and the crocomelon from
// the grotto behind its wall of scrap, for Juicy in the junkyard.
#include <cstdlib>

#include "systems/leveldata.h"
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kZootel = 53, kJunkyard = 6, kCave = 4;
constexpr int kJunkyardLocation = 2, kZootelLocation = 14;
constexpr unsigned kAelia = 10, kJuicy = 14;  // friends
constexpr unsigned kCrocomelon = 123;         // pickups
constexpr unsigned kGhostQuest = 39, kMelonDelivered = 35;  // quests
constexpr levelchecks::Rect kChuteTrapdoor = {472, 1440, 504, 1456};  // Crox's switch holds it shut
constexpr auto kCroxco = &savedata::SaveRecord::croxcoFlags;

// The creatures within `across` pixels of him across and `upDown` up or down shot where he stands, facing
// each: one hanging a little above his gun's line is shot from a hop straight up (Look held, he stays put).
Move shootAround(int across, int upDown) {
    return custom("the creatures around shot", [across, upDown](Player& p) {
        int n = 0;
        const auto near = [across, upDown](const Seen& s) -> const Seen::Thing* {
            const Seen::Thing* best = nullptr;
            for (int i = 0; i < s.thingCount; ++i) {
                const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                if (t.what != Seen::Thing::creature || std::abs(t.y - s.y) > upDown || std::abs(t.x - s.x) > across) continue;
                if (!best || std::abs(t.x - s.x) < std::abs(best->x - s.x)) best = &t;
            }
            return best;
        };
        return p.until(
                   1200,
                   [&](const Seen& s) -> Keys {
                       const Seen::Thing* t = near(s);
                       if (!t) return 0;
                       ++n;
                       Keys k = static_cast<Keys>(kLook | (t->x < s.x ? kLeft : kRight) | (n % 12 < 6 ? kShoot : 0));
                       if (t->y < s.y - 10 && s.has(Seen::bFloor) && n % 40 < 6) k |= kJump;
                       return k;
                   },
                   [&](const Seen& s) { return near(s) == nullptr; }) &&
               p.play({Do::settle});
    });
}

// A ghost baby's trigger, found (croxcoFlags bit 1 + i for baby i).
Fact babyFound(unsigned i) { return flag("croxcoFlags", kCroxco, 1 + i); }

// clang-format off
const Leg kCroxcoCaveLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities, {friendMade(kAelia, false), friendMade(kJuicy, false)}},
    {"to the junkyard", {{Do::home}, {Do::board}, {Do::fly, kJunkyardLocation}}, kJunkyard, kAllAbilities, {}},
    {"into the spooky cave", {reach(928, 784, 16, 32).shutting({kChuteTrapdoor}), {Do::door}}, kCave, kAllAbilities, {}},
    {"Aelia met", {talk(1752, 768)}, kCave, kAllAbilities, {flag("croxcoFlags", kCroxco, 11), questActive(kGhostQuest)}},
    // The moss bats over the chasm of spikes knock a jumper down onto them: shot from the ledge below them first.
    {"the fourth baby", {reach(1784, 840, 16, 16).standing().firmly(), {Do::settle}, shootAround(120, 48),
                         reach(1976, 912, 48, 64).firmly(), {Do::settle}}, kCave, kAllAbilities, {babyFound(3)}},
    {"the first baby", {reach(920, 632, 48, 64).firing(), {Do::settle}}, kCave, kAllAbilities, {babyFound(0)}},
    {"the third baby", {reach(392, 640, 48, 64).firing(), {Do::settle}}, kCave, kAllAbilities, {babyFound(2)}},
    {"the second baby", {reach(200, 432, 48, 64).firing(), {Do::settle}}, kCave, kAllAbilities, {babyFound(1)}},
    // Under the tunnel's acid drips on foot: a hop up into the roof's pockets there is hit again and again.
    {"Aelia's card", {reach(1000, 642, 16, 32).firing(), {Do::walk, 1250}, talk(1752, 768).firing()}, kCave, kAllAbilities, {questDone(kGhostQuest), friendMade(kAelia)}},
    // Back west under the drips on foot; the grotto's scrap shot away on the way down (it forms again behind him).
    {"the crocomelon", {reach(1250, 642, 16, 32).firing(), {Do::walk, 1000}, reach(128, 1544, 16, 16).firing(), {Do::settle}}, kCave, kAllAbilities, {holding(kCrocomelon)}},
    {"out of the cave", {reach(536, 960, 16, 32).firing(), {Do::door}}, kJunkyard, kAllAbilities, {}},
    {"Juicy's card", {{Do::home}, talk(1000, 1552).firing()}, kJunkyard, kAllAbilities, {questDone(kMelonDelivered), friendMade(kJuicy)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {},
     {friendMade(kAelia), friendMade(kJuicy)}},
};
// clang-format on

// Zandunia's cliff path: the switch on Chopo's middle post stepped on, and Chopo, risen beside it, talked to
// while the bridge stands out. Then Wytchberg: small under the pen's reflecting roof (the shrink ray fired
// up), on to Stalk'n'Stem's stall while the small form lasts, where the trader swoons over him again.
constexpr int kIsland = 50, kVillage = 46;
constexpr int kZanduniaLocation = 3, kWytchbergLocation = 8;
constexpr unsigned kChopo = 18, kStalknstem = 23;  // friends
constexpr unsigned kChopoBridge = 156;             // quests

// Small (the shrink ray fired up at the roof over him), right towards the trader until his talk shows, then
// Up until he talks; a full jump wherever a wall stands in the way.
Move smallTalk() {
    return custom("the small form's talk", [](Player& p) {
        if (!p.until(60, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.has(Seen::bSmall); })) return false;
        int jump = 0;
        return p.until(
                   400,
                   [&](const Seen& s) -> Keys {
                       if (s.has(Seen::bInteract)) return kUp;
                       if (jump > 0) return --jump > 2 ? kRight | kJump : kRight;
                       if (s.has(Seen::bWallRight) && s.has(Seen::bFloor)) jump = 18;
                       return kRight;
                   },
                   [](const Seen& s) { return s.has(Seen::bScript); }) &&
               p.play({Do::settle});
    });
}

// Until the small form's time is out and he stands full size again.
Move grownBack() {
    return custom("grown back", [](Player& p) {
        return p.until(600, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return !s.has(Seen::bSmall); }) &&
               p.play({Do::settle});
    });
}

// clang-format off
const Leg kZanduniaWytchbergLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities, {friendMade(kChopo, false), friendMade(kStalknstem, false)}},
    {"to Zandunia", {{Do::home}, {Do::board}, {Do::fly, kZanduniaLocation}}, kIsland, kAllAbilities, {}},
    {"Chopo's card", {reach(1784, 1256, 16, 16).standing().firing(), talk(1856, 1232)}, kIsland, kAllAbilities,
     {questDone(kChopoBridge), friendMade(kChopo)}},
    {"to Wytchberg", {{Do::home}, {Do::board}, {Do::fly, kWytchbergLocation}}, kVillage, kAllAbilities, {}},
    {"Stalk'n'Stem's card", {reach(1088, 1024, 16, 32).standing().firmly(), {Do::settle}, chooseMode(kShrinkRay), charge(kUp),
                             smallTalk()}, kVillage, kAllAbilities, {friendMade(kStalknstem)}},
    {"to the Zootel", {grownBack(), chooseMode(kPowerShot), {Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel,
     kAllAbilities, {}, {friendMade(kChopo), friendMade(kStalknstem)}},
};
// clang-format on

// The jungle's leaf ride: from Corvel's lookout at the top right, onto the leaf resting at its east end, and
// down the hillside's conveyors and slides to the glade at the bottom, jumping the leaf over the two gaps
// where a rider who misses falls into the forest; Corvel at the foot reviews the ride and gives his card.
constexpr int kJungle = 37, kJungleLocation = 4;
constexpr int kRidingLeaf = 11;  // the player's mode
constexpr unsigned kCorvel = 6;  // friends
constexpr unsigned kRideFinished = 12;  // rumblyFlags
constexpr auto kRumbly = &savedata::SaveRecord::rumblyFlags;

// Whether the ground under him runs out within `ahead` pixels the way he goes: no cell of the four rows from his
// feet down holds anything there.
bool gapAhead(const Seen& s, int way, int ahead) {
    const systems::levels::LevelData& level = *systems::levels::levelList[s.level];
    const int feet = s.y + 14;
    const auto cell = [&](int x, int y) -> int {
        if (x < 0 || y < 0 || x >= level.width * 16 || y >= level.height * 16) return 0;
        return level.cells[(y >> 4) * level.width + (x >> 4)];
    };
    const int x = s.x + way * ahead;
    for (int dy = 0; dy < 64; dy += 16)
        if (cell(x, feet + dy) != 0) return false;
    return true;
}

// Onto the resting leaf at x: a short jump from where he stands, steered over it and let fall onto it, until he
// rides it (back to where he stood after a miss).
Move ontoTheLeaf(int from, int leaf) {
    return custom("onto the leaf", [from, leaf](Player& p) {
        for (int tries = 0; tries < 4; ++tries) {
            int n = 0;
            if (p.until(
                    90,
                    [&](const Seen& s) -> Keys {
                        const Keys steer = std::abs(s.x - leaf) <= 2 ? 0 : s.x < leaf ? kRight : kLeft;
                        return static_cast<Keys>(++n < 10 ? steer | kJump : steer);
                    },
                    [](const Seen& s) { return s.mode == kRidingLeaf; }))
                return true;
            if (!p.play({Do::walk, from})) return false;
        }
        return false;
    });
}

// Down the ride on the leaf, a jump wherever the ground runs out ahead of it, until the ride's end has seen him
// on the leaf (`finished` holds) or he is off it, standing.
Move rideTheLeaf(int way, Fact finished) {
    return custom("the leaf ride", [way, finished](Player& p) {
        return p.until(
            3000, [way](const Seen& s) -> Keys { return s.mode == kRidingLeaf && gapAhead(s, way, 24) ? kJump : 0; },
            [&p, &finished](const Seen& s) {
                return holds(finished, p.record()) || (s.mode != kRidingLeaf && s.has(Seen::bFloor));
            });
    });
}

// clang-format off
const Leg kJungleRideLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities, {friendMade(kCorvel, false)}},
    {"to the jungle", {{Do::home}, {Do::board}, {Do::fly, kJungleLocation}}, kJungle, kAllAbilities, {}},
    {"Corvel at the lookout", {talk(1893, 123).firing()}, kJungle, kAllAbilities, {flag("rumblyFlags", kRumbly, 11)}},
    {"the leaf ride", {reach(1976, 128, 16, 32).standing().firmly(), {Do::settle}, ontoTheLeaf(1976, 2016), rideTheLeaf(-1, flag("rumblyFlags", kRumbly, kRideFinished))}, kJungle,
     kAllAbilities, {flag("rumblyFlags", kRumbly, kRideFinished)}},
    {"Corvel's card", {reach(232, 1050, 32, 48), {Do::settle}}, kJungle, kAllAbilities, {friendMade(kCorvel)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {}, {friendMade(kCorvel)}},
};
// clang-format on

// Totummy's leaf ride down the ziggurat's east face: Karl at its top, the leaf east of him, and Karl again at
// the foot of the ride on the plaza, who reviews it and gives his card.
constexpr int kTemple = 43, kTotummyLocation = 5;
constexpr unsigned kKarl = 30;              // friends
constexpr unsigned kTempleRideFinished = 17;  // totummyFlags
constexpr auto kTotummy = &savedata::SaveRecord::totummyFlags;
const std::vector<levelchecks::Rect> kTowerTrap = {{1808, 700, 1842, 798}};

// clang-format off
const Leg kTempleRideLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities, {friendMade(kKarl, false)}},
    {"to Totummy", {{Do::home}, {Do::board}, {Do::fly, kTotummyLocation}}, kTemple, kAllAbilities, {}},
    // Up the tower on the plaza and through the cliff to the ziggurat's top (the tower's foot shuts behind him).
    {"Karl at the top", {reach(368, 120, 16, 32, kTowerTrap).firmly().firing(), talk(500, 112).firing()}, kTemple, kAllAbilities, {flag("totummyFlags", kTotummy, 16)}},
    {"the leaf ride", {reach(560, 128, 16, 32).standing().firmly(), {Do::settle}, ontoTheLeaf(560, 608), rideTheLeaf(1, flag("totummyFlags", kTotummy, kTempleRideFinished))},
     kTemple, kAllAbilities, {flag("totummyFlags", kTotummy, kTempleRideFinished)}},
    {"Karl's card", {reach(1600, 976, 160, 64), {Do::settle}}, kTemple, kAllAbilities, {friendMade(kKarl)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {}, {friendMade(kKarl)}},
};
// clang-format on

}  // namespace

const Chapter kFriendsCroxcoCave{"friends_croxco_cave", "wytchberg_davo", kCroxcoCaveLegs};
const Chapter kFriendsZanduniaWytchberg{"friends_zandunia_wytchberg", "friends_croxco_cave", kZanduniaWytchbergLegs};
const Chapter kFriendsJungleRide{"friends_jungle_ride", "friends_zandunia_wytchberg", kJungleRideLegs};
const Chapter kFriendsTempleRide{"friends_temple_ride", "friends_jungle_ride", kTempleRideLegs};

}  // namespace chain
