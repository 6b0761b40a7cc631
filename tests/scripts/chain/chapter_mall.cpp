// The mall's friends, from the landing in the residential district (he goes
// on at the station): the purple line and the mall; NuYu on the third
// storey, overclocked with Wilbo's power gem until it blows up and blasts
// away the rocks that shut Perchi's shoe shop; Perchi in the shop; the
// ground floor's checkpoint saves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>

#include "actors/chargeshot.h"
#include "systems/mallcounting.h"
#include "systems/overlay/palettepicker.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

namespace picker = systems::overlay::palettepicker;
namespace mall = systems::mallcounting;
namespace spawners = systems::spawners;

constexpr int kStation = 15, kResidential = 12, kMall = 14;
constexpr int kShip = 336, kResidentialLocation = 11;  // the station's ship bay; the district's location
constexpr int kPurpleDoorC = 320;  // the station's purple platform, the door to the residential district
constexpr unsigned kNuyu = 55, kPerchi = 56;  // friends
constexpr unsigned kBugHero = 53, kKitpan = 54;
constexpr unsigned kNuyuPowered = 77, kMallJob = 89;  // quests
constexpr unsigned kPowerGem = 111;           // pickups
// The hard rocks that shut the shoe shop, blasted away by NuYu.
constexpr levelchecks::Rect kShopRocks = {240, 992, 352, 1088};

// A talk with NuYu, whose new colours end it: the outfit's picker shows
// the hero in them and waits; its confirm keeps the one it shows.
bool talkToNuyu(Player& p) {
    const auto* shown = static_cast<const picker::State*>(p.symbol("_ZN7systems7overlay13palettepicker5stateE"));
    if (!shown) {
        ADD_FAILURE() << "the game module shows no outfit picker";
        return false;
    }
    if (!p.until(120, [](const Seen&) -> Keys { return kUp; }, [](const Seen& s) { return s.has(Seen::bScript); }))
        return false;
    bool down = false, picked = false;
    return p.until(
               3000,
               [&](const Seen&) -> Keys {
                   down = shown->pickerState == picker::psActive && !down;
                   picked = picked || down;
                   return down ? kJump : 0;
               },
               [&](const Seen& s) { return picked && !s.has(Seen::bScript); }) &&
           p.play({Do::settle});
}

bool exterminate(Player& p, size_t leave);

// clang-format off
const Leg kLegs[] = {
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {}},
    {"the purple line", {reach(kPurpleDoorC, 528, 16, 16).standing(), custom("the train", train)}, kResidential,
     kAllAbilities, {}},
    {"the mall", {reach(560, 1456, 16, 32).standing(), {Do::door}}, kMall, kAllAbilities, {}},
    // The atrium's lift up to the music shop (the fourth storey's prison bot
    // catches him on the escalators from below), down to Plug's storey and
    // the third; NuYu takes the gem, and the blast throws him west, towards
    // the shop.
    {"NuYu", {reach(560, 176, 32, 32).standing(), reach(1232, 608, 80, 64).standing().avoidingRobots(),
              reach(544, 1072, 16, 32).firing().avoidingRobots(), reach(440, 1072, 32, 64).standing(),
              custom("the talk and the outfit", talkToNuyu)}, kMall, kAllAbilities,
     {questDone(kNuyuPowered), handedOver(kPowerGem), friendMade(kNuyu)}},
    {"Perchi", {talk(176, 1072).opening({kShopRocks})}, kMall, kAllAbilities, {friendMade(kPerchi)}},
    // Down the escalators to the ground floor's checkpoint, not touched before: it saves.
    {"the ground floor's checkpoint", {reach(1144, 1904, 16, 32).firing().avoidingRobots().opening({kShopRocks}), {Do::settle}}, kMall,
     kAllAbilities, {}, {friendMade(kNuyu), friendMade(kPerchi)}},
};
// clang-format on

