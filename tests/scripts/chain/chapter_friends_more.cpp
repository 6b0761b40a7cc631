// More of the friends' round before the moon prison, each chapter a flight
// out from the Grand Zootel's landing and back to it (its landing saves, and
// the prison starts from it): Croxco's spooky cave (Aelia, Juicy), Chopo's
// bridge and Stalk'n'Stem's stall (Chopo, Stalk'n'Stem), the two leaf rides
// (Corvel, Karl), Caspen's cacti, the bolly dimension (Bolly Brain, Velsa)
// and Alby's visits, whose eighth, after the prison, gives his card.
//
// Croxco's spooky cave: Aelia's four ghost babies found in the cave's far
// corners and taken home to her in one visit (the found ones are lost again
// when he leaves the cave), and the crocomelon from the grotto behind its
// wall of scrap, for Juicy in the junkyard.
#include <algorithm>
#include <cstdlib>

#include "systems/leveldata.h"
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

constexpr int kZootel = 53, kJunkyard = 6, kCave = 4;
constexpr int kJunkyardLocation = 2, kZootelLocation = 14;
constexpr uint16_t kZootelShipPoint = 570;  // the landing saves there; the prison starts from it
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
        const auto near = [across, upDown](const Seen& s) { return s.nearestCreature(across, upDown); };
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
     {savedAt(kZootelShipPoint), friendMade(kAelia), friendMade(kJuicy)}},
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
                   [&](const Seen& s) { return s.has(Seen::bInteract) ? Keys{kUp} : hopAtWalls(kRight, s, jump, 18, 15); },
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
     kAllAbilities, {}, {savedAt(kZootelShipPoint), friendMade(kChopo), friendMade(kStalknstem)}},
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
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {}, {savedAt(kZootelShipPoint), friendMade(kCorvel)}},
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
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {}, {savedAt(kZootelShipPoint), friendMade(kKarl)}},
};
// clang-format on

// Resonarion: Caspen on his plateau, and his five cacti standing either side of the stack, each shot from
// its far side so that it hops towards the stack, until it joins it; then Caspen's card.
constexpr int kPlain = 35, kResonarionLocation = 7;
constexpr unsigned kCaspen = 37;           // friends
constexpr unsigned kAllCacti = 188;        // quests
constexpr int kStackLeft = 624, kStackRight = 656;  // the stack's body across

// The cacti on the stack's one side (`side` -1 west, 1 east) shot towards it, the farthest first, from its far
// side, until every cactus of `bits` (cactusBits) is stacked.
Move stackCacti(int side, unsigned bits) {
    return custom("the cacti stacked", [side, bits](Player& p) {
        int wait = 0, n = 0;
        return p.until(
            3600,
            [&](const Seen& s) -> Keys {
                ++n;
                if (wait > 0) return --wait, Keys{0};
                const Seen::Thing* far = nullptr;
                for (int i = 0; i < s.thingCount; ++i) {
                    const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                    if (t.what != Seen::Thing::creature || t.y < 490 || t.y > 545) continue;
                    if (side < 0 ? (t.x < kStackLeft && t.x > 460 && (!far || t.x < far->x))
                                 : (t.x > kStackRight && t.x < 800 && (!far || t.x > far->x)))
                        far = &t;
                }
                if (!far) return 0;
                const int x = side < 0 ? std::max(490, far->x - 30) : std::min(762, far->x + 30);
                if (std::abs(s.x - x) > 3) return s.x < x ? kRight : kLeft;
                const Keys face = side < 0 ? kRight : kLeft;
                if (s.has(Seen::bFacesLeft) != (face == kLeft)) return static_cast<Keys>(kLook | face);
                wait = 50;
                return static_cast<Keys>(kLook | face | kShoot);
            },
            [&p, bits](const Seen&) { return (p.record().cactusBits & bits) == bits; });
    });
}

// clang-format off
const Leg kResonarionLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities, {friendMade(kCaspen, false)}},
    {"to Resonarion", {{Do::home}, {Do::board}, {Do::fly, kResonarionLocation}}, kPlain, kAllAbilities, {}},
    {"Caspen met", {talk(584, 512)}, kPlain, kAllAbilities, {flag("resonarionFlags", &savedata::SaveRecord::resonarionFlags, 4)}},
    {"the west cacti", {stackCacti(-1, 0x03)}, kPlain, kAllAbilities, {}},
    {"the east cacti", {stackCacti(1, 0x1C)}, kPlain, kAllAbilities, {questActive(kAllCacti)}},
    {"Caspen's card", {talk(584, 512)}, kPlain, kAllAbilities, {questDone(kAllCacti), friendMade(kCaspen)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {}, {savedAt(kZootelShipPoint), friendMade(kCaspen)}},
};
// clang-format on

