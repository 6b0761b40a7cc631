// The mall's extermination in the booted game: Kitpan's wish and thanks by
// the story state, Bug Hero's first talk, progress, the last beastie he
// finishes himself, the pay and the pose again, the Arabic forms of the
// count, the recall to him when the mall is cleared, and the stock rooms,
// left by their hatches.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "scripts/echelonresidentialscripts.h"
#include "scripts/steps.h"
#include "story_test.h"
#include "gameinput.h"
#include "systems/mallcounting.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace er = scripts::echelonresidentialscripts;
namespace mall = systems::mallcounting;
using test::StoryTest;

constexpr int32_t kBesideKitpan = 163, kBugHerosStage = 177, kRecallPoint = 173;
constexpr int kMall = 14;

class Mall : public StoryTest {
protected:
    // The mall entered at Bug Hero's stage with `left` beasties left (the
    // count told so; the beasties themselves roam on, and cannot hurt the
    // hero while the tests talk); none left: every one gone.
    void atTheStage(int64_t left, const std::function<void()>& prepare = {}) {
        enterLevelPoint(kBugHerosStage, prepare);
        ASSERT_TRUE(mall::mallCountingSys);
        systems::world::state.godMode = true;
        if (left == 0)
            mall::mallcounting_quickfinish();
        else
            mall::mallCountingSys->killed = mall::mallCountingSys->total - left;
    }
    void TearDown() override {
        systems::world::state.godMode = false;
        StoryTest::TearDown();
    }
};

TEST_F(Mall, KitpanWishesThenThanksByTheStoryState) {
    struct Case {
        bool cleared, spokenBefore, friendAlready;
        Ids ids;
        bool card;
    };
    const Case cases[] = {
        {false, false, false, range(2401, 2404), false},
        {false, true, false, {2401, 2403}, false},
        {true, false, false, {2405, 2406, 2401, 2408}, true},
        {true, true, false, range(2405, 2408), true},
        {true, true, true, {2408}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cleared << c.spokenBefore << c.friendAlready);
        enterLevelPoint(kBesideKitpan, [&c] {
            if (c.cleared) setQuestDone({89});
            if (c.friendAlready) savedata::setBit(savedata::sav.friendBits, 54);
        });
        er::state.alreadySpokenToKitpan = c.spokenBefore;
        EXPECT_EQ(run("runTalkToKitpan"), c.ids);
        EXPECT_EQ(friendMade(54), c.card || c.friendAlready);
        EXPECT_EQ(questDone(90), c.cleared) << "thanked";
        EXPECT_EQ(questActive(89), !c.cleared && !c.spokenBefore) << "the job known";
        EXPECT_TRUE(questDone(181));
    }
}

// The first talk hands the job over with the count; a later one reports.
TEST_F(Mall, BugHeroHandsTheJobOverAndCountsWhatIsLeft) {
    atTheStage(5);
    EXPECT_EQ(run("runTalkToBughero"), join({range(2409, 2411), {2412}}));
    EXPECT_NE(said.back().formatted.find("5"), std::string::npos) << said.back().formatted;
    EXPECT_TRUE(questActive(89));
    EXPECT_TRUE(savedata::sav.echelonFlags & 1u << 15);
    EXPECT_EQ(run("runTalkToBughero"), (Ids{2414, 2412}));
    EXPECT_FALSE(questDone(89));
}

// Cleared before any talk: his first talk finds nothing left and pays at once,
// without the job ever being known; the pose again gives no second card.
TEST_F(Mall, AMallClearedBeforeAnyTalkIsPaidAtOnce) {
    atTheStage(0);
    const uint32_t before = savedata::sav.shards;
    EXPECT_EQ(run("runTalkToBughero"), join({range(2409, 2411), {2413, 2419, 2416, 2417, 2418}}));
    EXPECT_GE(framesUntil([before] { return savedata::sav.shards == before + 1000; }, 300), 0) << "the pay settled";
    EXPECT_TRUE(questDone(89));
    EXPECT_TRUE(questActive(90));
    EXPECT_FALSE(questActive(89));
    EXPECT_TRUE(friendMade(53));
    EXPECT_EQ(run("runTalkToBughero"), (Ids{2420, 2421}));
    EXPECT_EQ(savedata::sav.shards, before + 1000);
}

// One left: he finishes it himself and pays; the count's end starts no recall.
TEST_F(Mall, TheLastBeastieIsHisAndNoRecallFollows) {
    atTheStage(1, [] { savedata::sav.echelonFlags |= 1u << 15; });
    setQuestDone({});
    savedata::setBit(savedata::sav.questActive, 89);
    EXPECT_EQ(run("runTalkToBughero"), (Ids{2415, 2416, 2417, 2418}));
    EXPECT_TRUE(savedata::sav.echelonFlags & 1u << mall::kClearedBit) << "the count finished at once";
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_FALSE(er::state.mallRecalled);
    EXPECT_FALSE(scriptRunning());
    EXPECT_TRUE(questDone(89));
}

