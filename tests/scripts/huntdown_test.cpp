// The huntdown arena in the booted game: the ride up with the first or the
// repeat taunts (the second ride twice as fast), a start while the fight
// runs, the pause when the first member falls with the pair left standing
// lined up beside the hero, the surrender with its row, card and ride out of
// the shaft into the upper city, the hero's death during the pause or the
// surrender, an arena without its lift or gang, and the floor cleared a
// frame for every sixteen rows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "actors/huntdowngang/gang.h"
#include "actors/liftplatform.h"
#include "drune/systems/camera.h"
#include "scripts/echelonindustrialscripts.h"
#include "scripts/steps.h"
#include "rewards.h"
#include "story_test.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "systems/visuals/vis_elevator.h"
#include "systems/world.h"

namespace {

namespace hg = actors::huntdowngang;
namespace lift = actors::liftplatform;
namespace cam = drune::systems::camera;
namespace cs = systems::cutscene;
namespace player = systems::player;
namespace world = systems::world;
using systems::actors::Actor;
using test::StoryTest;

constexpr int32_t kArenaSavePoint = 258, kElevatorDoor = 237;
constexpr int kUpperCity = 17;
constexpr uint32_t kGangMet = 1u << 6, kGangBeaten = 1u << 7;
constexpr uint8_t kMowMan = 71, kAnnaConda = 72, kRarevu = 73;
constexpr int32_t kLiftStart = 4032, kArenaTop = 3840;  // the lift's top, pixels

Actor* theLift() { return scripts::steps::firstOfKind(&lift::LiftPlatformImpl); }
// Anna Conda, Rarevu and Mow Man.
std::array<Actor*, 3> gang() {
    return {scripts::steps::firstOfKind(&hg::VuviRevurImpl), scripts::steps::firstOfKind(&hg::RarevuImpl),
            scripts::steps::firstOfKind(&hg::RivezeImpl)};
}
int32_t leftX(const Actor* a) { return a->body.x >> 8; }
int32_t bottom(const Actor* a) { return (a->body.y >> 8) + a->body.h; }
bool waitingForALine() {
    return (cs::bools & cs::cbWaitingForAdvance) != 0 && !systems::overlay::dialogue::state.isRevealing;
}

class Huntdown : public StoryTest {
protected:
    // The arena at its save point, the gang met before or not, the hero
    // unable to be hurt and standing on the lift left of its trigger.
    void inTheArena(bool met) {
        enterLevelPoint(kArenaSavePoint, [met] {
            savedata::sav.savePoint = kElevatorDoor;
            if (met) savedata::sav.echelonFlags |= kGangMet;
        });
        world::state.godMode = true;
        scripts::steps::placePlayer(420, kLiftStart);
        frame();
        said.clear();
    }
    // The ride and the repeat taunts, through to the fight.
    void fighting(int32_t heroX = 420) {
        inTheArena(true);
        run("runHuntdownStart");
        ASSERT_TRUE(hg::huntdownFightStarted());
        scripts::steps::placePlayer(heroX, theLift()->body.y >> 8);
        frame();
        said.clear();
    }
    // Members fall (teleported away with no health left), the coordinator
    // starts its script at the next stop.
    void fell(std::initializer_list<int> members) {
        for (int i : members) {
            Actor* m = gang()[i];
            hg::setHealth(m, 0);
            hg::teleportOut(m);
        }
        ASSERT_GE(framesUntil([] { return scriptRunning(); }, 1500), 0) << "the coordinator's script";
    }
    void TearDown() override {
        world::state.godMode = false;
        StoryTest::TearDown();
    }
};

// The first ride: the save, the lift at its own speed, the gang's arrival
// on the lift and eight taunts; a ride after that: twice as fast and three.
TEST_F(Huntdown, TheSecondRideIsTwiceAsFastWithTheThreeRepeatTaunts) {
    struct Case {
        bool met;
        Ids ids;
        std::vector<uint8_t> speakers;
        int32_t rideSpeed;
    };
    const Case cases[] = {
        {false, range(2454, 2461),
         {kAnnaConda, kRarevu, kMowMan, kRarevu, kAnnaConda, kMowMan, kRarevu, kAnnaConda}, 256},
        {true, range(2462, 2464), {kAnnaConda, kMowMan, kRarevu}, 512},
    };
    int rideFrames[2] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.met ? "repeat" : "first");
        inTheArena(c.met);
        start("runHuntdownStart");
        EXPECT_EQ(savedata::sav.savePoint, static_cast<uint32_t>(kArenaSavePoint));
        EXPECT_GT(inputLock(), 0);
        Actor* l = theLift();
        ASSERT_NE(l, nullptr);
        int32_t fastest = 0;
        rideFrames[c.met] = framesUntil([&] {
            fastest = std::max(fastest, lift::runOf(l).maxSpeed);
            return !lift::isMoving(l);
        });
        EXPECT_EQ(fastest, c.rideSpeed);
        EXPECT_EQ(l->body.y >> 8, kArenaTop);
        ASSERT_GE(framesUntil(waitingForALine, 400), 0);
        EXPECT_EQ(lift::runOf(l).maxSpeed, 256) << "back to its own speed";
        const std::array<Actor*, 3> g = gang();
        const int32_t arrivals[3] = {528, 560, 594};
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(g[i], nullptr);
            EXPECT_EQ(leftX(g[i]), arrivals[i]);
            EXPECT_EQ(bottom(g[i]), kArenaTop);
            EXPECT_EQ(hg::view(g[i]).state, hg::gsPuppet);
        }
        EXPECT_EQ(hg::state.fight.vuviRevur.get(), g[0]) << "handed to the coordinator";
        confirmLines();
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(avatars(), c.speakers);
        EXPECT_TRUE(savedata::sav.echelonFlags & kGangMet);
        EXPECT_TRUE(hg::huntdownFightStarted());
        EXPECT_TRUE(hg::state.fight.playerClamping);
        EXPECT_EQ(cam::customMix, (drune::types::Vec2i{128, 64}));
        EXPECT_EQ(player::state.returnToShipMode, 4);
    }
    EXPECT_LT(rideFrames[1], rideFrames[0] - 60) << rideFrames[0] << " " << rideFrames[1];
}