// The mall's extermination as the room map shows it: the beasties still to
// be dealt with, each where it stands (or where it was placed while it is
// out of sight). The nearest, on his own storey first, is gone after: a
// reach firing towards it, then, once it is in view on his floor, faced and
// shot at, hopping over its shots, until it falls. One is left for Bug Hero.
struct Beastie {
    int index;  // in the count
    int x, y;
    int kind;  // the entity's
    bool live = false;  // in play (else where it was placed, out of sight or gone astray from its record)
    bool tough = false;  // a robot or a yaomo in its shell: charged shots
};
// A flower hides in the floor until he steps on it, bursts up a moment
// later and bites for a while: shots reach it only while it is up.
constexpr int kFlowerKind = 10;

// The room map's view of the count (the module's state, looked up once: a look-up reads the module).
struct RoomMap {
    const mall::State* counting;
    const spawners::State* records;
    // The kinds of actor a normal shot hardly harms (the robots; the yaomo,
    // whose shell takes it), and the kind of actor each kind of record makes.
    const void* tough[5];
    const void* const* kinds;
    // The gun's charge, as its glow shows it, and the hero's shield.
    const actors::chargeshot::State* gun;
    const systems::player::State* hero;
    explicit RoomMap(Player& p)
        : counting(static_cast<const mall::State*>(p.symbol("_ZN7systems12mallcounting5stateE"))),
          records(static_cast<const spawners::State*>(p.symbol("_ZN7systems8spawners5stateE"))),
          tough{p.symbol("_ZN6actors6robots11ScanBotImplE"), p.symbol("_ZN6actors9prisonbot13PrisonBotImplE"),
                p.symbol("_ZN6actors6robots18MaintenanceBotImplE"), p.symbol("_ZN6actors5yaomo9YaomoImplE"),
                p.symbol("_ZN6actors5yaomo14YaomoAlphaImplE")},
          kinds(static_cast<const void* const*>(p.symbol("_ZN7systems10spawnkinds9kindImplsE"))),
          gun(static_cast<const actors::chargeshot::State*>(p.symbol("_ZN6actors10chargeshot5stateE"))),
          hero(static_cast<const systems::player::State*>(p.symbol("_ZN7systems6player5stateE"))) {}
    // A hit takes the shield, which grows back a couple of seconds later; a
    // hit without it kills him (and he starts again at a checkpoint).
    bool shielded() const { return !hero || (hero->hasShield && hero->shieldRegenTimer == 0); }
};

// The three stock rooms under their storeys' chutes (no beastie is inside):
// a hero who drops into one walks into the trigger that presses the room's
// switch, waits while the hatch opens and steps onto it, out of the room.
struct StockRoom {
    levelchecks::Rect inside;
    int triggerX, hatchX, hatchY, group;
};
constexpr StockRoom kStockRooms[] = {{{1200, 200, 1376, 410}, 1312, 1288, 407, 6},
                                     {{1456, 656, 1616, 858}, 1504, 1544, 855, 7},
                                     {{720, 1104, 880, 1274}, 784, 808, 1271, 8}};

// The storeys' floors, the top floor's first.
constexpr int kStoreyFloors[] = {192, 640, 1088, 1504, 1920};
// The gun altar's gate on the top floor: past it the altar takes the
// blaster for the toy store's path, which drops to its exit on the second
// storey (no beastie stands on it); the extermination keeps west of it.
constexpr levelchecks::Rect kAltarGate = {1560, 112, 1600, 208};
constexpr levelchecks::Rect kAltarExit = {1896, 608, 1928, 640};

bool switchOn(Player& p, int group) {
    const auto* world = static_cast<const systems::world::State*>(p.symbol("_ZN7systems5world5stateE"));
    return world && (world->switchCurr >> group & 1) != 0;
}

