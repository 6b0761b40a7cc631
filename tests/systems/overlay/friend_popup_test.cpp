// The friend card: story mode's drop-in with the friends strip, the newest
// friend's banner and sound, the lift-out and its completion; browse mode's
// leafing with its speed-up while a key is held, the edges, the panels and
// the line handler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "friends.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/tte/chr4c.h"
#include "overlay_fixture.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/split_layout.h"

namespace overlaytest {
namespace {

namespace fp = systems::overlay::friendpopup;

std::vector<std::string> gTrace;
void completed() { gTrace.push_back("completed"); }

constexpr uint32_t kBit(gameinput::GameKey k) { return 1u << k; }

class FriendPopup : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        gTrace.clear();
    }
    static int pauseCount() { return drune::systems::nextPauseVal; }
    static void makeFriends(std::initializer_list<int> ids) {
        for (int id : ids) savedata::addFriend(static_cast<uint8_t>(id));
    }
    static void until(uint8_t popupState, int limit = 80) {
        for (int i = 0; i < limit && fp::state.popupState != popupState; ++i) frame();
        ASSERT_EQ(fp::state.popupState, popupState);
    }
    static void hold(uint32_t keys) {
        gameinput::controls[0].keysBefore = gameinput::controls[0].keysNow;
        gameinput::controls[0].keysNow = keys;
    }
    // Browse mode as the friend cards app runs it: updated and drawn by hand.
    static void browseFrame(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            drune::objs::oamUpdate();
            fp::update();
            fp::draw();
        }
    }
    static void openBrowse() {
        fp::open(false, true);
        fp::setFriend(0, false);
        fp::show(completed);
        for (int i = 0; i < 60 && fp::state.popupState != fp::psWaiting; ++i) browseFrame();
        ASSERT_EQ(fp::state.popupState, fp::psWaiting);
    }
    static int shownFriend() { return savedata::unlockedFriends.ids[fp::state.unlockedFriendIndex]; }
};

TEST_F(FriendPopup, AStoryCardDropsInWithTheStripAndLeavesOnConfirm) {
    struct Case {
        const char* name;
        bool newest;
        int sound;
    };
    for (const Case c : {Case{"newest friend", true, 66}, Case{"other friend", false, 169}}) {
        SCOPED_TRACE(c.name);
        gTrace.clear();
        savedata::sav = {};
        makeFriends({3, 12, 40});
        ov::showFriendPopup(12, c.newest, completed);
        EXPECT_EQ(pauseCount(), 1);
        effectsStarted();
        std::vector<int64_t> ys;
        for (int i = 0; i < 40 && fp::state.popupState != fp::psWaiting; ++i) {
            frame();
            if (fp::state.popupState >= fp::psWriteCard) ys.push_back(fp::state.popup.cardYOffset);
        }
        ASSERT_EQ(fp::state.popupState, fp::psWaiting);
        const std::vector<int64_t> drop = {-88, -73, -59, -46, -34, -23, -13, -4, 0};
        ASSERT_GE(ys.size(), drop.size());
        EXPECT_EQ(std::vector<int64_t>(ys.begin(), ys.begin() + 9), drop);
        EXPECT_EQ(fp::state.popup.stripTop, fp::kStripShown);
        EXPECT_EQ(fp::state.cardFirstTile, fp::kStoryFirstTile);
        EXPECT_EQ(effectsStarted(), std::vector<int>{c.sound});
        EXPECT_EQ(fp::state.popup.rainbowTilesInUse, c.newest);
        EXPECT_TRUE(fp::getFriendCardStatIrqApplied());
        EXPECT_NE(drune::scenes::display & 0x0100, 0);
        // The card shows friend 12 (number 13) in bank 13 from its first tile on.
        const uint16_t* map = korriGetSeMem() + 4 * 0x400;
        EXPECT_EQ(map[4 * 32] >> 12, 13);
        EXPECT_GE(map[5 * 32 + 5] & 0x3FF, fp::kStoryFirstTile);

        frame(5);  // waits
        EXPECT_TRUE(gTrace.empty());
        hold(kBit(gameinput::gkConfirm));
        frame();
        hold(0);
        EXPECT_EQ(fp::state.popupState, fp::psLeaving);
        EXPECT_EQ(effectsStarted(), std::vector<int>{167});
        for (int i = 0; i < 40 && gTrace.empty(); ++i) frame();
        EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
        EXPECT_EQ(pauseCount(), 0);
        EXPECT_EQ(fp::state.popup.cardYOffset, fp::kCardHiddenY);
        EXPECT_EQ(drune::scenes::display & 0x0100, 0);
        frame(3);
        EXPECT_EQ(gTrace.size(), 1u);
        ov::setOverlayImpl(ov::okNone);  // the cutscene's completion switches away
        EXPECT_EQ(fp::state.newestFriendOrd, -1);
        EXPECT_FALSE(fp::getFriendCardStatIrqApplied());
        EXPECT_EQ(gTrace.size(), 1u);
    }
}

