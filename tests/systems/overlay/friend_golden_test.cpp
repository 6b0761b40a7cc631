// The friend card over a stand-in level through the headless harness: a new
// friend's card dropping in with its banner and strip, at rest, leaving on
// player one's confirm; browsing with the side panels and a slide to the
// next card; cards in other languages.
#include <gtest/gtest.h>

#include <string>

#include "probe_card.h"

namespace {

constexpr uint32_t kCompletions = 0x304, kPaused = 0x306, kPosition = 0x308;
constexpr uint16_t kWaiting = 8, kDone = 10;

using overlaygolden::Card;

TEST(FriendCardGolden, ANewFriendsCardDropsInRestsAndLeaves) {
    for (uint16_t pick : {0, 1}) {
        const std::string lang = pick == 0 ? "en" : "ar";
        SCOPED_TRACE(lang);
        Card c(pick);
        c.wait(8);
        c.expect("friend_" + lang + "_dropping");
        c.untilState(kWaiting);
        c.wait(12);
        c.expect("friend_" + lang + "_new");
        if (pick != 0) continue;
        c.wait(8);
        c.expect("friend_en_banner_turned");
        c.press(hw::keyA, 3);
        c.expect("friend_en_leaving");
        c.untilState(kDone);
        c.wait(2);
        EXPECT_EQ(c.reg(kCompletions), 1);
        EXPECT_EQ(c.reg(kPaused), 0);
        c.expect("friend_en_gone");
    }
}

TEST(FriendCardGolden, BrowsingSlidesToTheNextCard) {
    for (uint16_t pick : {2, 3}) {
        const std::string lang = pick == 2 ? "en" : "ar";
        SCOPED_TRACE(lang);
        Card c(pick);
        c.untilState(kWaiting);
        c.wait(12);
        c.expect("friend_browse_" + lang + "_first");
        c.press(hw::keyRight, 2);
        c.expect("friend_browse_" + lang + "_sliding");
        c.untilState(kWaiting);
        c.wait(4);
        EXPECT_EQ(c.reg(kPosition), 1);
        c.expect("friend_browse_" + lang + "_second");
    }
}

TEST(FriendCardGolden, CardsInOtherLanguages) {
    struct Case {
        uint16_t pick;
        const char* name;
    };
    for (const Case& k : {Case{4, "friend_ja"}, Case{5, "friend_de"}, Case{6, "friend_zh"}, Case{7, "friend_fr"}}) {
        SCOPED_TRACE(k.name);
        Card c(k.pick);
        c.untilState(kWaiting);
        c.wait(4);
        c.expect(k.name);
    }
}

}  // namespace
