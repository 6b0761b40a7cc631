// The residential district, from the lower city's landing there: the
// Landlord's deal down the east stairwell (half the hero's shards for his old
// building, the Burgerdog opened) and the kitchen's shifts, each a burger
// game played through: the first good one pays the investment back twice
// with the Landlord's card, every perfect one after it 500 shards, towards
// the ten thousand Sbooch asks for the hyperdrive.
#include <gtest/gtest.h>

#include <cstdlib>

#include "actors/npcs/partyhat.h"
#include "scenes/burger_game.h"
#include "systems/overlay/scorecard.h"
#include "tests/scripts/chain/chapters.h"

namespace chain {

bool train(Player& p) {
    const int from = p.seen().level;
    return p.until(3600, [](const Seen&) -> Keys { return kUp; },
                   [&](const Seen& s) { return s.level >= 0 && s.level != from && !s.has(Seen::bChanging); }) &&
           p.play({Do::settle});
}

namespace {

using F = scripts::story::Field;
using T = scripts::story::Test;

constexpr int kStation = 15, kResidential = 12, kMall = 14, kUpperCity = 17;
constexpr unsigned kTamsk = 52, kPlug = 57;  // friends
constexpr unsigned kMallJob = 89, kTootieFound = 88;  // quests
constexpr int kArcade = 13;
constexpr unsigned kBanbanCard = 50;  // friends
constexpr int kPurpleDoorC = 320;  // the station's purple platform, the door to the residential district
constexpr unsigned kRestaurantOpen = 91, kDeal = 93;  // quests
constexpr unsigned kPaid = 80;                                // quests
constexpr unsigned kSbooch = 45, kLandlord = 48, kPellow = 49;  // friends
constexpr unsigned kYellowCard = 12;                           // pickups
constexpr uint32_t kPrice = 10000;                             // the hyperdrive's, in shards
constexpr int kIndustrial = 11, kIndustrialLocation = 12, kResidentialLocation = 11;
constexpr int kFactoryFloor = 760;  // x, east of the works' start
constexpr int kShip = 336;  // the station's ship bay
constexpr int kKitchenX = 1312, kKitchenY = 1456;

namespace burger = scenes::burger_game;
namespace scorecard = systems::overlay::scorecard;

// The burger game as the player sees it: each paw goes under the item that
// falls lowest over it (the left paw's keys Jump and Shoot, the right
// paw's Left and Right; a fresh press moves a paw to a spot). Then the
// scorecard back at the kitchen door, confirmed, and the Landlord's verdict.
bool burgerShift(Player& p) {
    auto* game = static_cast<burger::BurgerGameState*>(p.symbol("_ZN6scenes11burger_game5stateE"));
    auto* card = static_cast<scorecard::State*>(p.symbol("_ZN7systems7overlay9scorecard5stateE"));
    if (!game || !card) {
        ADD_FAILURE() << "the game module shows no burger game";
        return false;
    }
    if (!p.play(reach(kKitchenX, kKitchenY, 32, 32).standing())) return false;
    // Up at the kitchen door; the Landlord's instructions, the fade.
    if (!p.until(900, [](const Seen&) -> Keys { return kUp; }, [&](const Seen&) { return game->vars != nullptr; })) {
        ADD_FAILURE() << "the kitchen door did not open the burger game; " << p.seen().text();
        return false;
    }
    Keys last = 0;
    constexpr Keys kSpot[2][2] = {{kJump, kShoot}, {kLeft, kRight}};
    const bool played = p.until(
        8000,
        [&](const Seen&) -> Keys {
            Keys want = 0;
            const burger::BurgerGameVars* v = game->vars.get();
            if (!v) return 0;
            for (int h = 0; h < 2; ++h) {
                const auto& hand = v->hands[h];
                const minigames::burgergame::burger_food::BurgerFood* lowest = nullptr;
                for (int i = 0; i < hand.itemCount; ++i) {
                    const auto& item = hand.items[i];
                    if (item.state == 1 && (!lowest || item.y > lowest->y)) lowest = &item;
                }
                if (!lowest) continue;
                const int spot = std::abs(lowest->x - hand.rightSpotX) < std::abs(lowest->x - hand.leftSpotX) ? 1 : 0;
                if (spot != hand.spot) want |= kSpot[h][spot];
            }
            want &= static_cast<Keys>(~last);  // a fresh press each time
            last = want;
            return want;
        },
        [&](const Seen&) { return game->vars == nullptr || game->vars->ended; }, false);
    if (!played) {
        ADD_FAILURE() << "the burger game did not end";
        return false;
    }
    // Back at the kitchen door: the scorecard, closed with a confirm, then the Landlord.
    bool down = false, shown = false;
    if (!p.until(
            1200,
            [&](const Seen&) -> Keys {
                shown = shown || card->popupState == scorecard::psShown;
                down = card->popupState == scorecard::psShown && !down;
                return down ? kJump : 0;
            },
            [&](const Seen& s) { return s.level == kResidential && shown && card->popupState == scorecard::psGone; },
            false)) {
        ADD_FAILURE() << "the scorecard did not close; " << p.seen().text();
        return false;
    }
    return p.play({Do::settle});
}

// Shifts until the shards pay the hyperdrive: a perfect game pays 500.
bool shiftsUpToThePrice(Player& p) {
    for (int shift = 1; shift <= 30; ++shift) {
        if (p.seen().shards >= kPrice) return true;
        if (!burgerShift(p)) {
            ADD_FAILURE() << "shift " << shift << " did not get there";
            return false;
        }
    }
    return p.seen().shards >= kPrice;
}

// clang-format off
const Leg kLegs[] = {
    // The ship's landings in the lower city all come back to the station's ship bay.
    {"the station", {{Do::carryOn}}, kStation, kAllAbilities, {}},
    {"the purple line", {reach(kPurpleDoorC, 528, 16, 16).standing(), custom("the train", train)}, kResidential,
     kAllAbilities, {}},
    {"the Landlord's deal", {talk(1264, 1456)}, kResidential, kAllAbilities,
     {questDone(kRestaurantOpen), questActive(kDeal)}},
    {"the first shift", {custom("a burger shift", burgerShift)}, kResidential, kAllAbilities,
     {questDone(kDeal), friendMade(kLandlord)}},
    // The food blogger's review of the open restaurant, by its best score.
    {"Pellow's review", {talk(1408, 1440), talk(1408, 1440)}, kResidential, kAllAbilities, {friendMade(kPellow)}},
    {"the shifts", {custom("burger shifts up to the hyperdrive's price", shiftsUpToThePrice)}, kResidential, kAllAbilities,
     {}},
    // Back up the stairwell to the station's door and the purple line back;
    // Sbooch takes the payment and gives the yellow card.
    {"the purple line back", {reach(1200, 816, 16, 16).standing(), {Do::door}}, kStation, kAllAbilities, {}},
    {"Sbooch paid", {talk(1104, 272)}, kStation, kAllAbilities,
     {questDone(kPaid), friendMade(kSbooch), holding(kYellowCard)}},
    // The districts share the station's ship point: the landing saves there,
    // and he stands at the works' own start, free to walk the factory floor.
    {"to the industrial district",
     {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kIndustrialLocation}, {Do::walk, kFactoryFloor}},
     kIndustrial, kAllAbilities, {}, {questDone(kPaid), holding(kYellowCard)}},
};
// clang-format on

// Friends of the residential district, from the return from Xenolith (the
// cherubs ask for friends): the ship's return from the upper city to the
// station, the purple line; Kitpan on the roofs; Tamsk in his flat; the mall, its remix switch
// in the music shop and Plug, who hears it; the third storey's checkpoint
// saves.
// clang-format off
const Leg kFriendLegs[] = {
    {"the upper city", {{Do::carryOn}}, kUpperCity, kAllAbilities, {}},
    {"back at the ship", {{Do::home}}, kStation, kAllAbilities, {}},
    {"the purple line", {reach(kPurpleDoorC, 528, 16, 16).standing(), custom("the train", train)}, kResidential,
     kAllAbilities, {}},
    // Up the stairwell to the roofs (Kitpan's wish: the mall's beasties)
    // and down the skylight into Tamsk's flat.
    {"Kitpan's wish", {talk(1280, 128)}, kResidential, kAllAbilities, {questActive(kMallJob)}},
    // The skylight's plank in the flat: off its edge to the floor.
    {"Tamsk", {reach(1056, 402, 16, 16).standing(), press({{kRight, 20}}), talk(1112, 448)}, kResidential,
     kAllAbilities, {friendMade(kTamsk)}},
    {"the mall", {reach(560, 1456, 16, 32).standing(), {Do::door}}, kMall, kAllAbilities, {}},
    {"the remix", {reach(528, 190, 20, 6).standing(), {Do::settle}}, kMall, kAllAbilities, {}},
    {"Plug", {talk(1232, 608)}, kMall, kAllAbilities, {friendMade(kPlug)}},
    {"the third storey's checkpoint", {reach(544, 1072, 16, 32).firing().avoidingRobots(), {Do::settle}}, kMall,
     kAllAbilities, {},
     {friendMade(kTamsk), friendMade(kPlug)}},
};
// clang-format on

// The twins' party in the arcade, from the mall's checkpoint: out of the
// mall to the arcade and Banban, who asks for his twin hiding under one of
// the party hats; the hat on the party corner's floor, under the planks, is
// searched first, then the storeys' hats, the lift carrying him up to each
// storey from the party corner, until Tootie is found.
constexpr int kLiftX = 1856, kCornerFloor = 1760;
struct Hat {
    int index;  // the hat's own (the level's)
    int x, y;
    int floorTop;  // of its storey, where the lift lets him off
};
// The storeys' floors where the lift's shaft opens to them.
constexpr int kPrizeFloor = 1440, kBallPit = 1120, kLounge = 800, kRoofBar = 480;
// The lobby's hat, at the foot of the stair, is reached going down the stair
// from the prize floor.
constexpr Hat kHats[] = {{0, 1600, 1752, kCornerFloor}, {3, 1712, 1432, kPrizeFloor}, {2, 728, 1384, kPrizeFloor},
                         {1, 112, 1880, kPrizeFloor},   {5, 1408, 1160, kBallPit},   {4, 544, 1160, kBallPit},
                         {6, 976, 744, kLounge},        {7, 760, 792, kLounge},      {8, 1552, 424, kRoofBar}};

const actors::npcs::PartyHatState* hatsOf(Player& p) {
    return static_cast<const actors::npcs::PartyHatState*>(p.symbol("_ZN6actors4npcs13partyHatStateE"));
}
bool tootieFound(Player& p) { return (p.record().questDone[kTootieFound / 8] >> kTootieFound % 8 & 1) != 0; }

// A reach on the arcade's storeys. The spin traps may catch him on the
// way and fling him up: in the air he steers towards the goal's side (else
// he comes down on the trap again), and on from where he lands.
bool reachPastTheTraps(Player& p, const Move& m, int towardsX) {
    constexpr int kHeld = 7;  // the player's mode while a trap holds him
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (p.play(m)) return true;
        if (!p.until(
                900,
                [&](const Seen& s) -> Keys {
                    if (s.mode == kHeld || s.has(Seen::bFloor)) return 0;
                    return towardsX < s.x ? kLeft : kRight;
                },
                [](const Seen& s) { return s.mode != kHeld && s.has(Seen::bFloor); }))
            return false;
    }
    return false;
}