// Stepping on the trigger again while the fight runs saves there, nothing else.
TEST_F(Huntdown, AStartWhileTheFightRunsOnlySaves) {
    fighting();
    savedata::sav.savePoint = kElevatorDoor;
    start("runHuntdownStart");
    EXPECT_FALSE(scriptRunning());
    EXPECT_EQ(inputLock(), 0);
    EXPECT_EQ(savedata::sav.savePoint, static_cast<uint32_t>(kArenaSavePoint));
    EXPECT_TRUE(said.empty());
}

// The first to fall: the fight pauses, the two left line up 80 and 120 px
// from the hero on the side he faces and banter by their pair, then the
// fight goes on.
TEST_F(Huntdown, ThePairLeftLinesUpBesideTheHeroAndBanters) {
    struct Case {
        int fallen;
        int32_t heroX;
        Ids ids;
        std::vector<uint8_t> speakers;
    };
    const Case cases[] = {
        {2, 420, range(2465, 2467), {kRarevu, kAnnaConda, kRarevu}},
        {1, 420, range(2468, 2470), {kMowMan, kAnnaConda, kMowMan}},
        {0, 600, range(2471, 2473), {kRarevu, kMowMan, kRarevu}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fallen);
        fighting(c.heroX);
        fell({c.fallen});
        ASSERT_GE(framesUntil(waitingForALine, 300), 0);
        EXPECT_FALSE(hg::huntdownFightStarted()) << "paused";
        const int32_t p = scripts::steps::playerCentre().x;
        const int32_t s = p >= 512 ? -1 : 1;
        EXPECT_EQ(s, c.heroX >= 512 ? -1 : 1);
        EXPECT_EQ(player::state.hflip, s < 0);
        int32_t expected = p + 80 * s;
        for (int i = 0; i < 3; ++i) {
            Actor* m = gang()[i];
            if (i == c.fallen) {
                EXPECT_TRUE(hg::view(m).hidden);
                continue;
            }
            EXPECT_EQ(leftX(m), expected) << i;
            EXPECT_FALSE(hg::view(m).hidden) << i;
            EXPECT_EQ(hg::view(m).flipped, s < 0) << i;
            expected += 40 * s;
        }
        confirmLines();
        EXPECT_EQ(ids(), c.ids);
        EXPECT_EQ(avatars(), c.speakers);
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        EXPECT_TRUE(hg::huntdownFightStarted()) << "resumed";
        for (Actor* m : gang()) EXPECT_TRUE(hg::view(m).hidden);
    }
}