// Out of the stock room he stands in (true when he stands in none).
bool outOfTheStockRoom(Player& p) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Seen s = p.seen();
        const StockRoom* room = nullptr;
        for (const StockRoom& r : kStockRooms)
            if (s.x >= r.inside.left && s.x < r.inside.right && s.y >= r.inside.top && s.y < r.inside.bottom) room = &r;
        if (!room) return true;
        if (!p.play({Do::settle})) return false;
        const Keys toTrigger = room->triggerX < p.seen().x ? kLeft : kRight;
        if (!switchOn(p, room->group) &&
            !p.until(300, [&](const Seen&) -> Keys { return toTrigger; }, [&](const Seen&) { return switchOn(p, room->group); }))
            continue;
        if (!p.play({Do::settle})) return false;
        const Keys toHatch = room->hatchX < p.seen().x ? kLeft : kRight;
        p.until(300, [&](const Seen& n) -> Keys { return std::abs(n.x - room->hatchX) < 4 ? 0 : toHatch; },
                [&](const Seen& n) { return n.y > room->hatchY + 24; });
    }
    return false;
}

bool beastiesLeft(const RoomMap& map, std::vector<Beastie>& out) {
    out.clear();
    const mall::State* counting = map.counting;
    const spawners::State* records = map.records;
    if (!counting || !records || !counting->mallCountingSys) return false;
    const mall::MallCountingSys& sys = *counting->mallCountingSys;
    for (int i = 0; i < sys.idCount; ++i) {
        const spawners::Spawner& r = records->spawners[sys.spawnerIds[i]];
        if (r.disabledCount != 0 || r.respawnDelay != 0) continue;
        Beastie b{i, static_cast<int>(r.spawnInfo->x), static_cast<int>(r.spawnInfo->y), r.spawnInfo->kind};
        if (r.actor) {
            b.live = true;
            b.x = static_cast<int>((r.actor->body.x >> 8) + r.actor->body.w / 2);
            b.y = static_cast<int>((r.actor->body.y >> 8) + r.actor->body.h / 2);
        }
        b.tough = map.kinds &&
                  std::find(std::begin(map.tough), std::end(map.tough), map.kinds[b.kind]) != std::end(map.tough);
        out.push_back(b);
    }
    return true;
}

// The beastie of the count's index among those left, or none (gone).
const Beastie* among(const std::vector<Beastie>& left, int index) {
    for (const Beastie& c : left)
        if (c.index == index) return &c;
    return nullptr;
}

bool gone(const RoomMap& map, int index) {
    std::vector<Beastie> left;
    return beastiesLeft(map, left) && !among(left, index);
}

// A flower: onto it (over a step in the way), away before it bursts up, then turned to it and shots while it is up.
bool shootTheFlower(Player& p, const RoomMap& map, const Beastie& b) {
    for (int cycle = 0; cycle < 8 && !gone(map, b.index); ++cycle) {
        if (std::abs(b.x - p.seen().x) > 200) return false;
        int jump = 0;  // over a step in the way
        if (!p.until(300, [&](const Seen& s) { return hopAtWalls(b.x < s.x ? kLeft : kRight, s, jump, 24, 14); },
                     [&](const Seen& s) { return std::abs(s.x - b.x) < 6; }))
            return false;
        const Keys away = b.x < p.seen().x ? kLeft : kRight;
        const Keys back = away == kLeft ? kRight : kLeft;
        for (int n = 0; n < 26; ++n) p.frame(back);
        for (int n = 0; n < 60; ++n) p.frame(kLook | away | (n % 6 == 0 ? kShoot : 0));
    }
    return gone(map, b.index);
}

bool chargeAt(Player& p, const RoomMap& map, int index);

// Whether the beastie is one of the robots on screen (a prison bot kicks
// and throws him when he comes near, and takes many shots).
bool aRobot(Player& p, const Beastie& b) {
    for (const levelchecks::Rect& r : p.blockers())
        if (b.x >= r.left - 4 && b.x <= r.right + 4 && b.y >= r.top - 4 && b.y <= r.bottom + 4) return true;
    return false;
}