// From the party corner to the foot of the lift's shaft, onto a car as it
// comes, and off it to the west as its floor comes level with the storey's.
bool rideTheLiftTo(Player& p, int floorTop) {
    const Seen now = p.seen();
    if (floorTop >= kCornerFloor || (now.has(Seen::bFloor) && std::abs(now.y + 14 - floorTop) <= 64)) return true;
    if (!reachPastTheTraps(p, reach(kLiftX, kCornerFloor - 16, 24, 16).standing(), kLiftX)) return false;
    // A car rises out of the foot under him: jumps from the floor, one after
    // another, until one comes down on a car, which carries him up.
    int held = 0;
    const bool up = p.until(
        3000,
        [&](const Seen& s) -> Keys {
            if (held > 0) return --held, kJump;
            if (s.has(Seen::bFloor) && s.y + 14 >= kCornerFloor - 4) held = 12;
            return 0;
        },
        [&](const Seen& s) { return s.y + 14 <= floorTop - 2; });
    if (!up) {
        ADD_FAILURE() << "no car took him up to " << floorTop << "; " << p.seen().text();
        return false;
    }
    return p.until(120, [](const Seen&) -> Keys { return kLeft; },
                   [](const Seen& s) { return s.has(Seen::bFloor) && s.x < kLiftX - 40; });
}