// The last one down with the hero at x 600: he faces left, the gang stands
// at 540, 500 and 460, the camera glides to 520; the lines, the card and the
// achievement, the arena's floor emptied, the lift racing out of the shaft
// and the upper city.
TEST_F(Huntdown, TheGangSurrendersInARowAndTheLiftLeavesForTheUpperCity) {
    fighting(600);
    fell({0, 1, 2});
    ASSERT_GE(framesUntil(waitingForALine, 400), 0);
    EXPECT_EQ(scripts::steps::playerCentre().x, 600);
    EXPECT_TRUE(player::state.hflip);
    const int32_t liftTop = theLift()->body.y >> 8;
    EXPECT_EQ(cam::secondaryFocus, (drune::types::Vec2f{520 * 256, (liftTop - 29) * 256}));
    const int32_t row[3] = {540, 500, 460};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(leftX(gang()[i]), row[i]) << i;
        EXPECT_TRUE(hg::view(gang()[i]).flipped) << i;
    }
    EXPECT_TRUE(savedata::sav.echelonFlags & kGangBeaten);
    EXPECT_FALSE(friendMade(58));
    confirmLines();
    EXPECT_EQ(ids(), range(2474, 2479));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{kRarevu, kAnnaConda, kAnnaConda, kMowMan, kRarevu, kAnnaConda}));
    EXPECT_EQ(test::rewardsOf(storefront()), (std::vector<std::string>{"ACH_BOSS_HUNTDOWN", "STA_FRIENDS=1"}));
    EXPECT_TRUE(friendMade(58));
    EXPECT_EQ(inputLock(), 0);
    for (int64_t y : {0, 100, 255})
        for (int64_t x : {22, 31, 41}) EXPECT_EQ(world::cellAt(x, y), 0) << x << "," << y;
    EXPECT_EQ(lift::runOf(theLift()).maxSpeed, 740);
    EXPECT_EQ(systems::visuals::vis_elevator::elevatorPhase, 1);
    EXPECT_GE(framesUntil([] { return world::state.currentLevelId == kUpperCity; }, 60), 0);
    settle();
}

// The hero dies while the gang teleports out for the pause or while the
// camera lets go at the end: the script gives the input back at once and
// leaves the rest to the respawn.
TEST_F(Huntdown, TheHerosDeathEndsThePauseOrTheSurrenderAtOnce) {
    struct Case {
        std::initializer_list<int> fallen;
        const char* which;
    };
    for (const Case& c : {Case{{2}, "middle"}, Case{{0, 1, 2}, "end"}}) {
        SCOPED_TRACE(c.which);
        fighting();
        fell(c.fallen);
        frame();
        world::state.godMode = false;
        player::die(player::dkPlain, nullptr);
        EXPECT_GE(framesUntil([] { return !scriptRunning(); }, 45), 0);
        EXPECT_EQ(inputLock(), 0);
        EXPECT_TRUE(said.empty());
        EXPECT_FALSE(savedata::sav.echelonFlags & kGangBeaten);
    }
}

// Away from the arena: the start and the pause end at once with the input
// back and a line in the log; the surrender still tells, gives the card and
// goes on to the upper city.
TEST_F(Huntdown, AwayFromTheArenaTheScriptsEndCleanlyAndTheSurrenderStillRewards) {
    struct Case {
        const char* starter;
        const char* logged;
    };
    for (const Case& c : {Case{"runHuntdownStart", "HuntdownStart: the arena has no lift"},
                          Case{"runHuntdownMiddle", "HuntdownMiddle: the arena has no lift"}}) {
        SCOPED_TRACE(c.starter);
        enterLevel(kUpperCity);
        host.clearLog();
        EXPECT_TRUE(run(c.starter).empty());
        EXPECT_TRUE(host.loggedContaining(c.logged));
        EXPECT_EQ(player::state.returnToShipMode, 0) << "nothing changed";
    }
    enterLevel(kUpperCity);
    EXPECT_EQ(run("runHuntdownEnd"), range(2474, 2479));
    EXPECT_TRUE(host.loggedContaining("HuntdownEnd: the arena has no lift"));
    EXPECT_TRUE(friendMade(58));
    EXPECT_TRUE(savedata::sav.echelonFlags & kGangBeaten);
    EXPECT_EQ(test::rewardsOf(storefront()), (std::vector<std::string>{"ACH_BOSS_HUNTDOWN", "STA_FRIENDS=1"}));
}

// The floor cleared over a world 64 cells high: columns 22 to 41 emptied in
// every row, the columns beside them kept, one frame for each sixteen rows.
TEST_F(Huntdown, ClearingTheArenaTakesAFrameForEverySixteenRows) {
    enterLevel(kUpperCity);
    ASSERT_EQ(world::state.height, 64);
    for (int64_t y = 0; y < 64; ++y)
        for (int64_t x = 21; x <= 42; ++x) world::cellRef(x, y) = 1;
    cs::startScript([](drune::lib::lcoro::Coro&) { scripts::echelonindustrialscripts::detail::makeArenaSafe(); });
    EXPECT_EQ(world::cellAt(22, 15), 0);
    EXPECT_EQ(world::cellAt(22, 16), 1) << "the first yield after row 15";
    EXPECT_EQ(framesUntil([] { return !scriptRunning(); }, 10), 4);
    for (int64_t y = 0; y < 64; ++y) {
        EXPECT_EQ(world::cellAt(21, y), 1);
        EXPECT_EQ(world::cellAt(42, y), 1);
        for (int64_t x = 22; x <= 41; ++x) ASSERT_EQ(world::cellAt(x, y), 0) << x << "," << y;
    }
}

}  // namespace
