// The two-player mission results: the states' times and names; the panel's
// run time (the same in every language), the texts it fills in, the mission number's
// digits and the pawstar row; the hand-off to the title. Then the scene in
// the game's own frame: how it begins (straight or after the backdrop's
// transition), its states on the real-time clock, the one state that hears
// player 0's keys, the fade and the hand-off, what the panel shows, the
// texts fitting their places, and that leaving gives everything back.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "drune/audio/sounds.h"
#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/translations/translations.h"
#include "fake_input.h"
#include "game_input_host.h"
#include "game_test.h"
#include "gameinput.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/tte/writer.h"
#include "minigames/general/realtime_timer.h"
#include "missions.h"
#include "savedata.h"
#include "scenes/mpmissionresults.h"
#include "systems/resultstransition.h"
#include "wendle/main.h"

extern "C" {
// Bound by hand with C linkage: ResultsScene::frame calls this first and then
// korriAppHandleIrq(0), and the pair makes one whole game frame.
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace mr = scenes::mpmissionresults;

// The times are points on one running clock, not lengths of the states: rsDogsIn gives way past
// 1.7, although it began at 1.2. The comparison is strict, so at exactly 1.2 rsBackdropIn still
// stays and at 1.21 it moves on.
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
    // The last three states stay put even at 100 seconds, since what ends them is not the clock.
    for (const Case& c : cases)
        EXPECT_EQ(mr::stateAfter(c.state, c.seconds), c.next) << mr::stateName(c.state) << " at " << c.seconds;
    // These names also form the "State: ..." log lines that the scene tests below look for, so
    // renaming a state breaks both.
    EXPECT_STREQ(mr::stateName(mr::rsBackdropIn), "BackdropIn");
    EXPECT_STREQ(mr::stateName(mr::rsResultsShow), "ResultsShow");
    EXPECT_STREQ(mr::stateName(mr::rsFadeOut), "FadeOut");
}

// Sixty frames make a second and the remainder is dropped: 19800 / 60 is 330 seconds, shown as
// 00:05:30, and 59 frames more than 12:34:56 change nothing. The last case shows the cap, as
// 4294967294 frames would be over 19884 hours and the hours have two digits.
TEST(MpMissionResultsPanel, TheRunsTimeReadsTheRightWayInEveryLanguage) {
    struct Case {
        uint64_t frames;
        const char* shown;
    };
    const Case cases[] = {
        {0, "00:00:00"},
        {(1 * 3600 + 2 * 60 + 3) * 60, "01:02:03"},
        {19800, "00:05:30"},
        {(12 * 3600 + 34 * 60 + 56) * 60 + 59, "12:34:56"},
        {21599940, "99:59:59"},
        {21599941, "99:59:59"},  // held there
        {0xFFFFFFFEu, "99:59:59"},
    };
    for (const Case& c : cases) {
        // The shown time needs nine bytes, eight characters and the terminator.
        char out[16];
        mr::formatRunTime(out, sizeof out, c.frames);
        EXPECT_STREQ(out, c.shown) << c.frames;
    }
}

// The mark may stand at either end of the text, since translations differ in order, and a text
// without a mark comes out unchanged.
TEST(MpMissionResultsPanel, TextsTakeTheTimeInPlaceOfTheirMark) {
    char out[32];
    mr::fillIn(out, sizeof out, "par: %s", "00:05:30");
    EXPECT_STREQ(out, "par: 00:05:30");
    mr::fillIn(out, sizeof out, "%s :best", "00:05:30");
    EXPECT_STREQ(out, "00:05:30 :best");
    mr::fillIn(out, sizeof out, "best", "00:05:30");
    EXPECT_STREQ(out, "best");
    // The size passed counts the terminator, so 10 leaves room for nine characters: the five of
    // "par: " and the first four of the time. The real buffer is larger, so what is tested is the
    // limit given, not the array.
    mr::fillIn(out, 10, "par: %s", "00:05:30");
    EXPECT_STREQ(out, "par: 00:0") << "cut to the buffer, ended";
}

// The number shown is the id plus one, always with two digits here, centred on x 60. The first
// digit takes 43 px and the second 32, and a one takes 19 less in either place. For "08" the sum
// is 75, half of it rounds down to 37, so the digits start at 23 and 66; for "11" the sum is 37,
// which gives 42 and 66.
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