TEST(MallCount, ArabicTakesTheFormsOfTwoAndThreeToTen) {
    struct Case {
        int32_t n;
        uint16_t english, arabic;
    };
    for (const Case& c : {Case{1, 2412, 2412}, Case{2, 2412, 2688}, Case{3, 2412, 2699}, Case{10, 2412, 2699},
                          Case{11, 2412, 2412}}) {
        EXPECT_EQ(scripts::steps::countedText(2412, c.n, 0), c.english) << c.n;
        EXPECT_EQ(scripts::steps::countedText(2412, c.n, 6), c.arabic) << c.n;
    }
}

// The mall cleared with the job known: the recall to the trigger by Bug
// Hero's stage, the save there, his talk and pay. Without the job nothing.
TEST_F(Mall, ClearingTheMallRecallsTheHeroToBeSavedAndPaid) {
    atTheStage(0, [] { savedata::sav.echelonFlags |= 1u << 15; });
    run("runKilledEverythingInTheMall");
    EXPECT_FALSE(er::state.mallRecalled) << "the job was never known";

    savedata::setBit(savedata::sav.questActive, 89);
    said.clear();
    start("runKilledEverythingInTheMall");
    ASSERT_GE(framesUntil([] { return er::state.mallRecalled; }, 120), 0);
    // The arrival on the recall trigger starts the rest.
    EXPECT_TRUE(holdKeys(-1, [] { return questDone(89) && !scriptRunning() && inputLock() == 0; }, 4000));
    EXPECT_EQ(ids(), (Ids{2419, 2416, 2417, 2418}));
    EXPECT_FALSE(er::state.mallRecalled);
    EXPECT_EQ(systems::world::state.currentLevelId, kMall);
    EXPECT_EQ(savedata::sav.savePoint, static_cast<uint32_t>(kRecallPoint));
}

// A recall where Bug Hero never appears waits 300 frames for him, says so in
// the log and goes on: to the recall point and his talk, the input given back.
TEST_F(Mall, ARecallWithoutBugHeroGoesOnAfterItsWait) {
    enterLevelPoint(kBesideKitpan);  // the roofs: no Bug Hero there
    er::state.mallRecalled = true;
    start("runMallKilledEverythingRecalled");
    const int waited = framesUntil([this] { return host.loggedContaining("Bug Hero did not appear within 300 frames"); }, 400);
    EXPECT_GE(waited, 299);
    EXPECT_LE(waited, 303);
    // Then the hero is brought to the mall's recall point, where Bug Hero stands, and talks to him.
    EXPECT_TRUE(holdKeys(-1, [] { return !scriptRunning() && inputLock() == 0; }, 4000));
    EXPECT_FALSE(er::state.mallRecalled);
}

// A hero who drops down a stock room's chute lands by the trigger that
// presses the room's switch, and its hatch opens; it stays open a while, so
// he walks onto it and drops out of the room below. (A hatch open only for
// the trigger's press shut before he stepped on it: he stayed in the room.)
TEST_F(Mall, AHeroDownAStockRoomsChuteLeavesByItsHatch) {
    struct Case {
        const char* room;
        int32_t chuteX, storeyFloor;  // the chute's middle and the floor of the storey above
        int32_t triggerX, hatchX, hatchY;
        int group;
    };
    const Case cases[] = {
        {"the shoes' room under the top floor", 1232, 192, 1312, 1288, 407, 6},
        {"the shard box's room under the second storey", 1488, 640, 1504, 1544, 855, 7},
        {"the cassette's room under the third storey", 752, 1088, 784, 808, 1271, 8},
    };
    auto feet = [] { return (systems::player::state.body.y >> 8) + systems::player::state.body.h; };
    auto centreX = [] { return (systems::player::state.body.x >> 8) + systems::player::state.body.w / 2; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        enterLevelPoint(kBugHerosStage, [] { savedata::sav.echelonFlags |= 1u << mall::kClearedBit; });
        systems::world::state.godMode = true;
        scripts::steps::placePlayer(c.chuteX, c.storeyFloor);
        systems::player::resetCamera();
        // Down the chute, and towards the trigger until the hatch opens.
        ASSERT_TRUE(holdKeys(-1, [&] { return feet() > c.storeyFloor + 16 && systems::player::state.onFloor; }, 300));
        const int towardsTrigger = c.triggerX < centreX() ? gameinput::gkLeft : gameinput::gkRight;
        ASSERT_TRUE(holdKeys(towardsTrigger, [&] { return systems::world::switchIsOn(c.group); }, 300));
        ASSERT_TRUE(settleScripts());
        // Onto the hatch: he drops through it, out of the room.
        const int towardsHatch = c.hatchX < centreX() ? gameinput::gkLeft : gameinput::gkRight;
        EXPECT_TRUE(holdKeys(towardsHatch, [&] { return feet() > c.hatchY + 24; }, 300))
            << "he stands at (" << centreX() << ", " << feet() << ")";
    }
}

}  // namespace