TEST_F(FriendPopup, HoldingAKeyLeafsFasterAndReleasingItSettles) {
    makeFriends({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24});
    openBrowse();
    effectsStarted();
    // Right held: one card a slide; the counter grows with every card, and
    // each card starts leaving after fewer of its slide-in steps.
    std::vector<int> stepsIn;  // slide-in steps a card got before leaving
    int lastIndex = 0;
    hold(kBit(gameinput::gkRight));
    for (int i = 0; i < 200 && fp::state.unlockedFriendIndex < 20; ++i) {
        const int16_t slide = fp::state.slideIndex;
        const uint8_t movement = fp::state.movement;
        browseFrame();
        if (fp::state.movement == fp::mvOutToLeft && fp::state.slideIndex == 0 &&
            (movement == fp::mvInFromRight || movement == fp::mvNone))
            stepsIn.push_back(movement == fp::mvNone ? 6 : slide);
        lastIndex = fp::state.unlockedFriendIndex;
    }
    ASSERT_GE(lastIndex, 20);
    ASSERT_GE(stepsIn.size(), 18u);
    // Counter 1..7: the card slides all the way in; 8..15: three steps; beyond: two.
    EXPECT_EQ(stepsIn[3], 6);
    EXPECT_EQ(stepsIn[9], 3);
    EXPECT_EQ(stepsIn[17], 2);
    EXPECT_GT(fp::state.popup.scrollSteps, 15);
    hold(0);
    for (int i = 0; i < 30 && fp::state.popupState != fp::psWaiting; ++i) browseFrame();
    browseFrame();
    EXPECT_EQ(fp::state.popup.scrollSteps, 0);  // released: the counter is cleared
    for (int e : effectsStarted()) EXPECT_EQ(e, 65);
}

TEST_F(FriendPopup, TheEdgesStopTheKeysAndTheArrowsShowIt) {
    makeFriends({5, 9, 30});
    openBrowse();
    const int arrowTile = fp::state.popup.panelTiles[0];
    browseFrame(10);
    EXPECT_EQ(fp::state.popup.panelOffset, 0);
    EXPECT_EQ(fp::state.popup.panel[0].attr2 & 0x7FF, static_cast<uint32_t>(arrowTile + 2));  // edge frame
    EXPECT_EQ(fp::state.popup.panel[5].attr2 & 0x7FF, static_cast<uint32_t>(arrowTile));
    struct Case {
        uint32_t keys;
        int index;
    };
    // At the first friend Left and gkLook do nothing; gkCharge goes to the last.
    for (const Case c : {Case{kBit(gameinput::gkLeft), 0}, Case{kBit(gameinput::gkLook), 0},
                         Case{kBit(gameinput::gkCharge), 2}, Case{kBit(gameinput::gkRight), 2},
                         Case{kBit(gameinput::gkCharge), 2}, Case{kBit(gameinput::gkLook), 0}}) {
        hold(c.keys);
        browseFrame();
        hold(0);
        for (int i = 0; i < 30 && fp::state.popupState != fp::psWaiting; ++i) browseFrame();
        EXPECT_EQ(fp::state.unlockedFriendIndex, c.index);
    }
    hold(kBit(gameinput::gkCharge));
    browseFrame();
    hold(0);
    for (int i = 0; i < 30 && fp::state.popupState != fp::psWaiting; ++i) browseFrame();
    browseFrame();
    EXPECT_EQ(shownFriend(), 30);
    EXPECT_EQ(fp::state.popup.panel[0].attr2 & 0x7FF, static_cast<uint32_t>(arrowTile));
    EXPECT_EQ(fp::state.popup.panel[5].attr2 & 0x7FF, static_cast<uint32_t>(arrowTile + 2));

    // Hidden: it lifts out, the panels go back, the completion runs once.
    fp::hide();
    for (int i = 0; i < 60 && gTrace.empty(); ++i) browseFrame();
    EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
    browseFrame(10);
    EXPECT_LE(fp::state.popup.panelOffset, -15);
    fp::close();
    EXPECT_EQ(gTrace.size(), 1u);
    EXPECT_FALSE(fp::state.exists);
}