// Shots at the beastie while it is in view on his floor, until it falls (or
// he loses it). A robot is shot from afar: he backs off while it is near.
bool shootAt(Player& p, const RoomMap& map, int index) {
    std::vector<Beastie> left;
    if (!beastiesLeft(map, left)) return false;
    bool robot = false, tough = false;
    for (const Beastie& c : left) {
        if (c.index == index && c.kind == kFlowerKind) return shootTheFlower(p, map, c);
        if (c.index == index) robot = aRobot(p, c), tough = c.tough && c.live;
    }
    if (tough && chargeAt(p, map, index)) return true;
    int frame = 0;
    for (; frame < (robot ? 1500 : 600); ++frame) {
        if (!beastiesLeft(map, left)) return false;
        const Beastie* b = among(left, index);
        if (!b) return true;
        const Seen s = p.seen();
        int dx = b->x - s.x, dy = b->y - s.y;
        // Its record shows it nowhere (where it was placed) while the screen
        // shows creatures on his floor: the nearest of them is shot at.
        if (!b->live) {
            const Seen::Thing* near = nullptr;
            for (int i = 0; i < s.thingCount; ++i) {
                const Seen::Thing& t = s.things[static_cast<size_t>(i)];
                if ((t.what != Seen::Thing::creature && t.what != Seen::Thing::robot) || std::abs(t.y - s.y) > 40) continue;
                if (!near || std::abs(t.x - s.x) < std::abs(near->x - s.x)) near = &t;
            }
            if (near) dx = near->x - s.x, dy = near->y - s.y;
        }
        if (std::abs(dx) > 400 || dy < -120 || dy > 60) return false;
        const Keys towards = dx < 0 ? kLeft : kRight, away = dx < 0 ? kRight : kLeft;
        Keys k = kLook | towards;
        // One above him (a bat-like bawa hovers): shot straight up from under
        // it, or slantwise from as far off as it is high (he walks to there).
        if (dy < -24) {
            const int off = std::abs(dx) - -dy;
            if (std::abs(dx) < 12)
                k = kLook | kUp;
            else if (std::abs(off) <= 16)
                k = kLook | kUp | towards;
            else
                k = std::abs(dx) < 60 ? towards : off > 0 ? towards : away;
        }
        // Far off along his floor: towards it, shooting as he goes.
        if (std::abs(dx) > 200 && dy >= -40) k = towards;
        // Standing on it (his shots fly over it): off it first. Below his
        // step or ledge: down to its floor, towards it.
        const bool under = dy > 8 && std::abs(dx) < 28;
        if (under) k = dx <= 0 ? kRight : kLeft;
        else if (dy > 16) k = towards;
        if (frame % 6 == 0) k |= kShoot;
        // Without his shield: away from it until the shield is back.
        if (!map.shielded() && std::abs(dx) < 200)
            k = away | (s.has(away == kLeft ? Seen::bWallLeft : Seen::bWallRight) && frame % 24 < 14 ? kJump : 0);
        else if (robot) {
            // Backing off, over a step in the way with a jump.
            const bool wall = s.has(away == kLeft ? Seen::bWallLeft : Seen::bWallRight);
            if (std::abs(dx) < 100) k = away | (wall && frame % 24 < 14 ? kJump : 0);
        } else if (!under && std::abs(dx) < 40 && frame % 48 < 14 && s.has(Seen::bFloor)) {
            k = (k & ~kLook) | kJump | away;
        }
        p.frame(k);
    }
    return false;
}

