// The mall's friends, from the landing in the residential district (he goes
// on at the station): the purple line and the mall; NuYu on the third
// storey, overclocked with Wilbo's power gem until it blows up and blasts
// away the rocks that shut Perchi's shoe shop; Perchi in the shop; the
// ground floor's checkpoint saves.
#include <gtest/gtest.h>

#include "systems/overlay/palettepicker.h"
#include "tests/scripts/chain/chapters.h"

namespace chain {

namespace {

namespace picker = systems::overlay::palettepicker;

constexpr int kStation = 15, kResidential = 12, kMall = 14;
constexpr int kPurpleDoorC = 320;  // the station's purple platform, the door to the residential district
constexpr unsigned kNuyu = 55, kPerchi = 56;  // friends
constexpr unsigned kNuyuPowered = 77;         // quests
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

}  // namespace

const Chapter kMallFriends{"mall_friends", "residential_party", kLegs};

}  // namespace chain
