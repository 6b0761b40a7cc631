// The friend card over a stand-in level through the headless harness: a new
// friend's card dropping in with its banner and strip, at rest, leaving on
// player one's confirm; browsing with the side panels and a slide to the
// next card; cards in other languages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/temp_files.h"

namespace {

constexpr uint32_t kCase = 0x320, kState = 0x302, kCompletions = 0x304, kPaused = 0x306, kPosition = 0x308;
constexpr uint16_t kWaiting = 8, kDone = 10;

struct InFolder {
    explicit InFolder(const std::string& path) {
        std::filesystem::current_path(path);
        std::filesystem::create_directories("saves/default");
    }
    ~InFolder() { std::filesystem::current_path(previous); }
    std::filesystem::path previous = std::filesystem::current_path();
};

struct Card {
    explicit Card(uint16_t pick) {
        session.block().reg16(kCase) = pick;
        session.run(2);
    }
    test::TempDir folder;
    InFolder inFolder{folder.path};
    harness::Session session{PROBE_MODULE};

    uint16_t reg(uint32_t offset) { return session.block().reg16(offset); }
    void wait(int frames) { session.run(frames, {{session.framesRun(), 0}}); }
    void press(uint16_t keys, int after) {
        const int f = session.framesRun();
        session.run(1 + after, {{f, keys}, {f + 1, 0}});
    }
    void untilState(uint16_t s) {
        for (int i = 0; i < 120 && reg(kState) != s; ++i) wait(1);
        EXPECT_EQ(reg(kState), s);
    }
    void expect(const std::string& name) {
        const auto r = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                  GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(r.ok) << name << ": " << r.message;
    }
};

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