// A robot or a yaomo on his floor, with charged shots (a power shot takes a
// scan bot's health at once; a normal shot harms a robot a little, a yaomo
// in its shell not at all): he keeps out of its kick and its sight's reach
// while the gun charges, faces it and fires once the charge is full, again
// after the reload, until it falls or he loses it.
bool chargeAt(Player& p, const RoomMap& map, int index) {
    std::vector<Beastie> left;
    for (int frame = 0; frame < 900; ++frame) {
        if (!beastiesLeft(map, left)) return false;
        const Beastie* b = among(left, index);
        if (!b) return true;
        const Seen s = p.seen();
        if (!b->live || s.mode != 0 || !map.gun) return false;
        const int dx = b->x - s.x, dy = b->y - s.y;
        if (std::abs(dx) > 320 || dy < -48 || dy > 48) return false;
        const Keys towards = dx < 0 ? kLeft : kRight, away = dx < 0 ? kRight : kLeft;
        const bool charged = map.gun->chargeShotState == actors::chargeshot::csCharged;
        const bool facing = s.has(Seen::bFacesLeft) == (dx < 0);
        const bool wall = s.has(away == kLeft ? Seen::bWallLeft : Seen::bWallRight);
        Keys k = kCharge;
        if (!map.shielded() && std::abs(dx) < 200)
            k |= wall ? kLook | towards : away;
        else if (std::abs(dx) < 72 && !wall)
            k |= away;
        else if (std::abs(dx) > 220 || dy > 16)
            k |= towards;
        else
            k |= kLook | towards | (charged && facing ? kShoot : 0);
        p.frame(k);
    }
    return false;
}

bool exterminate(Player& p, size_t leave) {
    const RoomMap map(p);
    std::vector<Beastie> left;
    std::map<int, int> tries;
    for (int round = 0; round < 600; ++round) {
        if (!beastiesLeft(map, left)) {
            ADD_FAILURE() << "the mall's count is not open; " << p.seen().text();
            return false;
        }
        if (left.size() <= leave) {
            std::cout << "[ mall     ] " << left.size() << " left after " << round << " rounds\n";
            return true;
        }
        const Seen s = p.seen();
        const Beastie* target = nullptr;
        auto cost = [&](const Beastie& b) { return std::abs(b.x - s.x) + 4 * std::abs(b.y - s.y) + 2000 * tries[b.index]; };
        for (const Beastie& b : left)
            if (!target || cost(b) < cost(*target)) target = &b;
        const Beastie aim = *target;
        ++tries[aim.index];
        if (on("CHAIN_HOPS"))
            std::cout << "[ mall     ] round " << round << " frame " << p.frames() << ": " << left.size() << " left; after "
                      << aim.index << " at (" << aim.x << ", " << aim.y << "), kind " << aim.kind
                      << (aim.tough ? " (charged shots)" : "") << (aim.live ? "" : " (not in play)") << "; "
                      << s.text() << "\n";
        if (tries[aim.index] > 25) {
            ADD_FAILURE() << "beastie " << aim.index << " at (" << aim.x << ", " << aim.y << ") was not got; " << left.size()
                          << " left; " << p.seen().text();
            return false;
        }
        if (!outOfTheStockRoom(p)) {
            ADD_FAILURE() << "he did not get out of a stock room; " << p.seen().text();
            return false;
        }
        // The shield back before he goes on (the nearest creature shot at).
        if (!map.shielded())
            p.until(
                200,
                [&](const Seen& n) -> Keys {
                    const Seen::Thing* t = n.nearestCreature(160, 100);
                    if (!t) return 0;
                    const int dx = t->x - n.x, dy = t->y - n.y;
                    const Keys towards = dx < 0 ? kLeft : kRight;
                    Keys way = towards;
                    if (dy < -24) way = std::abs(dx) < 16 ? Keys{kUp} : static_cast<Keys>(kUp | towards);
                    return static_cast<Keys>(kLook | way | (p.frames() % 6 == 0 ? kShoot : 0));
                },
                [&](const Seen&) { return map.shielded(); });
        // On the altar's path (the gate passed after all): along it to its exit, which gives the blaster back.
        if (s.ability == kNoBlaster && !p.play(reach(kAltarExit.left + 16, kAltarExit.top + 16, 32, 32).quietly())) {
            ADD_FAILURE() << "he did not get off the altar's path; " << p.seen().text();
            return false;
        }
        // The gate shut east of him (never over his own body, nor the cell
        // his body's right edge is in: the way is found over whole cells).
        levelchecks::Rect gate = kAltarGate;
        gate.left = std::max(gate.left, ((p.seen().x + 7) / 16 + 1) * 16);
        std::vector<levelchecks::Rect> shut;
        if (gate.left < gate.right) shut.push_back(gate);
        // Towards it: standing somewhere in its reach, above it or on its
        // storey's floor, not under it (on the stairs' landings a floor
        // stands between them).
        int floor = kStoreyFloors[std::size(kStoreyFloors) - 1];
        for (const int f : kStoreyFloors)
            if (f >= aim.y + 4) {
                floor = f;
                break;
            }
        const int top = aim.y - 60, bottom = std::min(aim.y + 120, floor + 4);
        Move towards = reach(aim.x, (top + bottom) / 2, 160, bottom - top, shut)
                           .firing().standing().avoidingRobots().opening({kShopRocks}).quietly();
        // Without his shield a hit kills him: he gives the way up and stands
        // his ground until it is back. A way that takes far longer than a
        // walk across the mall (hops that keep missing) is given up too.
        const auto giveUpAfter = [&map, &p](int frames) {
            const int until = p.frames() + frames;
            return [&map, &p, until] { return !map.shielded() || p.frames() > until; };
        };
        // A robot or a yaomo: towards a place on its floor from where he
        // shoots, out of its reach, charging the gun on the way.
        if (aim.tough) {
            const int side = s.x < aim.x ? -1 : 1;
            Move standOff =
                reach(aim.x + side * 150, aim.y, 100, 64, shut).avoidingRobots().opening({kShopRocks}).quietly();
            standOff.held = kCharge;
            standOff.giveUpIf = giveUpAfter(1200);
            if (p.play(standOff) && chargeAt(p, map, aim.index)) continue;
        }
        // One that has fallen into a stock room: down its chute after it.
        for (const StockRoom& r : kStockRooms)
            if (aim.x >= r.inside.left && aim.x < r.inside.right && aim.y >= r.inside.top && aim.y < r.inside.bottom)
                towards.goal = r.inside;
        towards.giveUpIf = giveUpAfter(2400);
        p.play(towards);
        shootAt(p, map, aim.index);
    }
    return false;
}

