// The shard counter: sliding in and out, the balance and the toasts it takes
// from the queue (which push the balance away, halve a shown toast's time,
// or wait behind a counter held with 999999 frames), the icons' places, the
// Arabic label, and the pickup sparkles.
#include "actors/shard/counter.h"

#include <gtest/gtest.h>

#include <vector>

#include "actors/shard/shard.h"
#include "drune/labels.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/translations/translations.h"
#include "game_test.h"
#include "korri/kit/oam.h"
#include "wendle/savedata.h"
#include "wendle/toasts.h"

namespace {

namespace shard = actors::shard;
using shard::hud;

class Counter : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openShardSys(4);
    }
    static void frame() {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        drune::objs::oamUpdate();
    }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    static const drune::labels::Label& label() { return hud.shardSys->label; }
    // Frames until the counter is in the state (at most `limit`), -1 never.
    static int framesUntil(uint8_t state, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            frame();
            if (hud.counterState == state) return i;
        }
        return -1;
    }
    static void shown() { ASSERT_GT(framesUntil(shard::csShown), 0); }
};

TEST_F(Counter, SlidesInOverNineFramesShowsItsTimeAndSlidesOut) {
    shard::collectShard(3, 80);
    EXPECT_EQ(hud.counterState, shard::csSlidingIn);
    EXPECT_EQ(framesUntil(shard::csShown), 9);  // -16 to 2, two pixels a frame
    EXPECT_EQ(hud.counterPos.y, shard::kShownY);
    EXPECT_EQ(hud.counterIcon.kind, shard::ikShard);
    EXPECT_STREQ(label().text, "3");
    // 80 frames down to 0, then out in the frame after.
    EXPECT_EQ(framesUntil(shard::csSlidingOut), 81);
    EXPECT_EQ(framesUntil(shard::csHidden), 9);
    EXPECT_EQ(hud.counterPos.y, shard::kHiddenY);
}

TEST_F(Counter, ACollectWhileSlidingOutComesBackButShowCounterLetsItGo) {
    shard::collectShard(1, 80);
    shown();
    hideCounter();
    ASSERT_EQ(framesUntil(shard::csSlidingOut), 2);
    frames(3);
    shard::collectShard(1, 80);
    EXPECT_EQ(hud.counterState, shard::csSlidingIn);
    EXPECT_EQ(hud.counterTimer, 80);
    EXPECT_EQ(framesUntil(shard::csShown), 3);  // from y -4, where it was

    hideCounter();
    ASSERT_GT(framesUntil(shard::csSlidingOut), 0);
    frame();
    shard::showCounter(80);
    EXPECT_EQ(hud.counterState, shard::csSlidingOut);
    EXPECT_EQ(hud.counterTimer, 80);
    EXPECT_GT(framesUntil(shard::csHidden), 0);
    frames(20);
    EXPECT_EQ(hud.counterState, shard::csHidden);  // it does not come back
}

TEST_F(Counter, WeaponAndGamepadToastsKeepTheirTextWhileTheBalanceChanges) {
    for (uint8_t tag : {toasts::kTagWeaponMode, toasts::kTagGamepad}) {
        SCOPED_TRACE(int(tag));
        restartModules();
        openShardSys(4);
        toasts::showToast(500, "Shrink Ray", false, tag, 7);
        shown();
        const int64_t timer = hud.counterTimer;
        shard::collectShard(5, 80);
        EXPECT_EQ(savedata::sav.shards, 5u);
        EXPECT_EQ(hud.counterTimer, timer);
        EXPECT_EQ(hud.counterIcon.kind, 7);
        EXPECT_FALSE(hud.willRedrawCounterText);
        EXPECT_EQ(isShowingWeaponText(), tag == toasts::kTagWeaponMode);
    }
}

TEST_F(Counter, ASavingToastPushesTheBalanceAwayAndSlidesInWithTheDisk) {
    shard::collectShard(1, 80);
    shown();
    toasts::showSavingToast(90);
    frame();
    EXPECT_EQ(hud.counterState, shard::csSlidingOut);  // at once
    ASSERT_GT(framesUntil(shard::csHidden), 0);
    frame();
    EXPECT_EQ(hud.counterState, shard::csSlidingIn);
    EXPECT_EQ(hud.counterIcon.kind, shard::ikSaving);
    EXPECT_EQ(toasts::currentToastTag, toasts::kTagOneOff);
    EXPECT_EQ(hud.counterTimer, 90);
    EXPECT_EQ(toasts::toastQueue.count, 0);
}