// The hats searched in the list's order until Tootie is found. The twin
// hides under a hat drawn at the second search from those not searched
// yet, so every round over the hats left finds him; a fall in the arcade
// shows the level again with every hat back (its searched set cleared), and
// the round starts over with the hats that stand.
bool searchTheHats(Player& p) {
    const auto* hats = hatsOf(p);
    if (!hats) {
        ADD_FAILURE() << "the party hats' state is not in the game module";
        return false;
    }
    constexpr int kDead = 2;  // the player's mode
    for (int round = 0; round < 6 && !tootieFound(p); ++round) {
        for (const Hat& h : kHats) {
            if (tootieFound(p)) break;
            if (hats->interactedHats >> h.index & 1) continue;
            // The hat searched: the storey by the lift, beside the hat, then Up at it.
            if (!rideTheLiftTo(p, h.floorTop) || !reachPastTheTraps(p, reach(h.x, h.y, 80, 32).standing(), h.x) ||
                !p.play({Do::talk}) || !p.play({Do::settle})) {
                // Killed on the way (a creature of the floor): the level shows
                // again with every hat back, and the round starts over.
                if (p.seen().mode == kDead &&
                    p.until(1200, [](const Seen&) -> Keys { return 0; }, [](const Seen& s) { return s.mode != kDead; }) &&
                    p.play({Do::settle}))
                    break;
                ADD_FAILURE() << "the hat at (" << h.x << ", " << h.y << ") was not reached";
                return false;
            }
            if (!(hats->interactedHats >> h.index & 1) && !tootieFound(p)) {
                ADD_FAILURE() << "the hat at (" << h.x << ", " << h.y << ") was not searched";
                return false;
            }
        }
    }
    return tootieFound(p);
}