// The row is centred on x 52: the first pawstar stands half the span to the left, the span being
// (count - 1) * spacing. Seven at 13 px span 78, so they run from 13 to 91. The spacing shrinks
// from six on, which keeps the span near that of five pawstars (76).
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

// Plain GameTest is enough, as handOff is called directly, with no scene set and no frames run.
class MpMissionResultsHandOff : public test::GameTest {};

// The mission is stored one up, so mission 0 gives 1 and can be told from a register left at zero.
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
        // Made anew for each case, so the keyboard flag of one case does not reach the next.
        test::FakeInput input;
        input.install(host);
        input.keyboardOnly[0] = c.keyboardOnly;
        // handOff leaves the request set and both cases log the same reset line; without clearing
        // the two here, the second case could pass on what the first left behind.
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

// ---------------------------------------------------------------- the scene

namespace rtx = systems::resultstransition;
namespace rt = minigames::general::realtime_timer;
namespace gfx = korri::graphics;

// Default keyboard bindings of player 0.
constexpr int32_t kConfirm = 'z', kCancel = 'x', kPause = '\r';
using Keys = std::set<int32_t>;

// Runs the scene through the game's own update and interrupt entry points, with time moved by
// hand, so every state change falls in a predictable frame. Tests call enter, step with frame or
// until, then read the scene's record, the log and the sprite table. To leave, they set NilScene
// and run one more frame.
class ResultsScene : public input_game_test::GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        wendle::boot();
        frame();
    }
    // One game frame, a sixtieth of a second on the host's clock, with these
    // keyboard keys held.
    void frame(const Keys& keys = {}) {
        // Keys and time are set before the update, so the scene sees both in this same frame; a
        // key passed here can change the state before frame returns.
        holdKeyboard(keys);
        host.perfTime += 1.0 / 60.0;
        korriAppUpdate();
        korriAppHandleIrq(0);
        keysBefore = keysNow;
    }
    void frames(int n, const Keys& keys = {}) {
        for (int i = 0; i < n; ++i) frame(keys);
    }
    // A run of `mission` that took `playtime` frames ends: straight into the
    // scene, or after the transition has closed the backdrop (0.9 s on its
    // clock). The scene's show and first update have run.
    void enter(uint64_t mission, uint32_t playtime, bool fromTransition, bool otherRoute = false) {
        // The two routes differ in the backdrop and the clock. After the transition both halves
        // already stand at kClosed and the clock reads 0.9, and the frame at the end adds a
        // sixtieth. Straight in, the transition's state is blank and the clock is left alone, so
        // that a test can see the scene reset it.
        missions::beginMission(mission);
        missions::mpFoundAltPath = otherRoute;
        savedata::state.playtime = playtime;
        savedata::pausePlaytime();
        rtx::state = {};
        if (fromTransition) {
            rtx::state.backdropLeftXPos = rtx::state.backdropLeftXTarget = rtx::kClosed;
            rtx::state.backdropRightXPos = rtx::state.backdropRightXTarget = rtx::kClosed;
            rt::rtTimerReset(0.0);
            host.perfTime += 0.9;
        }
        // Cleared just before the scene is set, so any sound or log line read afterwards comes
        // from this entry.
        drune::audio::soundState.lastSound = 0;
        host.clearLog();
        drune::scenes::setScene(&mr::MultiplayerMissionResults);
        frame();
    }
    // Valid only while the scene has its record, that is after enter and until the frame that
    // follows setting NilScene.
    static mr::Results& t() { return *mr::state.record; }
    // Gives 0xFF while there is no record, so until can poll at any time without following a null
    // pointer.
    static uint8_t current() { return mr::state.record ? t().state : 0xFF; }
    // Frames until the scene is in `state` (at most `limit`), keys held.
    void until(uint8_t state, int limit = 600, const Keys& keys = {}) {
        // Runs no frame if the state is already there. The default limit is ten seconds of frames,
        // well past the last timed change at 6.0.
        for (int i = 0; i < limit && current() != state; ++i) frame(keys);
        ASSERT_EQ(current(), state) << mr::stateName(state);
    }
    // The sprites written in the last frame whose tiles are the sprite's.
    static std::vector<OBJ_ATTR> drawnOf(const mr::Sprite& s, int tileCount) {
        // A sprite is known by its tiles: the low 11 bits of attr2 are compared with the range
        // starting at its first tile. tileCount must cover all its pictures, or the sprites
        // showing a later one are missed.
        const uint32_t first = s.attr2 & 0x7FF;
        std::vector<OBJ_ATTR> out;
        // The table fills from its end downwards, so the entries in use run from objNumPrev to the
        // end. The result is therefore in reverse drawing order, with the last one drawn at the
        // front.
        for (int64_t k = drune::objs::objNumPrev; k < drune::objs::kObjCount; ++k) {
            const OBJ_ATTR& e = korri::kit::oamMem()[k];
            const uint32_t tile = e.attr2 & 0x7FF;
            if (tile >= first && tile < first + static_cast<uint32_t>(tileCount)) out.push_back(e);
        }
        return out;
    }
    // The position is the upper half of the word, read as signed so that a sprite partly off the
    // left edge gives a negative x.
    static int16_t xOf(const OBJ_ATTR& e) { return static_cast<int16_t>(e.attr1 >> 16); }
};