TEST_F(Counter, AWaitingToastHalvesTheTimeOfAShownOneOffOrGamepadToast) {
    struct Case {
        uint8_t shownTag;
        int64_t step;  // per frame while another waits
    };
    for (const Case c : {Case{toasts::kTagOneOff, 2}, Case{toasts::kTagGamepad, 2}}) {
        SCOPED_TRACE(int(c.shownTag));
        restartModules();
        openShardSys(4);
        toasts::showToast(100, "Critters", false, c.shownTag, 0);
        shown();
        const int64_t t = hud.counterTimer;
        frame();
        EXPECT_EQ(hud.counterTimer, t - 1);  // alone: one a frame
        toasts::showToast(100, "Next", false, toasts::kTagOneOff, 0);
        frame();
        EXPECT_EQ(hud.counterTimer, t - 1 - c.step);
        EXPECT_EQ(hud.counterState, shard::csShown);
    }
}

TEST_F(Counter, ACounterHeldForeverStaysUntilHiddenAndHoldsBackAToast) {
    shard::showCounter(shard::kForever);
    shown();
    frames(300);
    EXPECT_EQ(hud.counterTimer, shard::kForever);
    EXPECT_EQ(hud.counterState, shard::csShown);

    toasts::showToast(60, "Hello", false, toasts::kTagOneOff, 0);
    frame();
    EXPECT_EQ(hud.counterState, shard::csSlidingOut);  // pushed away
    ASSERT_GT(framesUntil(shard::csHidden), 0);
    frames(50);
    EXPECT_EQ(hud.counterState, shard::csHidden);  // the toast waits
    EXPECT_EQ(toasts::toastQueue.count, 1);
    hideCounter();
    frame();
    EXPECT_EQ(hud.counterState, shard::csSlidingIn);
    EXPECT_EQ(toasts::toastQueue.count, 0);
    EXPECT_EQ(hud.counterIcon.kind, shard::ikNone);
}

// A notice of the files (a save that did not land, after the saving toast)
// is seen for its whole time: a shard picked up does not push it away, and
// when its scene ends (the ship boarded, the level left) what it had left is
// carried to the next counter (the world map's), where it shows out its
// time. Other toasts end with their scene.
TEST_F(Counter, ANoticeOfTheFilesIsSeenForItsWholeTimeAcrossTheScenesEnd) {
    toasts::showSavingToast(100);
    toasts::showSaveFailedToast();
    ASSERT_GT(framesUntil(shard::csSlidingOut), 0);  // the saving toast's time, halved
    shown();
    const char* notice = drune::translations::getText(txtSaveFailed);
    EXPECT_EQ(hud.onShow.text, notice);
    int seen = 0;  // frames counted down on show
    for (; seen < 60; ++seen) frame();
    shard::collectShard(1, 80);
    frame();
    ++seen;
    EXPECT_EQ(hud.counterState, shard::csShown);
    EXPECT_EQ(hud.counterIcon.kind, shard::ikNone) << "the notice stays, the balance waits";

    drune::systems::closeLocalSystems();  // the level ends
    ASSERT_EQ(toasts::toastQueue.count, 1);
    toasts::Toast carried = toasts::toastQueue.entries[toasts::toastQueue.read];
    EXPECT_EQ(carried.text, notice);
    EXPECT_EQ(carried.duration, 180 - seen);

    openShardSys(-1);  // the world map's
    shown();
    EXPECT_EQ(hud.onShow.text, notice);
    const int rest = framesUntil(shard::csSlidingOut);
    EXPECT_EQ(seen + rest, 180 + 1) << "seen for its whole time across the two scenes (and the frame it leaves)";

    toasts::showSavingToast(100);
    shown();
    frames(10);
    drune::systems::closeLocalSystems();
    EXPECT_EQ(toasts::toastQueue.count, 0) << "the saving toast ends with its scene";
}

