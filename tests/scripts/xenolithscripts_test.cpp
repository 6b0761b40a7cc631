// Xenolith's way down in the booted game: the warp's arrival (once, saved
// only when the file is elsewhere, a softer white without flashing) and the
// return's arrival in Echelon; the glimpse, the darkness and the lightning
// strike by the stage; the level procedures for the xenos; the chase's
// start (the blocks by the acid back, the nearest xeno the chaser); the
// rock food's two remarks.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "actors/creatures/xeno.h"
#include "actors/shard/shard.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "pickups.h"
#include "savedata.h"
#include "scriptstarters.h"
#include "scripts/steps.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/world.h"
#include "xenolith_fixture.h"

namespace {

using test::Xenolith;
namespace steps = scripts::steps;
namespace xeno = actors::xeno;
namespace vis = systems::visuals::vis_xenolith;
using systems::actors::Actor;
using systems::actors::ActorRef;
using Ids = std::vector<int32_t>;

// The return cases enter here, at level point 234, yet expect the save point 233 afterwards, so
// the two numbers are not interchangeable.
constexpr int32_t kUpperCityHouse = 234;
// Bit 15 is the switch group that the gap test below turns on with setSwitch(15, true).
constexpr uint32_t kDarkness = 1u << 15;

bool darkSwitch() { return (systems::world::state.switchNext & kDarkness) != 0; }

// ---------------------------------------------------------------- the arrivals

TEST_F(Xenolith, TheWarpsArrivalPlaysOnceAndSavesOnlyWhenTheFileIsElsewhere) {
    namespace fader = drune::systems::fader;
    // The softer white differs from white only in bit 2, so its lowest five bits hold 27 instead
    // of 31.
    constexpr uint16_t kWhite = 0x7FFF, kSoftWhite = 0x7FFB;
    struct Case {
        const char* name;
        const char* starter;
        int32_t at;
        uint8_t stage;
        uint16_t savePoint;
        bool flashing;
        uint8_t stageAfter;  // unchanged: the script did nothing
        uint16_t savePointAfter;
        std::set<uint16_t> whites;
        bool film;
    };
    // The second row joins two conditions: flashing off gives the softer white, and a file already
    // at 523 must not be written again. Rows with no whites are those where the stage makes the
    // script do nothing.
    const Case cases[] = {
        {"the first visit", "runXenolithFirstVisit", kArrivalSave, 0, 100, true, 1, 523, {kWhite}, true},
        {"the file already there, flashing off", "runXenolithFirstVisit", kArrivalSave, 0, 523, false, 1, 523,
         {kSoftWhite}, true},
        {"a second pass", "runXenolithFirstVisit", kArrivalSave, 1, 100, true, 1, 100, {}, false},
        {"back in Echelon", "runEchelonUpperFromXenolith", kUpperCityHouse, 4, 523, true, 5, 233, {kWhite}, false},
        {"Echelon before the warp", "runEchelonUpperFromXenolith", kUpperCityHouse, 3, 523, true, 3, 523, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(c.at, c.stage);
        // These are set after the level is entered, so that nothing entering leaves in them can
        // reach the script.
        savedata::sav.savePoint = c.savePoint;
        savedata::opts.flashing = c.flashing;
        const uint8_t saves = savedata::sav.saveCounter;
        std::set<uint16_t> whites;
        bool film = false;
        const Ids lines = run(c.starter, [&] {
            // A colour counts only while the fade is above zero, so one merely left behind in
            // fadeColor is not taken for a flash. Fades to other colours are ignored, and the set
            // folds the many frames of one fade into one entry.
            if (fader::fadeValue > 0 && (fader::fadeColor == kWhite || fader::fadeColor == kSoftWhite))
                whites.insert(fader::fadeColor);
            // The flag latches: a single frame in the subscene is enough, and it stays set after
            // the film has ended.
            film |= drune::scenes::status == drune::scenes::ssSubscene;
        });
        EXPECT_EQ(lines, Ids{});
        EXPECT_EQ(stage(), c.stageAfter);
        EXPECT_EQ(savedata::sav.savePoint, c.savePointAfter);
        // The counter must move exactly when the save point does: 100 to 523 counts as a save, 523
        // to 523 does not. Testing for a difference instead of an increase also holds when the
        // byte wraps from 255 to 0.
        EXPECT_EQ(savedata::sav.saveCounter != saves, c.savePoint != c.savePointAfter);
        EXPECT_EQ(whites, c.whites);
        EXPECT_EQ(film, c.film);
        EXPECT_FALSE(systems::player::state.flags & systems::player::pfHidden);
        EXPECT_EQ(storefront(), c.film ? std::vector<std::string>{"ACH_VISIT_XENOLITH"} : std::vector<std::string>{});
        // Emptied so that the check after the second start sees only what that start adds.
        host.storefront.clear();
        // Once only.
        start(c.starter);
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(storefront(), std::vector<std::string>{});
    }
    // The option outlives the loop, so it is put back on whatever the last row chose; reordering
    // the rows then leaves nothing behind.
    savedata::opts.flashing = true;
}

// ---------------------------------------------------------------- the way down

TEST_F(Xenolith, TheGlimpseDarknessAndLightningGoByTheStage) {
    struct Case {
        uint8_t stage;
        uint8_t afterGlimpse;
        bool glimpsed;  // a xeno made, running to its target
        bool darkens;   // the darkness switch group turned on
        uint8_t afterStrike;
        bool strikes;   // two xenos shown by the strike
    };
    // Stage 2 tells the scripts apart: the glimpse is over by then, but the darkness and the
    // strike still act. From stage 3 on none of them changes the stage.
    const Case cases[] = {
        {0, 2, true, true, 3, true},      // the arrival skipped
        {1, 2, true, true, 3, true},
        {2, 2, false, true, 3, true},
        {3, 3, false, false, 3, false},
        {5, 5, false, false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.stage});
        enterAt(kArenaLeft, c.stage);
        // The level's own xenos go first, so the counts below cover only those the scripts make.
        removeXenos();
        run("runXenolithFirstGlimpse");
        EXPECT_EQ(stage(), c.afterGlimpse);
        const std::vector<Actor*> glimpsed = xenos();
        ASSERT_EQ(glimpsed.size(), c.glimpsed ? 1u : 0u);
        if (c.glimpsed) {
            const xeno::View v = xeno::viewOf(glimpsed[0]);
            EXPECT_TRUE(v.flags & xeno::xfDespawnAtTarget);
            // Positions carry eight fraction bits, so the target is pixel (784, 800) times 256.
            EXPECT_EQ(v.target, (drune::types::Vec2f{784 * 256, 800 * 256}));
            EXPECT_TRUE(glimpsed[0]->flags & systems::actors::afNeverDespawn);
            removeXenos();
        }
        // The glimpse may have raised the stage, in row 0 from 0 to 2. Without this reset the
        // darkness and the strike would be tested at the wrong stage.
        savedata::sav.xenolithStage = c.stage;
        run("runXenolithGoDark");
        // The sky darkens in each row, even at stages 3 and 5 where the switch group stays off.
        EXPECT_EQ(vis::state.xenolithSkyState, vis::xsDark);
        EXPECT_EQ(darkSwitch(), c.darkens);

        run("runXenolithLightningStrike");
        EXPECT_EQ(stage(), c.strikes ? c.afterStrike : c.stage);
        EXPECT_EQ(xenos().size(), c.strikes ? 2u : 0u);
        if (!c.strikes) {
            // The sky was dark just before, so a strike that is refused must itself have put the
            // regular sky back.
            EXPECT_EQ(vis::state.xenolithSkyState, vis::xsRegular);
        }
    }
}

// After the strike each xeno chases only if nothing else moved it on.
TEST_F(Xenolith, TheStrikesXenosGiveChaseOnlyIfStillStanding) {
    for (const bool rightMovedOn : {false, true}) {
        SCOPED_TRACE(rightMovedOn);
        enterAt(kArenaLeft, 2);
        removeXenos();
        ActorRef left, right;
        bool moved = false;
        // 0xFF stands for "not sampled yet"; if the left xeno never chases, it stays and fails the
        // comparison at the end.
        uint8_t rightWhenLeftChases = 0xFF;
        run("runXenolithLightningStrike", [&] {
            for (Actor* a : xenos()) {
                // Pixel 696 divides the pair. Each reference is taken once and then kept, so a
                // xeno that later runs across the line does not change sides.
                if (!left && steps::centreOf(a).x < 696) left = ActorRef(a);
                if (!right && steps::centreOf(a).x > 696) right = ActorRef(a);
            }
            Actor* l = left.get();
            Actor* r = right.get();
            // The right xeno is moved on once, and only while it is standing, which imitates
            // something else waking it before the script sends it off.
            if (rightMovedOn && !moved && r && xeno::viewOf(r).pattern == xeno::xpStand) {
                xeno::setPattern(r, xeno::xpPatrol);
                moved = true;
            }
            // The right one's pattern is sampled on the first frame the left one chases. With
            // nothing interfering both must be chasing by that frame; a patrolling one must have
            // been left alone.
            if (l && r && rightWhenLeftChases == 0xFF && xeno::viewOf(l).pattern == xeno::xpChase)
                rightWhenLeftChases = xeno::viewOf(r).pattern;
        });
        ASSERT_TRUE(left.get() && right.get());
        EXPECT_EQ(xeno::viewOf(left.get()).pattern, xeno::xpChase);
        EXPECT_EQ(rightWhenLeftChases, rightMovedOn ? xeno::xpPatrol : xeno::xpChase);
        EXPECT_EQ(stage(), 3);
    }
}

TEST_F(Xenolith, TheScriptsXenosGoAndTheLightComesBackAtTheGap) {
    enterAt(kHallWest, 3);
    const size_t fromTheLevel = xenos().size();
    // With no xenos from the level, a script that removed all of them would pass unnoticed.
    ASSERT_GT(fromTheLevel, 0u);
    // Made directly and not by a spawner, this xeno has no backRef, which is what the script goes
    // by.
    systems::actors::createImpl(&xeno::XenoImpl, {1300 * 256, 1400 * 256}, 0);
    systems::world::setSwitch(15, true);
    starters::findStarter("rundespawnSpawnerlessXenos")();
    EXPECT_FALSE(scriptRunning());
    frames(1);
    EXPECT_EQ(xenos().size(), fromTheLevel);
    for (Actor* a : xenos()) EXPECT_NE(a->backRef, nullptr);
    EXPECT_FALSE(darkSwitch());

    // Cleared first, so the 1 below can only come from the starter.
    xeno::state.xenoIgnoreZooWalls = 0;
    starters::findStarter("runmakeXenoIgnoreZooWalls")();
    EXPECT_EQ(xeno::state.xenoIgnoreZooWalls, 1);
}

// The chase's start: the blocks by the acid come back on every pass, and
// the nearest xeno turns to chase; with none it lets go of the hero.
TEST_F(Xenolith, TheChaseRestoresTheBlocksAndSetsTheNearestXenoOnTheHero) {
    namespace sp = systems::spawners;
    namespace shard = actors::shard;
    namespace cw = drune::systems::circularwindow;
    const auto blocks = [] {
        std::vector<int64_t> out;
        for (int64_t i = 0; i < sp::spawnerCount(); ++i) {
            const systems::levels::SpawnInfo* info = sp::state.spawners[i].spawnInfo;
            // Bits 2 to 9 of the parameter must be 5 and the lowest two are ignored, so for kind
            // 32 the values 20 to 23 all match.
            if (info && info->kind == 32 && (info->spawnParam >> 2 & 0xFF) == 5) out.push_back(shard::getShardIndex(info));
        }
        return out;
    };
    for (const int nearOnes : {2, 0}) {
        SCOPED_TRACE(nearOnes);
        enterAt(kHallWest, 3);
        removeXenos();
        const std::vector<int64_t> restored = blocks();
        // The exact count also keeps the loops over this list from passing on an empty one.
        ASSERT_EQ(restored.size(), 7u);
        // Marked as collected, so the script has something to restore on each pass.
        for (int64_t i : restored) shard::setShardIndexCollected(i);
        ActorRef nearer, farther;
        if (nearOnes) {
            const drune::types::Vec2i p = steps::playerCentre();
            // Both stand 40 pixels above the hero's centre, so only the horizontal distance, 200
            // against 120, decides which is nearer.
            farther = ActorRef(systems::actors::createImpl(&xeno::XenoImpl, {(p.x + 200) * 256, (p.y - 40) * 256}, 0));
            nearer = ActorRef(systems::actors::createImpl(&xeno::XenoImpl, {(p.x + 120) * 256, (p.y - 40) * 256}, 0));
            ASSERT_TRUE(nearer.get() && farther.get());
        }
        xeno::state.xenoIgnoreZooWalls = 1;
        run("runXenolithLookAtChaser");
        for (int64_t i : restored) EXPECT_FALSE(shard::isShardIndexCollected(i)) << i;
        EXPECT_EQ(xeno::state.xenoIgnoreZooWalls, 0);
        EXPECT_EQ(static_cast<int>(drune::audio::getCurrentMusic()), 79);
        if (nearOnes) {
            ASSERT_TRUE(nearer.get());
            EXPECT_EQ(xeno::viewOf(nearer.get()).pattern, xeno::xpAcidChase);
            EXPECT_TRUE(nearer.get()->flags & systems::actors::afNeverDespawn);
            // The farther xeno may be gone by the end; it is checked only if it still exists.
            if (Actor* f = farther.get()) {
                EXPECT_NE(xeno::viewOf(f).pattern, xeno::xpAcidChase);
            }
            ASSERT_NE(cw::circularWindowSys, nullptr);
            EXPECT_EQ(cw::circularWindowSys->followed, &systems::player::state.playerScreenPos);
        } else {
            ASSERT_NE(cw::circularWindowSys, nullptr);
            EXPECT_EQ(cw::circularWindowSys->mode, cw::cwClosing);
        }
    }
    run("runXenolithMusicNormal");
    EXPECT_EQ(static_cast<int>(drune::audio::getCurrentMusic()), 78);
}

TEST_F(Xenolith, TheRockFoodPuzzlesTheHeroUntilPetriasHasAskedForFood) {
    for (const bool asked : {false, true}) {
        SCOPED_TRACE(asked);
        enterAt(kBesidePetrias, 3, [&] {
            if (asked) savedata::setBit(savedata::sav.questActive, 86);
        });
        // Collecting it starts the remark; so does its starter.
        said.clear();
        // Each pass takes one way in, the starter or the real pickup, and both must end with quest
        // 86 done and 87 open.
        if (asked)
            start("runGotRockfood");
        else
            pickups::collect(113);
        confirmLines();
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(ids(), (Ids{asked ? 2634 : 2633}));
        EXPECT_EQ(avatars(), std::vector<uint8_t>{1});
        EXPECT_TRUE(questDone(86));
        EXPECT_TRUE(questActive(87));
    }
}

}  // namespace