TEST_F(ResultsScene, StraightInItClosesTheBackdropFirstAfterTheTransitionTheFiguresCome) {
    struct Case {
        const char* name;
        bool fromTransition;
        const char* line;
        uint8_t state;
        bool timerReset;
    };
    const Case cases[] = {
        {"straight in", false, "State: BackdropIn", mr::rsBackdropIn, true},
        {"after the transition", true, "State: DogsIn", mr::rsDogsIn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A value the clock could not reach by itself: going straight in, it reads exactly 0.0
        // only if the scene resets it. The other case does not depend on this, as enter sets the
        // clock there.
        rt::rtTimerReset(-5.0);
        enter(0, 19800, c.fromTransition);
        ASSERT_NE(mr::state.record, nullptr);
        EXPECT_TRUE(logged(c.line));
        EXPECT_EQ(t().state, c.state);
        const double s = rt::rtTimerGetCurrentTime();
        if (c.timerReset) {
            EXPECT_DOUBLE_EQ(s, 0.0) << "reset at show, in this frame";
            EXPECT_EQ(drune::audio::soundState.lastSound, 71);
        } else {
            EXPECT_NEAR(s, 0.9 + 1.0 / 60.0, 1e-6) << "the transition's clock runs on";
            EXPECT_EQ(t().deduver.targetY, 4 * 256) << "the figures come";
            EXPECT_NE(drune::audio::soundState.lastSound, 71);
        }
        // The change of scene needs a frame to take effect; it drops the record, so the next case
        // starts with none.
        drune::scenes::setScene(&drune::scenes::NilScene);
        frame();
    }
}

TEST_F(ResultsScene, StatesFollowTheClockAndHeldKeysDoNothing) {
    // Every key player 0 could leave with, held from before the results
    // appear: the states still come on the clock alone, and none leads on.
    const Keys held = {kConfirm, kCancel, kPause};
    // enter runs its own frame with no keys, so these go down again in the first frame of the
    // loop, while the backdrop is still coming in. From then on they stay down, and no new press
    // happens once the results are shown.
    holdKeyboard(held);
    frame(held);
    enter(3, 18000, false);
    struct Change {
        uint8_t state;
        double after;  // seconds on the clock
    };
    const Change changes[] = {
        {mr::rsDogsIn, 1.2},        {mr::rsAccoladesShow1, 1.7}, {mr::rsAccoladesShow2, 2.2},
        {mr::rsAccoladesHide, 3.9}, {mr::rsResultsIn, 4.1},      {mr::rsResultsShow, 6.0},
    };
    bool closing = false, blinked = false;
    for (const Change& c : changes) {
        // The clock is read right after the frame that changed something, so it must be past the
        // limit by no more than one frame. The 1e-9 allows for rounding in the many added
        // sixtieths.
        for (int i = 0; i < 600 && current() != c.state; ++i) {
            frame(held);
            const double s = rt::rtTimerGetCurrentTime();
            // Caught the first time it is seen: the halves get their target together, half a
            // second in, well before the state itself changes at 1.2.
            if (!closing && rtx::state.backdropLeftXTarget == rtx::kClosed) {
                closing = true;
                EXPECT_GT(s, 0.5);
                EXPECT_LE(s, 0.5 + 1.0 / 60.0 + 1e-9);
                EXPECT_EQ(rtx::state.backdropRightXTarget, rtx::kClosed);
            }
            // -1 means the blink has not begun. It starts at ten and loses one in the same frame,
            // hence 9. The other nine take 0.15 seconds, so it is over by about 3.87, before the
            // accolades hide at 3.9.
            if (!blinked && t().blink != -1) {
                blinked = true;
                EXPECT_GT(s, 3.7);
                EXPECT_LE(s, 3.7 + 1.0 / 60.0 + 1e-9);
                EXPECT_EQ(t().blink, 9) << "ten frames, one gone at once";
            }
        }
        ASSERT_EQ(current(), c.state) << mr::stateName(c.state);
        const double s = rt::rtTimerGetCurrentTime();
        EXPECT_GT(s, c.after) << mr::stateName(c.state);
        EXPECT_LE(s, c.after + 1.0 / 60.0 + 1e-9) << mr::stateName(c.state);
        EXPECT_TRUE(logged(std::string("State: ") + mr::stateName(c.state)));
    }
    EXPECT_TRUE(closing);
    EXPECT_TRUE(blinked);
    EXPECT_EQ(t().blink, 0);
    // Two more seconds with the keys down, in the one state that listens to them.
    frames(120, held);
    EXPECT_EQ(current(), mr::rsResultsShow) << "keys held since before do not lead on";
    EXPECT_FALSE(logged("State: FadeOut"));
}

TEST_F(ResultsScene, OnlyAFreshPressOfPlayer0LeadsToTheFadeAndTheHandOff) {
    struct Case {
        const char* name;
        uint64_t mission;
        int32_t key;
        const char* line;
    };
    const Case cases[] = {
        {"confirm, mission 0", 0, kConfirm, "regs[0x210] is 1 (mission 0)"},
        {"cancel, mission 7", 7, kCancel, "regs[0x210] is 8 (mission 7)"},
        {"pause, mission 3", 3, kPause, "regs[0x210] is 4 (mission 3)"},
    };
    // Player 1's confirm and cancel on the keyboard.
    const Keys robotKeys = {'f', 'g'};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();  // as the reload after the last case's reset does
        wendle::boot();
        frame();
        // Entering after the transition skips the backdrop state and starts at about 0.92 on the
        // clock, so the results are up after some 305 frames, inside the limit of until.
        enter(c.mission, 30000, true);
        until(mr::rsResultsShow);
        // Player 1's keys never end the results.
        frame(robotKeys);
        // Proves that the key did reach player 1's controls; otherwise the unchanged state below
        // would prove nothing.
        EXPECT_NE(gameinput::controls[1].keysNow & 1u << gameinput::gkConfirm, 0u) << "player 1 presses confirm";
        // Thirty frames with nothing held, which also makes the key below a fresh press.
        frames(30);
        EXPECT_EQ(current(), mr::rsResultsShow);
        drune::audio::soundState.lastSound = 0;
        // The press is acted on within this one frame: state, log line and sound are all checked
        // without running another.
        frame({c.key});
        EXPECT_EQ(current(), mr::rsFadeOut);
        EXPECT_TRUE(logged("State: FadeOut"));
        EXPECT_EQ(drune::audio::soundState.lastSound, 168);
        host.mem().softResetRequest = 0;
        // The fade is not timed by the state clock, so the loop waits for the reset request
        // itself, for two seconds at most.
        for (int i = 0; i < 120 && !host.mem().softResetRequest; ++i) frame();
        EXPECT_NE(host.mem().softResetRequest, 0) << "the reload asked for once the fade is done";
        EXPECT_EQ(host.mem().reg16(hw::reg::MISSION_RETURN), c.mission + 1);
        EXPECT_TRUE(logged(c.line));
        EXPECT_TRUE(logged("Soft reset time!"));
        host.mem().softResetRequest = 0;
        host.mem().reg16(hw::reg::MISSION_RETURN) = 0;
    }
}

