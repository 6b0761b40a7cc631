// A conversation through the dialogue box in three languages, run by the
// headless harness with scripted keys: the box sliding in, a line half
// revealed with a key icon in it, a finished line with the advance button,
// the box sliding out; and the box rebuilt in the frame a video ends.
#include <gtest/gtest.h>

#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

constexpr uint32_t kHideCount = 0x300;
constexpr uint32_t kBoxState = 0x302;
constexpr uint32_t kRevealing = 0x304;
constexpr uint32_t kLine = 0x306;
constexpr uint32_t kInputLock = 0x308;
constexpr uint32_t kSubscene = 0x30C;
constexpr uint32_t kKeyIcons = 0x30E;
constexpr uint16_t kSlidingIn = 7, kShown = 8, kSlidingOut = 9, kHidden = 6;

void expectGolden(harness::Session& session, const std::string& name) {
    const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                   GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << result.message;
}

struct Conversation {
    harness::Session session{PROBE_MODULE};
    uint16_t languageKey;
    uint16_t reg(uint32_t offset) { return session.block().reg16(offset); }
    void step(uint16_t keys = 0) {
        const uint16_t held = static_cast<uint16_t>(keys | (session.framesRun() == 0 ? languageKey : 0));
        session.run(1, {{0, held}});
    }
    // Runs frames until the condition holds; false when it does not within the limit.
    template <class F>
    bool until(F condition, int limit = 400) {
        for (int n = 0; n < limit; ++n) {
            if (condition()) return true;
            step();
        }
        return condition();
    }
};

TEST(DialogueGolden, ThreeLinesInEnglishJapaneseAndArabic) {
    struct Case {
        const char* language;
        uint16_t key;
    };
    const Case cases[] = {{"en", 0}, {"ja", hw::keyL}, {"ar", hw::keyR}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const std::string prefix = std::string("dialogue_") + c.language + "_";
        Conversation t{.languageKey = c.key};
        t.step();
        // Sliding in: the fourth frame in that state, 24 px up.
        ASSERT_TRUE(t.until([&] { return t.reg(kBoxState) == kSlidingIn; }));
        t.step(), t.step(), t.step();
        ASSERT_EQ(t.reg(kBoxState), kSlidingIn);
        expectGolden(t.session, prefix + "sliding_in");

        int hiddenBetweenLines = 0;
        for (uint16_t line = 1; line <= 3; ++line) {
            ASSERT_TRUE(t.until([&] { return t.reg(kLine) == line && t.reg(kBoxState) == kShown; }));
            if (line == 2) {
                // Half revealed, a few characters past the key icon.
                ASSERT_TRUE(t.until([&] { return t.reg(kKeyIcons) > 0; }));
                for (int n = 0; n < 8; ++n) t.step();
                ASSERT_EQ(t.reg(kRevealing), 1);
                expectGolden(t.session, prefix + "half_revealed");
            }
            ASSERT_TRUE(t.until([&] {
                hiddenBetweenLines += t.reg(kBoxState) != kShown;
                return t.reg(kRevealing) == 0;
            }));
            t.step();
            if (line == 3) expectGolden(t.session, prefix + "finished_line");
            t.step(hw::keyA);  // advance
            t.step();
        }
        EXPECT_EQ(hiddenBetweenLines, 0);  // the box stayed up between lines
        // The last line's box slides out, and only then its hide procedure runs, once.
        ASSERT_TRUE(t.until([&] { return t.reg(kBoxState) == kSlidingOut; }, 5));
        t.step(), t.step();
        EXPECT_EQ(t.reg(kHideCount), 0);
        expectGolden(t.session, prefix + "sliding_out");
        ASSERT_TRUE(t.until([&] { return t.reg(kBoxState) == kHidden; }, 10));
        t.step();
        EXPECT_EQ(t.reg(kLine), 4);
        EXPECT_EQ(t.reg(kHideCount), 1);
        EXPECT_EQ(t.reg(kInputLock), 0);
        for (int n = 0; n < 30; ++n) t.step();
        EXPECT_EQ(t.reg(kHideCount), 1);
        EXPECT_EQ(t.reg(kBoxState), kHidden);
    }
}

TEST(DialogueGolden, TheFrameAVideoEndsShowsTheBoxRebuilt) {
    Conversation t{.languageKey = hw::keySelect};
    t.step();
    ASSERT_TRUE(t.until([&] { return t.reg(kSubscene) == 1; }));
    ASSERT_TRUE(t.until([&] { return t.reg(kSubscene) == 0; }, 60));
    EXPECT_EQ(t.reg(kBoxState), kShown);
    expectGolden(t.session, "dialogue_resumed");
}

}  // namespace