// The balance asked for while such a notice shows (a shop's talk, a shard
// picked up) waits for it and then shows for the longest time asked; a
// hide asked for meanwhile drops it and leaves the notice its time.
TEST_F(Counter, TheBalanceWaitsForANoticeOfTheFiles) {
    for (const bool hiddenMeanwhile : {false, true}) {
        SCOPED_TRACE(hiddenMeanwhile ? "hidden meanwhile" : "shown after");
        restartModules();
        openShardSys(4);
        toasts::showSettingsNotSavedToast();
        shown();
        shard::collectShard(1, 80);
        shard::showCounter(shard::kForever);
        if (hiddenMeanwhile) hideCounter();
        frame();
        EXPECT_EQ(hud.counterIcon.kind, shard::ikNone) << "the notice on show";
        const int rest = framesUntil(shard::csSlidingOut);
        EXPECT_EQ(rest, 180 - 1 + 1) << "its whole time";
        ASSERT_GT(framesUntil(shard::csHidden), 0);
        frame();
        if (hiddenMeanwhile) {
            EXPECT_EQ(hud.counterState, shard::csHidden);
        } else {
            EXPECT_EQ(hud.counterState, shard::csSlidingIn);
            EXPECT_EQ(hud.counterIcon.kind, shard::ikShard);
            EXPECT_EQ(hud.counterTimer, shard::kForever);
        }
    }
}

TEST_F(Counter, ToastsAreWrittenRightToLeftInArabicTheBalanceAlwaysLeftToRight) {
    setLanguage(6);
    toasts::showToast(20, "\xd8\xad\xd9\x81\xd8\xb8", false, toasts::kTagOneOff, 0);
    frame();
    EXPECT_TRUE(label().flags & drune::labels::kRightToLeft);
    ASSERT_GT(framesUntil(shard::csHidden), 0);
    shard::collectShard(12, 80);
    frame();
    EXPECT_FALSE(label().flags & drune::labels::kRightToLeft);
    EXPECT_STREQ(label().text, "12");
    setLanguage(0);
    toasts::showToast(20, "Saved", false, toasts::kTagOneOff, 0);
    hideCounter();
    ASSERT_GT(framesUntil(shard::csHidden), 0);
    frame();
    EXPECT_FALSE(label().flags & drune::labels::kRightToLeft);
}

TEST_F(Counter, IconsAndTheLabelTakeTheirPlaces) {
    struct Case {
        uint8_t icon;
        int iconX, iconY;  // on screen while shown
        int labelLeft;
    };
    const Case cases[] = {
        {1, 3, 4, 13},   // the shard beside the balance
        {2, 1, 0, 18},   // the saving disk
        {3, 2, 1, 18},   // the paw star
        {6, 1, 0, 18},   // a charge-shot mode
        {0, -1, -1, 3},  // no icon: the text moves left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.icon));
        restartModules();
        openShardSys(4);
        if (c.icon == shard::ikShard)
            shard::collectShard(1, 80);
        else
            toasts::showToast(80, "Text", false, toasts::kTagOneOff, c.icon);
        shown();
        EXPECT_EQ(drune::labels::left(&label()), c.labelLeft);
        if (c.icon == shard::ikNone) continue;
        // The icon is the entry after the label's sprites.
        const OBJ_ATTR& e = korri::kit::oamMem()[256 - shard::kLabelSprites - 1];
        EXPECT_EQ(static_cast<int16_t>(e.attr1 >> 16), c.iconX);
        EXPECT_EQ(static_cast<int16_t>(e.attr0 >> 16), c.iconY);
    }
}

TEST_F(Counter, SparklesShowFourThenThreeFramesEachAndWaitWhileTheGameIsPaused) {
    shard::createSparkle(100, 100);
    const shard::Sparkle& s = hud.sparkles[0];
    std::vector<int> seen;
    for (int i = 0; i < 13; ++i) {
        frame();
        seen.push_back(s.active ? static_cast<int>(s.frame) : -1);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, -1}));

    shard::createSparkle(100, 100);
    drune::systems::pause();
    frames(10);
    EXPECT_EQ(hud.sparkles[1].frame, 0);
    hud.forceSparkles = true;
    frames(4);
    EXPECT_EQ(hud.sparkles[1].frame, 1);
    drune::systems::unpause();
}

}  // namespace