TEST_F(ResultsScene, TheRunIsStoredBeforeAnythingShowsAndTheBestLineReadsIt) {
    struct Case {
        const char* name;
        uint32_t bestBefore, run;
        uint32_t bestAfter;
    };
    const Case cases[] = {
        {"first clear", missions::kNotCleared, 40000, 40000},
        {"a new best", 30000, 25000, 25000},
        {"slower: the best stays", 20000, 25000, 20000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The best time is planted before entering, because the first frame of the scene already
        // stores the run; the check after enter runs no further frame.
        savedata::sav.missionBestTimes[2] = c.bestBefore;
        enter(2, c.run, true);
        EXPECT_EQ(savedata::sav.missionBestTimes[2], c.bestAfter);
        // Built after the run is stored, so the best line reads the updated record. In the slower
        // case the run is 25000 frames, 00:06:56, while the best stays at 20000, 00:05:33.
        const mr::PanelTimes shown = mr::panelTimes(2, c.run, 0);
        char run[16], best[16];
        mr::formatRunTime(run, sizeof run, c.run);
        mr::formatRunTime(best, sizeof best, c.bestAfter);
        EXPECT_STREQ(shown.run, run);
        EXPECT_EQ(std::string(shown.best), std::string("best: ") + best);
        EXPECT_STREQ(shown.par, "par: 00:05:30");
        if (c.bestAfter == c.run) {
            EXPECT_NE(std::string(shown.best).find(shown.run), std::string::npos) << "the run's time in both lines";
        }
        drune::scenes::setScene(&drune::scenes::NilScene);
        frame();
    }
    // Arabic: the times stand as in every language (the right-to-left line
    // lays a time down whole).
    const mr::PanelTimes arabic = mr::panelTimes(2, (1 * 3600 + 2 * 60 + 3) * 60, 6);
    // For the par line the test looks for the time alone, since the words around it are the
    // translation's own.
    EXPECT_STREQ(arabic.run, "01:02:03");
    EXPECT_NE(std::string(arabic.par).find("00:05:30"), std::string::npos) << arabic.par;
}

// The counts come from the missions themselves: 3 has four pawstars, 5 has six and 1 has seven,
// which covers three of the spacings tested above.
TEST_F(ResultsScene, ThePanelShowsTheOtherRouteOnlyWhenTakenAndEveryPawstarInItsPlace) {
    struct Case {
        const char* name;
        uint64_t mission;
        bool otherRoute;
        int pawstars, spacing;
    };
    const Case cases[] = {
        {"four pawstars, no other route", 3, false, 4, 19},
        {"seven pawstars, the other route", 1, true, 7, 13},
        {"six pawstars, the other route", 5, true, 6, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pawstar 0 found in an earlier run, pawstar 1 in this one too.
        savedata::sav.missionPawstars[c.mission] = 0;
        enter(c.mission, 20000, true, c.otherRoute);
        // Pawstar 1 is marked through the mission's own call, while pawstar 0 is set just as a bit
        // in the save. That difference is what lets the panel draw one whole and the other half
        // shown.
        missions::markPawstarFound(static_cast<int64_t>(c.mission), 1);
        savedata::sav.missionPawstars[c.mission] |= 1;
        until(mr::rsResultsShow);
        frames(30);  // the panel in place
        ASSERT_EQ(t().panel.x, 0);
        const auto bar = drawnOf(t().bar, 6);
        // The bar is seven pieces, 16 px apart from x 8, so the last one drawn stands at 104 and
        // the bar is 112 px wide.
        EXPECT_EQ(bar.size(), c.otherRoute ? 7u : 0u);
        // The label's sprite is prepared on either route; what depends on the route is whether it
        // turns up in the sprite table.
        EXPECT_EQ(t().barLabel.tilesPerSprite != 0, true);
        bool labelDrawn = false;
        const uint32_t labelTile = t().barLabel.attr2 & 0x7FF;
        for (int64_t k = drune::objs::objNumPrev; k < drune::objs::kObjCount; ++k)
            labelDrawn |= (korri::kit::oamMem()[k].attr2 & 0x7FF) == labelTile;
        EXPECT_EQ(labelDrawn, c.otherRoute);
        if (c.otherRoute) {
            EXPECT_EQ(xOf(bar.front()), 8 + 16 * 6) << "drawn from the left, the table fills from its end";
        }

        // Eight tiles cover both pictures, the found one at offset 0 and the empty one at 4, so
        // all the mission's pawstars are counted whichever they show.
        const auto stars = drawnOf(t().pawstar, 8);
        ASSERT_EQ(static_cast<int>(stars.size()), c.pawstars);
        const uint32_t first = t().pawstar.attr2 & 0x7FF;
        for (int k = 0; k < c.pawstars; ++k) {
            // Drawn in order; the sprite table fills from its end.
            const OBJ_ATTR& e = stars[static_cast<size_t>(c.pawstars - 1 - k)];
            // With seven pawstars the positions are 13, 26, 39 and so on up to 91.
            EXPECT_EQ(xOf(e), mr::firstPawstarX(c.pawstars) + k * c.spacing) << k;
            EXPECT_EQ(static_cast<int16_t>(e.attr0 >> 16), 114) << k;
            EXPECT_EQ((e.attr2 & 0x7FF) - first, k <= 1 ? 0u : 4u) << "found or empty, pawstar " << k;
            EXPECT_EQ((e.attr0 & 0x400) != 0, k == 0) << "only the earlier run's pawstar half shown, " << k;
        }
        drune::scenes::setScene(&drune::scenes::NilScene);
        frame();
    }
}

TEST_F(ResultsScene, ThePanelsTextsFitTheirPlacesInEveryLanguage) {
    // Measures with a text context of its own and puts the previous one back, so the game's writer
    // is not disturbed. The right margin is as wide as it goes, so that a long text is measured on
    // one line and not wrapped.
    auto width = [](const TFont* font, const char* text) {
        static TTC measuring;
        TTC* previous = tte_get_context();
        measuring.font = font;
        measuring.marginLeft = 0;
        measuring.marginRight = 0x7FFF;
        tte_set_context(&measuring);
        const int w = tte_get_text_size(text).x;
        tte_set_context(previous);
        return w;
    };
    for (uint8_t language = 0; language < 8; ++language) {
        SCOPED_TRACE(static_cast<int>(language));
        auto text = [&](uint16_t id) { return drune::translations::getText(id, language); };
        EXPECT_LE(width(&DialogueFont, text(txtMpResultsLine1)), 112) << text(txtMpResultsLine1);
        EXPECT_LE(width(&DialogueFont, text(txtMpResultsLine2)), 112) << text(txtMpResultsLine2);
        // The huge frame count is held at 99:59:59, so this measures the full eight-character time
        // in each language.
        const mr::PanelTimes widest = mr::panelTimes(4, 0xFFFFFFFEu, language);
        EXPECT_LE(width(&DialogueFont, widest.run), 120);
        EXPECT_LE(width(&SmallFont, widest.par), 120 - 2 * 7) << widest.par;
        // The best line reads the save, so the longest time is planted there first: 21599940
        // frames are exactly 99:59:59.
        savedata::sav.missionBestTimes[4] = 21599940;
        EXPECT_LE(width(&SmallFont, mr::panelTimes(4, 0, language).best), 120 - 2 * 7);
        // The route's label on its bar: from 12 px into the bar to 4 px short of its end.
        EXPECT_LE(width(&SmallFont, text(txtMpAltRoute)), 112 - 12 - 4) << text(txtMpAltRoute);
    }
}

// The scene is left from three different states, since it must clean up whatever it holds by then.
// The other route is taken in all of them, so the bar and its label are among the things to give
// back.
TEST_F(ResultsScene, LeavingGivesTilesAndPaletteBanksBack) {
    struct Case {
        const char* name;
        bool fromTransition;
        uint8_t leaveIn;
    };
    const Case cases[] = {
        {"backdrop closing", false, mr::rsBackdropIn},
        {"banners up", true, mr::rsAccoladesShow2},
        {"panel showing", true, mr::rsResultsShow},
    };
    // This palette is counted by its users, so besides the banks the count too must return to what
    // it was.
    const auto& shared = gfx::palUsages[gfx::staticGfxData[gfx::gfxMpResultsBannerStrip].paletteId];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting point is taken with no scene up, after a frame that lets the change happen.
        drune::scenes::setScene(&drune::scenes::NilScene);
        frame();
        const auto tilesBefore = korri::kit::obj_tile_manager::state;
        const auto banksBefore = korri::kit::pal_manager::banksState;
        const auto usersBefore = gfx::palUsers(shared);
        enter(6, 20000, c.fromTransition, true);
        until(c.leaveIn);
        // Shows that the scene did take tiles; without this, the equality after leaving could hold
        // for a scene that took none.
        EXPECT_NE(korri::kit::obj_tile_manager::state, tilesBefore);
        drune::scenes::setScene(&drune::scenes::NilScene);
        frame();
        EXPECT_EQ(mr::state.record, nullptr);
        EXPECT_EQ(korri::kit::obj_tile_manager::state, tilesBefore);
        EXPECT_EQ(korri::kit::pal_manager::banksState, banksBefore);
        EXPECT_EQ(gfx::palUsers(shared), usersBefore);
        // Blending must be off as well, or the next scene would start with this one's blend
        // settings.
        EXPECT_EQ(host.mem().reg16(hw::reg::BLDCNT), 0);
    }
}

}  // namespace