// Wytchberg's bolly nest, down the tunnel under the market: the chamber's walker shot, then the worm that
// reaches out of the nest shot back into it (each part burst pushes it back; its head back at the mouth while
// the last hit is fresh beats it). The beaten nest swallows shots and spits them back out: the shrink ray fired
// into its mouth comes back and makes him small enough for the hollow under its lip, and the nest takes him
// into the bolly dimension, where Bolly Brain, floating over the shaft to the crown, befriends him. Back out
// through the dimension's door, small in the nest's mouth again; then Velsa on her hill, who wants to hear of
// the dimension.
constexpr int kBollyZone = 1;
constexpr unsigned kVelsa = 26, kBollyBrain = 66;  // friends
constexpr unsigned kBollyNests = 41;  // quests

// Whether a creature of the screen's list stands in r.
bool creatureIn(const Seen& s, levelchecks::Rect r) {
    for (int i = 0; i < s.thingCount; ++i) {
        const Seen::Thing& t = s.things[static_cast<size_t>(i)];
        if (t.what == Seen::Thing::creature && t.x >= r.left && t.x < r.right && t.y >= r.top && t.y < r.bottom) return true;
    }
    return false;
}

// Shots the way `way` from where he stands (back to x, when not 0, whenever a hit pushes him away), from short
// hops now and then when `hop` (from the floor his shots fly under the worm's lowest parts), until no creature
// has been in r for a second.
Move shootUntilClear(Keys way, int x, levelchecks::Rect r, bool hop, const char* label) {
    return custom(label, [way, x, r, hop](Player& p) {
        int n = 0, clear = 0;
        return p.until(
            2400,
            [&](const Seen& s) -> Keys {
                ++n;
                if (x > 0 && s.has(Seen::bFloor) && std::abs(s.x - x) > 4) return s.x < x ? kRight : kLeft;
                if (s.has(Seen::bFacesLeft) != (way == kLeft)) return way;
                Keys k = static_cast<Keys>(n % 4 < 2 ? kShoot : 0);
                if (hop && n % 30 < 4) k |= kJump;
                return k;
            },
            [&](const Seen& s) {
                clear = creatureIn(s, r) ? 0 : clear + 1;
                return n > 60 && clear > 60;
            });
    });
}

// The shrink ray fired left into the beaten nest from a hop, as he has risen `rise` pixels (from 1 to 5 the ray
// flies through the mouth's hollow, which swallows it and spits it back at him; lower or higher it bursts on
// the nest's lip or floor); until he is small.
Move rayIntoTheNest(int rise) {
    return custom("the shrink ray into the nest", [rise](Player& p) {
        p.frame(kLeft);
        for (int n = 0; n < 100; ++n) p.frame(0);  // the gun reloads before it charges again
        for (int n = 0; n < 50; ++n) p.frame(kCharge);
        const int standing = p.seen().y;
        int n = 0;
        if (!p.until(40, [&](const Seen&) -> Keys { return static_cast<Keys>(kCharge | (++n < 6 ? kJump : 0)); },
                     [&](const Seen& s) { return s.y <= standing - rise; }))
            return false;
        p.frame(kCharge | kLeft | kShoot);
        return p.until(240, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.has(Seen::bSmall); });
    });
}

// Small, left into the beaten nest's mouth (the hollow under its lip, a small one's height), until the nest
// takes him in (another level is up).
Move intoTheNest() {
    return custom("into the nest", [](Player& p) {
        const int level = p.seen().level;
        if (!p.until(120, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.has(Seen::bSmall); }))
            return false;
        int jump = 0;
        return p.until(
            600, [&](const Seen& s) { return hopAtWalls(kLeft, s, jump, 16, 5); },
            [level](const Seen& s) { return s.level != level; });
    });
}

// Out of the nest's hollow, small, right to x (he cannot grow back under its lip; a small hop at a step), back
// to x whenever he is carried off it, until he has grown back.
Move outOfTheNest(int x) {
    return custom("out of the nest", [x](Player& p) {
        int jump = 0;
        return p.until(
            900,
            [&](const Seen& s) -> Keys { return s.x >= x ? Keys{0} : hopAtWalls(kRight, s, jump, 16, 5); },
            [x](const Seen& s) { return s.x >= x && !s.has(Seen::bSmall); });
    });
}

// Left along the ledge he stands on to x, a frame's step at a time (he stands on its edge there).
Move toTheEdge(int x) {
    return custom("to the ledge's edge", [x](Player& p) {
        for (int n = 0; n < 200 && p.seen().x > x; ++n) {
            p.frame(kLeft);
            for (int k = 0; k < 6; ++k) p.frame(0);
        }
        return p.seen().x <= x && p.seen().has(Seen::bFloor);
    });
}