// Bug Hero's job, from the ground floor's checkpoint: he counts the
// beasties; all but one gone, he finishes the last himself, poses with his
// card and pays. Then Kitpan on the roofs, whose wish it was, and the ship's
// landing in the district, which saves.
// clang-format off
const Leg kBeastieLegs[] = {
    {"the ground floor", {{Do::carryOn}}, kMall, kAllAbilities, {}},
    // Bug Hero's job: he counts the beasties; all but one gone, he finishes
    // the last himself, poses with his card and pays.
    {"Bug Hero", {talk(48, 1904)}, kMall, kAllAbilities, {questActive(kMallJob)}},
    {"the beasties", {idleFor("CHAIN_BEASTIE_DELAY"), chooseMode(kPowerShot),
                      custom("the mall's beasties", [](Player& p) { return exterminate(p, 1); })},
     kMall, kAllAbilities, {}},
    {"Bug Hero's card", {talk(48, 1904)}, kMall, kAllAbilities, {questDone(kMallJob), friendMade(kBugHero)}},
    // Out to the block and up the stairwell to the roofs (the creatures on
    // the way shot, they shove him back): Kitpan's thanks.
    {"Kitpan", {reach(320, 1904, 16, 32).firing().avoidingRobots(), {Do::door}, talk(1280, 128).firing()}, kResidential,
     kAllAbilities, {friendMade(kKitpan)}},
    // The station and the ship, whose landing in the district saves.
    {"the landing in the district", {reach(1200, 816, 16, 16).standing(), {Do::door}, reach(kShip, 264, 16, 16),
                                     {Do::board}, {Do::fly, kResidentialLocation}},
     kResidential, kAllAbilities, {}, {friendMade(kBugHero), friendMade(kKitpan)}},
};
// clang-format on

}  // namespace

const Chapter kMallFriends{"mall_friends", "alby_card", kLegs};
const Chapter kMallBeasties{"mall_beasties", "mall_friends", kBeastieLegs};

}  // namespace chain
