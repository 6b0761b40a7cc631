// The scorecard over a stand-in level through the headless harness: rising
// from the bottom, at rest in several languages and ranks with the rainbow
// banner and judgement, leaving on player one's confirm and play again after.
#include <gtest/gtest.h>

#include <string>

#include "probe_card.h"
#include "tests/harness/golden.h"
#include "tests/harness/harness.h"
#include "tests/support/temp_files.h"

namespace {

constexpr uint32_t kOverlay = 0x300, kCompletions = 0x304, kPaused = 0x306;
constexpr uint32_t kCase = overlaygolden::Card::kCase;
constexpr uint16_t kShown = 4, kGone = 6;

using overlaygolden::Card;
using overlaygolden::InFolder;

TEST(ScorecardGolden, ItRisesRestsAndLeavesOnPlayerOnesConfirm) {
    Card c(0);
    EXPECT_EQ(c.reg(kOverlay), 6);
    c.wait(3);
    c.expect("scorecard_rising");
    c.untilState(kShown);
    c.wait(5);
    c.expect("scorecard_fishing_new_best");
    c.wait(8);
    c.expect("scorecard_fishing_rainbow_turned");
    c.press(hw::keyA, 2);
    c.expect("scorecard_leaving");
    c.untilState(kGone);
    c.wait(2);
    EXPECT_EQ(c.reg(kCompletions), 1);
    EXPECT_EQ(c.reg(kPaused), 0);
    c.expect("scorecard_gone");
}

TEST(ScorecardGolden, CardsInTheirLanguagesAndRanks) {
    struct Case {
        uint16_t pick;
        const char* name;
    };
    for (const Case& k : {Case{1, "scorecard_ar_fishing"}, Case{2, "scorecard_en_woofer_b"},
                          Case{3, "scorecard_zh_shooter"}, Case{4, "scorecard_de_sweeper"},
                          Case{5, "scorecard_ar_sweeper"}, Case{6, "scorecard_ja_endless"}}) {
        SCOPED_TRACE(k.name);
        Card c(k.pick);
        c.untilState(kShown);
        c.wait(3);
        c.expect(k.name);
    }
}

}  // namespace

namespace {

// The palette picker beside a figure in the player's colours: sliding in,
// at rest, the cursor moved (the figure takes the palette at once), the
// pause key putting the old palette back.
TEST(PalettePickerGolden, ItSlidesInPreviewsAndRevertsOnThePauseKey) {
    for (uint16_t pick : {0, 1}) {
        SCOPED_TRACE(pick);
        test::TempDir folder;
        InFolder inFolder{folder.path};
        harness::Session s{PROBE_MODULE};
        s.block().reg16(kCase) = pick;  // case 1 is in Arabic
        s.block().reg16(0x322) = 1;
        s.run(6);
        const auto expect = [&s](const std::string& name) {
            const auto r = harness::compareWithGolden(s.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                      GOLDEN_FAILURE_DIR, name);
            EXPECT_TRUE(r.ok) << name << ": " << r.message;
        };
        const auto press = [&s](uint16_t keys, int after) {
            const int f = s.framesRun();
            s.run(1 + after, {{f, keys}, {f + 1, 0}});
        };
        if (pick == 0) expect("picker_sliding_in");
        s.run(30);
        expect(pick ? "picker_ar" : "picker_shown");
        if (pick) continue;
        press(hw::keyRight, 1);
        press(hw::keyDown, 6);
        EXPECT_EQ(s.block().reg16(0x308), 7);
        expect("picker_previewing");
        press(hw::keyStart, 2);
        EXPECT_EQ(s.block().reg16(0x308), 0) << "the old palette back";
        EXPECT_EQ(s.block().reg16(0x30A), 0) << "the save unchanged";
        expect("picker_reverted_leaving");
        s.run(30);
        EXPECT_EQ(s.block().reg16(kCompletions), 1);
    }
}

}  // namespace

namespace {

// The help popup: the panel up with the keys and HOLD, the helper beside it,
// in English, Arabic and Japanese, and the panel without an upgrade.
TEST(HelpPopupGolden, PanelsInTheirLanguagesWithTheHelper) {
    struct Case {
        uint16_t language;  // a case of the scorecard table in that language
        uint16_t record;
        const char* name;
        int frames;
    };
    for (const Case& c : {Case{0, 0, "help_en_blast_rising", 8}, Case{0, 0, "help_en_blast", 40},
                          Case{1, 3, "help_ar_laserblade", 40}, Case{6, 4, "help_ja_drill", 40},
                          Case{0, 5, "help_en_no_upgrade", 40}}) {
        SCOPED_TRACE(c.name);
        test::TempDir folder;
        InFolder inFolder{folder.path};
        harness::Session s{PROBE_MODULE};
        s.block().reg16(kCase) = c.language;
        s.block().reg16(0x324) = static_cast<uint16_t>(c.record + 1);
        s.run(c.frames);
        const auto r = harness::compareWithGolden(s.picture(), std::string(GOLDEN_DIR) + "/" + c.name + ".png",
                                                  GOLDEN_FAILURE_DIR, c.name);
        EXPECT_TRUE(r.ok) << c.name << ": " << r.message;
        if (c.frames < 40) continue;
        const int f = s.framesRun();
        s.run(30, {{f, hw::keyA}, {f + 1, 0}});
        EXPECT_EQ(s.block().reg16(kCompletions), 1);
    }
}

}  // namespace