// clang-format off
const Leg kPartyLegs[] = {
    {"the mall", {{Do::carryOn}}, kMall, kAllAbilities, {}},
    {"the arcade", {reach(320, 1904, 16, 32).firing().avoidingRobots(), {Do::door}, reach(1024, 816, 16, 32).firing(),
                    reach(688, 816, 16, 32).standing(), {Do::door}}, kArcade, kAllAbilities, {}},
    {"Banban", {talk(1280, 1728)}, kArcade, kAllAbilities, {questActive(kTootieFound)}},
    {"the party hats", {custom("the party hats", searchTheHats), {Do::settle}}, kArcade, kAllAbilities,
     {questDone(kTootieFound), friendMade(kBanbanCard)}},
    // The party corner is shut from the games hall by the cabinet's stage:
    // up the lift to the prize floor, down its stair to the lobby and out to
    // the block; up the stairwell to the station and the ship, whose landing
    // in the district saves (the mall's checkpoint, touched before, does not
    // save again).
    {"back to the block", {custom("up the lift", [](Player& p) { return rideTheLiftTo(p, kPrizeFloor); }),
                           reach(256, 1874, 32, 32).standing(), {Do::walk, 160}, {Do::door}}, kResidential,
     kAllAbilities, {}},
    {"to the station", {reach(1200, 816, 16, 16).standing(), {Do::door}}, kStation, kAllAbilities, {}},
    {"the landing in the district", {reach(kShip, 264, 16, 16), {Do::board}, {Do::fly, kResidentialLocation}},
     kResidential, kAllAbilities, {}, {questDone(kTootieFound), friendMade(kBanbanCard)}},
};
// clang-format on

}  // namespace

const Chapter kResidentialShifts{"residential_shifts", "echelon_trains", kLegs};
const Chapter kResidentialFriends{"residential_friends", "xenolith", kFriendLegs};
const Chapter kResidentialParty{"residential_party", "residential_friends", kPartyLegs};

}  // namespace chain
