// Petrias in the booted game: the talk by the stage, his friendship, the
// lamp and the food (a stranger's first lines once per run, the no-evidence
// line, the befriending with or without the food found, the reminder), and
// the warp home that ends in the upper city with Xenolith on the map.
#include <gtest/gtest.h>

#include <vector>

#include "actors/captureeffect.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/xenolithscripts.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "xenolith_fixture.h"

namespace {

using test::Xenolith;
namespace steps = scripts::steps;
using Ids = std::vector<int32_t>;
using systems::actors::Actor;

constexpr int32_t kUpperCity = 17;
constexpr uint32_t kXenolithLocation = 1u << 15;

class Petrias : public Xenolith {
protected:
    struct Story {
        uint8_t stage = 3;
        bool isFriend = false, food = false, foodFound = false, lamp = false, spokenTo = false;
    };
    void meet(const Story& s) {
        enterAt(kBesidePetrias, s.stage, [&] {
            if (s.isFriend) savedata::setBit(savedata::sav.friendBits, 59);
            if (s.food) savedata::setBit(savedata::sav.pickupHave, 113);
            if (s.foodFound) setQuestDone({86});
        });
        scripts::xenolithscripts::state.alreadySpokenToPetrias = s.spokenTo;
        if (s.lamp) lightTheLamp();
    }
    static void lightTheLamp() {
        systems::world::setSwitch(9, true);
        systems::world::state.switchCurr |= 1u << 9;
    }
    // After the warp: the arrival in the upper city has played.
    void expectHome() {
        ASSERT_GE(framesUntil([] { return systems::world::state.currentLevelId == kUpperCity; }, 900), 0);
        settle();
        settleScripts();
        EXPECT_EQ(systems::world::state.currentLevelId, kUpperCity);
        EXPECT_EQ(stage(), 5);
        EXPECT_EQ(savedata::sav.savePoint, 233);
        EXPECT_TRUE(savedata::sav.knownLocations & kXenolithLocation);
        EXPECT_TRUE(savedata::sav.unlockedLocations & kXenolithLocation);
        EXPECT_TRUE(steps::hasPickup(113));
        EXPECT_TRUE(steps::pickupUsed(113));
        EXPECT_TRUE(questDone(87));
        EXPECT_FALSE(systems::player::state.flags & systems::player::pfHidden);
        EXPECT_EQ(inputLock(), 0);
    }
};

const Ids kFirstLines{2616, 2617, 2618, 2619};
const Ids kBefriending{2624, 2625, 2626, 2621};
const Ids kWarp{2630, 2631, 2632};

TEST_F(Petrias, HisTalkFollowsTheStageTheLampAndTheFood) {
    struct Case {
        const char* name;
        Story story;
        Ids lines;
        bool warps;
    };
    const Case cases[] = {
        {"back in Echelon", {.stage = 5, .isFriend = true, .food = true}, {2622, 2623}, false},
        {"a stranger, the lamp dark", {}, join({kFirstLines, {2620}}), false},
        {"a stranger spoken to before", {.spokenTo = true}, {2620}, false},
        {"a friend without food", {.isFriend = true}, {2621}, false},
        {"the lamp lit", {.lamp = true}, join({kFirstLines, kBefriending, {2628, 2629}}), false},
        {"the lamp lit, the food found and carried", {.food = true, .foodFound = true, .lamp = true},
         join({kFirstLines, kBefriending, {2627}, kWarp}), true},
        {"a friend with food", {.isFriend = true, .food = true}, kWarp, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meet(c.story);
        const Ids lines = run("runTalkToPetrias");
        EXPECT_EQ(lines, c.lines);
        for (const Line& l : said) {
            const bool his = l.text != 2617 && l.text != 2619 && l.text != 2627 && l.text != 2628;
            EXPECT_EQ(l.avatar, his ? 77 : l.text == 2617 ? 2 : l.text == 2619 ? 4 : 1) << l;
        }
        if (c.story.lamp) {
            EXPECT_TRUE(friendMade(59));
        }
        EXPECT_EQ(questActive(86), c.story.lamp && !c.story.foodFound);
        if (c.warps)
            expectHome();
        else
            EXPECT_EQ(stage(), c.story.stage);
    }
}

TEST_F(Petrias, AStrangerHearsTheFirstLinesOncePerRun) {
    meet({});
    EXPECT_EQ(run("runTalkToPetrias"), join({kFirstLines, {2620}}));
    EXPECT_EQ(run("runTalkToPetrias"), Ids{2620});
    scripts::xenolithscripts::moduleInit();  // a soft reset
    EXPECT_EQ(run("runTalkToPetrias"), join({kFirstLines, {2620}}));
}

// His warp takes the hero away as the return to the ship does: the hero's
// own picture as a white silhouette where he stood, and the hero hidden.
TEST_F(Petrias, TheWarpTakesTheHeroAwayAsHisSilhouette) {
    namespace fx = actors::captureeffect;
    meet({.isFriend = true, .food = true});
    int silhouettes = 0;
    uint16_t picture = 0;
    run("runTalkToPetrias", [&] {
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl != &fx::CaptureEffectImpl || silhouettes) continue;
            ++silhouettes;
            picture = systems::actors::dataOf<fx::CaptureEffect>(a).graphic;
            EXPECT_TRUE(systems::player::state.flags & systems::player::pfHidden);
        }
    });
    EXPECT_EQ(silhouettes, 1);
    EXPECT_EQ(picture, korri::graphics::gfxCaptureHero);
    expectHome();
}

// The food he is handed is booked as his even when it was not in the bag
// by the time the warp began.
TEST_F(Petrias, TheWarpBooksTheFoodEvenWhenItIsNoLongerCarried) {
    meet({.food = true, .foodFound = true, .lamp = true, .spokenTo = true});
    bool dropped = false;
    run("runTalkToPetrias", [&] {
        if (!dropped && !said.empty() && said.back().text == 2627) {
            savedata::sav.pickupHave[113 / 8] = static_cast<uint8_t>(savedata::sav.pickupHave[113 / 8] & ~(1u << 113 % 8));
            dropped = true;
        }
    });
    EXPECT_TRUE(dropped);
    expectHome();
}

}  // namespace