// clang-format off
const Leg kBollyLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities,
     {friendMade(kVelsa, false), friendMade(kBollyBrain, false)}},
    {"to Wytchberg", {{Do::home}, {Do::board}, {Do::fly, kWytchbergLocation}}, kVillage, kAllAbilities, {}},
    {"the worm beaten", {reach(845, 1504, 8, 32).standing().firmly().firing(), {Do::settle},
                         shootUntilClear(kLeft, 845, {686, 1496, 838, 1522}, false, "the chamber's walker shot"),
                         shootUntilClear(kLeft, 845, {640, 1420, 800, 1500}, true, "the worm beaten")},
     kVillage, kAllAbilities, {}},
    // The shrink ray shot into the nest comes back out at him: small, he fits its mouth.
    {"into the bolly dimension", {{Do::walk, 712}, {Do::settle}, chooseMode(kShrinkRay), rayIntoTheNest(3), intoTheNest(),
                                  {Do::level, kBollyZone}}, kBollyZone, kAllAbilities,
     {questActive(kBollyNests)}},
    // Bolly Brain floats over the crown's shaft; his talk reaches the east plank's west edge.
    {"Bolly Brain's card", {grownBack(), reach(1200, 466, 16, 16).standing().firing(), {Do::settle}, toTheEdge(1186),
                            {Do::talk}}, kBollyZone, kAllAbilities, {friendMade(kBollyBrain)}},
    // Out of the dimension small in the nest's mouth: the chamber's walker (back again) shot with the small gun.
    {"back to Wytchberg", {reach(1536, 944, 16, 32).firing(), {Do::door},
                           shootUntilClear(kRight, 0, {686, 1496, 850, 1522}, false, "the chamber's walker shot, small"),
                           outOfTheNest(760), grownBack(), chooseMode(kPowerShot)}, kVillage, kAllAbilities, {}},
    // The ship's return from the chamber (its way in is a drop), then up Velsa's hill.
    {"Velsa's card", {{Do::home}, talk(1932, 560).firing()}, kVillage, kAllAbilities, {friendMade(kVelsa)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {},
     {savedAt(kZootelShipPoint), friendMade(kVelsa), friendMade(kBollyBrain)}},
};
// clang-format on

// Alby's visits: he waits beside his parked ship on one planet after another, each visit's last line naming
// the next, and the eighth (in the lower city's residential district, after the moon prison) ends with his
// card. The seven before it, planet by planet as he names them: the outpost, Zandunia, the jungle, Croxco's
// terrace, Resonarion, Wytchberg, Totummy.
constexpr int kOutpostGarden = 34, kOutpostLocation = 1;

// The visits Alby has completed (albyVisits) are n.
Fact albyVisits(uint32_t n) {
    return {"albyVisits", [](const savedata::SaveRecord& r) { return uint32_t{r.albyVisits}; }, scripts::story::Test::is, n};
}

// clang-format off
const Leg kAlbyLegs[] = {
    {"the Zootel's landing", {{Do::carryOn}}, kZootel, kAllAbilities, {albyVisits(0)}},
    {"Alby at the outpost", {{Do::home}, {Do::board}, {Do::fly, kOutpostLocation}, talk(1152, 544).firing()}, kOutpostGarden,
     kAllAbilities, {albyVisits(1)}},
    {"Alby on Zandunia", {{Do::home}, {Do::board}, {Do::fly, kZanduniaLocation}, talk(1232, 1008).firing()}, kIsland,
     kAllAbilities, {albyVisits(2)}},
    {"Alby in the jungle", {{Do::home}, {Do::board}, {Do::fly, kJungleLocation}, talk(504, 1104).firing()}, kJungle,
     kAllAbilities, {albyVisits(3)}},
    {"Alby on Croxco", {{Do::home}, {Do::board}, {Do::fly, kJunkyardLocation}, talk(872, 784).firing()}, kJunkyard,
     kAllAbilities, {albyVisits(4)}},
    {"Alby on Resonarion", {{Do::home}, {Do::board}, {Do::fly, kResonarionLocation}, talk(352, 480).firing()}, kPlain,
     kAllAbilities, {albyVisits(5)}},
    {"Alby in Wytchberg", {{Do::home}, {Do::board}, {Do::fly, kWytchbergLocation}, talk(1392, 1024).firing()}, kVillage,
     kAllAbilities, {albyVisits(6)}},
    {"Alby on Totummy", {{Do::home}, {Do::board}, {Do::fly, kTotummyLocation}, talk(1456, 992).firing()}, kTemple,
     kAllAbilities, {albyVisits(7)}},
    {"to the Zootel", {{Do::home}, {Do::board}, {Do::fly, kZootelLocation}}, kZootel, kAllAbilities, {}, {savedAt(kZootelShipPoint), albyVisits(7)}},
};
// clang-format on

}  // namespace

const Chapter kFriendsCroxcoCave{"friends_croxco_cave", "wytchberg_davo", kCroxcoCaveLegs};
const Chapter kFriendsZanduniaWytchberg{"friends_zandunia_wytchberg", "friends_croxco_cave", kZanduniaWytchbergLegs};
const Chapter kFriendsJungleRide{"friends_jungle_ride", "friends_zandunia_wytchberg", kJungleRideLegs};
const Chapter kFriendsTempleRide{"friends_temple_ride", "friends_jungle_ride", kTempleRideLegs};
const Chapter kFriendsResonarion{"friends_resonarion", "friends_temple_ride", kResonarionLegs};
const Chapter kFriendsBolly{"friends_bolly", "friends_resonarion", kBollyLegs};
const Chapter kAlbyVisits{"alby_visits", "friends_bolly", kAlbyLegs};

}  // namespace chain
