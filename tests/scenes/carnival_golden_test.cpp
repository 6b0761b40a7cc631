// The carnival and the credits as the runner shows them, through the
// headless harness: the parade with the first credit lines, the pink tint
// over the fair, the statistics with the version label (plain and marked
// for a debug save, and in Arabic), and black before the soft reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game_folder.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kHow = 0x300, kLanguage = 0x302, kDebug = 0x304, kSkip = 0x306, kScroll = 0x308,
                   kReplaying = 0x30A, kStats = 0x30C, kFinished = 0x30E;

class Carnival : public ::testing::Test {
protected:
    void open(uint16_t how, uint16_t language = 0, bool debug = false, bool skip = false) {
        folder = std::make_unique<test::GameFolder>(WENDLE_DIST_DIR);
        folder->writeSavedOptions(0);
        session = std::make_unique<harness::Session>(PROBE_MODULE);
        session->block().reg16(kHow) = how;
        session->block().reg16(kLanguage) = language;
        session->block().reg16(kDebug) = debug ? 1 : 0;
        session->block().reg16(kSkip) = skip ? 1 : 0;
    }
    void TearDown() override {
        session.reset();
        folder.reset();
    }
    uint16_t word(uint32_t at) { return session->block().reg16(at); }
    void run(int frames, uint16_t keys = 0) { session->run(frames, {{session->framesRun(), keys}}); }
    void golden(const std::string& name) {
        const auto result = harness::compareWithGolden(session->picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                       GOLDEN_FAILURE_DIR, name);
        EXPECT_TRUE(result.ok) << result.message;
    }
    std::unique_ptr<test::GameFolder> folder;
    std::unique_ptr<harness::Session> session;
};

TEST_F(Carnival, TheParadePassesUnderTheFirstLinesAndTurnsPink) {
    open(2);
    run(360);
    EXPECT_EQ(word(kScroll), 0) << "half a pixel a frame from 180 below";
    run(150);
    golden("carnival_opening");
    run(190);  // fully tinted, before the first replay
    EXPECT_EQ(word(kReplaying), 0);
    golden("carnival_tinted");
}

TEST_F(Carnival, StatisticsWithTheVersionLabel) {
    struct Case {
        const char* name;
        uint16_t language;
        bool debug;
    };
    for (const Case& c : {Case{"carnival_statistics", 0, false}, Case{"carnival_statistics_debug", 0, true},
                          Case{"carnival_statistics_ar", 6, false}}) {
        SCOPED_TRACE(c.name);
        open(1, c.language, c.debug, true);
        int n = 0;
        while (!word(kStats) && n++ < 2000) run(1, hw::keyDown);
        ASSERT_EQ(word(kStats), 1);
        run(700);
        EXPECT_EQ(word(kFinished), 0) << "the statistics wait for a key";
        golden(c.name);
        TearDown();
    }
}

TEST_F(Carnival, FromTheTitleItFadesToBlackAfterTheCredits) {
    open(2, 0, false, true);
    int n = 0;
    while (!word(kFinished) && n++ < 3000) run(1);
    ASSERT_EQ(word(kFinished), 1);
    run(540);
    EXPECT_EQ(session->picture().at(160, 90), 0u);
    EXPECT_EQ(session->picture().at(20, 150), 0u);
}

}  // namespace
