// The friend cards app: the card in browse mode from the first friend made,
// the stat box's count out of every friend, and the way out: the app stays
// busy until the card has lifted out.
#include <gtest/gtest.h>

#include <cstring>

#include "pda_fixture.h"
#include "scenes/pda/app_friendcards.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/widget_statbox.h"
#include "systems/overlay/friendpopup.h"

namespace pdatest {
namespace {

namespace app = scenes::pda::app_friendcards;
namespace card = systems::overlay::friendpopup;
namespace statbox = scenes::pda::widget_statbox;

class FriendCards : public PdaTest {
protected:
    statbox::Statbox box{};
    void SetUp() override {
        PdaTest::SetUp();
        statbox::init(&box, statbox::kShowX, statbox::kShowY, 0, true);
    }
    void TearDown() override {
        app::close();
        statbox::destroy(&box);
        setLanguage(0);
        PdaTest::TearDown();
    }
};

TEST_F(FriendCards, ItBrowsesFromTheFirstFriendAndCountsThemOutOfAll) {
    struct Case {
        uint8_t language;
        const char* count;
    };
    // Arabic: a line drawn right to left, the count and its total kept in
    // their own order as one number (3 on the left).
    for (const Case c : {Case{0, "3/67"}, Case{6, "3/67"}}) {
        SCOPED_TRACE(int(c.language));
        setLanguage(c.language);
        savedata::sav = {};
        for (int id : {50, 7, 12}) savedata::addFriend(static_cast<uint8_t>(id));
        app::show(2);
        EXPECT_TRUE(scenes::pda::pdacommon::appIsBusy);
        EXPECT_TRUE(card::state.popup.browseMode);
        EXPECT_STREQ(box.text, c.count);
        EXPECT_EQ((box.value.flags & drune::labels::kRightToLeft) != 0, c.language == 6);
        for (int i = 0; i < 60 && card::state.popupState != card::psWaiting; ++i) app::update();
        ASSERT_EQ(card::state.popupState, card::psWaiting);
        EXPECT_EQ(savedata::unlockedFriends.ids[card::state.unlockedFriendIndex], 7);  // the first by id
        app::close();
    }
}

TEST_F(FriendCards, HiddenItStaysBusyUntilTheCardHasLiftedOut) {
    savedata::addFriend(3);
    app::show(0);
    for (int i = 0; i < 60 && card::state.popupState != card::psWaiting; ++i) app::update();
    app::hide(3);
    int busyFrames = 0;
    for (int i = 0; i < 60 && scenes::pda::pdacommon::appIsBusy; ++i) {
        app::update();
        ++busyFrames;
    }
    EXPECT_FALSE(scenes::pda::pdacommon::appIsBusy);
    EXPECT_GE(busyFrames, 6);  // the lift-out's steps
    EXPECT_EQ(card::state.popup.cardYOffset, card::kCardHiddenY);
    app::close();
    EXPECT_FALSE(card::state.exists);
    EXPECT_FALSE(scenes::pda::pdacommon::appIsBusy);
}

}  // namespace
}  // namespace pdatest
