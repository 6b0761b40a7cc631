// The two-player mission results: the states' times and names; the panel's
// run time (Arabic order), the texts it fills in, the mission number's
// digits and the pawstar row; the hand-off to the title.
#include <gtest/gtest.h>

#include <string>

#include "abi/velmo_abi.h"
#include "fake_input.h"
#include "game_test.h"
#include "scenes/mpmissionresults.h"

namespace {

namespace mr = scenes::mpmissionresults;

TEST(MpMissionResultsStates, EachTimedStateLastsUntilItsTimeIsPast) {
    struct Case {
        uint8_t state;
        double seconds;
        uint8_t next;
    };
    const Case cases[] = {
        {mr::rsBackdropIn, 1.2, mr::rsBackdropIn},         {mr::rsBackdropIn, 1.21, mr::rsDogsIn},
        {mr::rsDogsIn, 1.7, mr::rsDogsIn},                 {mr::rsDogsIn, 1.71, mr::rsAccoladesShow1},
        {mr::rsAccoladesShow1, 2.21, mr::rsAccoladesShow2}, {mr::rsAccoladesShow2, 3.8, mr::rsAccoladesShow2},
        {mr::rsAccoladesShow2, 3.91, mr::rsAccoladesHide},  {mr::rsAccoladesHide, 4.11, mr::rsResultsIn},
        {mr::rsResultsIn, 6.0, mr::rsResultsIn},           {mr::rsResultsIn, 6.01, mr::rsResultsShow},
        {mr::rsResultsShow, 100.0, mr::rsResultsShow},     // only a key leads on
        {mr::rsResultsOut, 100.0, mr::rsResultsOut},       {mr::rsFadeOut, 100.0, mr::rsFadeOut},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mr::stateAfter(c.state, c.seconds), c.next) << mr::stateName(c.state) << " at " << c.seconds;
    EXPECT_STREQ(mr::stateName(mr::rsBackdropIn), "BackdropIn");
    EXPECT_STREQ(mr::stateName(mr::rsResultsShow), "ResultsShow");
    EXPECT_STREQ(mr::stateName(mr::rsFadeOut), "FadeOut");
}

TEST(MpMissionResultsPanel, TheRunsTimeReadsTheRightWayInEveryLanguage) {
    struct Case {
        uint64_t frames;
        bool arabic;
        const char* shown;
    };
    const Case cases[] = {
        {0, false, "00:00:00"},
        {(1 * 3600 + 2 * 60 + 3) * 60, false, "01:02:03"},
        {19800, false, "00:05:30"},
        {(1 * 3600 + 2 * 60 + 3) * 60, true, "30:20:10"},  // seconds first, each number's digits reversed
        {(12 * 3600 + 34 * 60 + 56) * 60 + 59, true, "65:43:21"},
        {21599940, false, "99:59:59"},
        {21599941, false, "99:59:59"},  // held there
        {0xFFFFFFFEu, false, "99:59:59"},
    };
    for (const Case& c : cases) {
        char out[16];
        mr::formatRunTime(out, sizeof out, c.frames, c.arabic);
        EXPECT_STREQ(out, c.shown) << c.frames << (c.arabic ? " in Arabic" : "");
    }
}

TEST(MpMissionResultsPanel, TextsTakeTheTimeInPlaceOfTheirMark) {
    char out[32];
    mr::fillIn(out, sizeof out, "par: %s", "00:05:30");
    EXPECT_STREQ(out, "par: 00:05:30");
    mr::fillIn(out, sizeof out, "%s :best", "00:05:30");
    EXPECT_STREQ(out, "00:05:30 :best");
    mr::fillIn(out, sizeof out, "best", "00:05:30");
    EXPECT_STREQ(out, "best");
    mr::fillIn(out, 10, "par: %s", "00:05:30");
    EXPECT_STREQ(out, "par: 00:0") << "cut to the buffer, ended";
}

TEST(MpMissionResultsPanel, TheMissionNumberNarrowsItsOnes) {
    struct Case {
        uint64_t id;
        int first, second;
        int32_t firstX, secondX;
    };
    const Case cases[] = {
        {0, 0, 1, 60 - (43 + 13) / 2, 60 - (43 + 13) / 2 + 43},  // "01"
        {7, 0, 8, 60 - (43 + 32) / 2, 60 - (43 + 32) / 2 + 43},  // "08"
        {9, 1, 0, 60 - (24 + 32) / 2, 60 - (24 + 32) / 2 + 24},  // "10"
        {10, 1, 1, 60 - (24 + 13) / 2, 60 - (24 + 13) / 2 + 24}, // "11"
    };
    for (const Case& c : cases) {
        const mr::MissionDigits d = mr::missionDigits(c.id);
        EXPECT_EQ(d.first, c.first) << c.id;
        EXPECT_EQ(d.second, c.second) << c.id;
        EXPECT_EQ(d.firstX, c.firstX) << c.id;
        EXPECT_EQ(d.secondX, c.secondX) << c.id;
    }
}

TEST(MpMissionResultsPanel, PawstarsSpreadByTheirCount) {
    struct Case {
        int64_t count;
        int32_t spacing, firstX;
    };
    const Case cases[] = {
        {4, 19, 52 - 3 * 19 / 2},
        {5, 19, 52 - 4 * 19 / 2},
        {6, 15, 52 - 5 * 15 / 2},
        {7, 13, 52 - 6 * 13 / 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mr::pawstarSpacing(c.count), c.spacing) << c.count;
        EXPECT_EQ(mr::firstPawstarX(c.count), c.firstX) << c.count;
    }
}

class MpMissionResultsHandOff : public test::GameTest {};

TEST_F(MpMissionResultsHandOff, TheMissionAndTheKeyboardGoToTheTitlesWordsAndTheGameResets) {
    struct Case {
        uint64_t mission;
        bool keyboardOnly;
        uint16_t word;
        const char* line;
    };
    const Case cases[] = {
        {0, false, 1, "regs[0x210] is 1 (mission 0)"},
        {7, true, 8, "regs[0x210] is 8 (mission 7)"},
    };
    for (const Case& c : cases) {
        test::FakeInput input;
        input.install(host);
        input.keyboardOnly[0] = c.keyboardOnly;
        host.mem().softResetRequest = 0;
        host.clearLog();
        mr::handOff(c.mission);
        EXPECT_EQ(host.mem().reg16(hw::reg::MISSION_RETURN), c.word);
        EXPECT_EQ(host.mem().reg16(hw::reg::KEYBOARD_ONLY), c.keyboardOnly ? 1 : 0);
        EXPECT_TRUE(host.logged(c.line)) << c.line;
        EXPECT_TRUE(host.logged("Soft reset time!"));
        EXPECT_NE(host.mem().softResetRequest, 0) << "the reload asked for";
    }
}

}  // namespace