TEST_F(FriendPopup, PanelsNeedMoreThanOneFriendAndTheLineHandlerYieldsToTheMall) {
    struct Case {
        std::initializer_list<int> friends;
        int panelEntries;
    };
    for (const Case c : {Case{{7}, 0}, Case{{7, 8}, 10}}) {
        savedata::sav = {};
        makeFriends(c.friends);
        openBrowse();
        browseFrame(10);
        drune::objs::oamUpdate();
        const int64_t before = drune::objs::objNum;
        fp::draw();
        // The portrait and the picture, and the panels when there are two friends.
        EXPECT_EQ(before - drune::objs::objNum, 2 + c.panelEntries);
        EXPECT_FALSE(fp::getFriendCardStatIrqApplied());  // browse mode: no split
        fp::close();
    }
    EXPECT_EQ(gTrace.size(), 2u);  // each closed early: its completion once
    gTrace.clear();

    makeFriends({1});
    fp::friendCardStatIrqOverride = 1;  // the mall's spotlight owns the line handler
    ov::showFriendPopup(1, true, completed);
    until(fp::psWaiting);
    EXPECT_FALSE(fp::state.popup.splitHandlerInstalled);  // the mall's handler runs the split layout
    EXPECT_TRUE(fp::getFriendCardStatIrqApplied());
    fp::friendCardStatIrqOverride = 0;
    ov::setOverlayImpl(ov::okNone);
    EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});  // closed early: once
    EXPECT_EQ(pauseCount(), 0);
}

TEST_F(FriendPopup, TheStripFitsBelowTheStoryCardsFirstTile) {
    // The strip's tiles go to tile 304 and the story card's from 348 on.
    const auto& strip = korri::backgrounds::staticBgData[korri::backgrounds::bgFriendCounter];
    const uint32_t bytes = strip.tileCompression ? korriBgImgData[korri::backgrounds::bgFriendCounter][0] >> 8
                                                 : strip.tileLength * 4u;
    EXPECT_LE(bytes / 32, static_cast<uint32_t>(fp::kStoryFirstTile - 304));
    EXPECT_EQ(strip.width, 32);
    EXPECT_EQ(strip.height, 5);
    for (int id = 0; id < friends::kFriendCount; ++id) {
        const auto& card = korri::backgrounds::staticBgData[friends::friendData[id].cardBackground];
        EXPECT_EQ(card.width * 100 + card.height, 3210) << id;
        EXPECT_EQ(card.regionCount, 4) << id;
        EXPECT_EQ(card.mapCompression, 0) << id << ": the text regions read the map as stored";
    }
}

TEST_F(FriendPopup, EveryCardWritesItsTextsWithinItsRegions) {
    // Names, descriptions and life goals fit their regions in every language:
    // the writer never runs past a region's last line.
    makeFriends({});
    for (uint8_t language = 0; language < 8; ++language) {
        setLanguage(language);
        for (int id = 0; id < friends::kFriendCount; ++id) {
            SCOPED_TRACE(testing::Message() << "language " << int(language) << " friend " << id);
            savedata::sav = {};
            makeFriends({id});
            host.clearLog();  // each card answers for itself
            chr4c_lost_pixels = 0;
            ov::setOverlayImpl(ov::okNone);
            ov::showFriendPopup(static_cast<uint8_t>(id), false, nullptr);
            until(fp::psArriving, 10);
            EXPECT_FALSE(host.loggedContaining("runs past its region"));
            EXPECT_EQ(chr4c_lost_pixels, 0u) << "no pixel of the card's words falls off its regions";
        }
    }
    setLanguage(0);
}

}  // namespace
}  // namespace overlaytest
