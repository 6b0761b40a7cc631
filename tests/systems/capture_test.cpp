/*
 * Checks the two halves of the capture system: the mark that makes one actor capturable and
 * flashes its sprite palette, and the record written when a creature is captured. The mark tests
 * run frames and compare the marked bank in the colour buffer with the row the system's step
 * points at, or look at which bank is taken and given back. The record tests fill in the save by
 * hand, capture a species, then read back the save, the toast queue, the storefront log and the
 * current script. All of this is global state, so the tests that loop over captures open a fresh
 * level for each case.
 */
#include "systems/capture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "actors/example/lantern.h"
#include "drune/translations/translations.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "scripts/zootelscripts.h"
#include "systems/cutscene.h"
#include "tests/actors/rides_fixture.h"
#include "tests/support/glyph_text.h"
#include "wendle/savedata.h"
#include "wendle/toasts.h"

namespace capturetest {
namespace {

using namespace ridetest;
namespace capture = systems::capture;
namespace pals = korri::kit::pal_manager;
using systems::actors::afCapturable;

// Each test starts with a level open and the capture system running in it. Tests that loop over
// captures call nextCase and then openLevel to get back to that start.
class CaptureSystem : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        openLevel();
    }
    void openLevel() {
        open(100);
        openCaptureSys();
    }
    static Actor* someActor(int64_t x) { return make(&actors::example::LanternImpl, x, 100); }
    // A bank holds 16 colours, so bank 3 starts 48 entries after kObjPalBase. The pointer goes
    // into colorBuf itself and therefore shows later writes too.
    static const uint16_t* bankColours(int64_t bank) { return &pals::colorBuf[pals::kObjPalBase + 16 * bank]; }
    // The 32 bytes are the bank's 16 colours of two bytes each, so one wrong colour is enough to
    // fail. The step must be a valid row of capturePalData.
    static bool bankShows(int64_t bank, int step) {
        return std::memcmp(bankColours(bank), capture::capturePalData[step], 32) == 0;
    }
    // The text of the newest toast, or "" when none waits.
    static std::string lastToast() {
        std::string text;
        toasts::Toast t;
        // Taking toasts until none is left empties the queue, so the next call sees just what was
        // raised after this one.
        while (toasts::takeToast(&t)) {
            text = t.text;
            // An owned text passes to whoever takes the toast and has to be freed here, after the
            // copy into the string above.
            if (t.owned) std::free(const_cast<char*>(t.text));
        }
        return text;
    }
};

// Each row shows for two frames; the end rows twice in a row, so one
// back-and-forth takes 64 frames: 0, 1, ... 15, 15, 14, ... 0, 0, 1 ...
TEST_F(CaptureSystem, TheFlashStepsThroughTheRowsBackAndForthEveryOtherFrame) {
    // The 32 steps of one round. 15 appears twice in the middle, and 0 twice where the end of the
    // list meets its start.
    std::vector<int> cycle;
    for (int i = 0; i < 16; ++i) cycle.push_back(i);
    for (int i = 15; i >= 0; --i) cycle.push_back(i);

    Actor* a = someActor(100);
    const int64_t bank = capture::makeCapturable(a);
    ASSERT_GE(bank, 0);
    EXPECT_EQ(capture::curCapturable(), a);
    EXPECT_TRUE(a->flags & afCapturable);
    std::vector<int> changes;
    // Read before the first frame, so that a first frame with an odd timer already has a step to
    // compare with.
    int64_t previous = capture::captureSys->flashStep;
    // 128 frames are two whole rounds, which covers both turning points and the wrap from the end
    // of a round to its start.
    for (int f = 0; f < 2 * 64; ++f) {
        frame();
        const int64_t step = capture::captureSys->flashStep;
        ASSERT_TRUE(bankShows(bank, static_cast<int>(step))) << "frame " << f;
        // The parity comes from the global timer and not from f, because the timer need not be
        // even when the loop starts.
        const bool mayChange = (systems::world::state.globalTimer & 1) == 0;
        if (mayChange) {
            // Recorded on each even frame, even if the step is the same as before; otherwise the
            // doubled 15 and 0 at the ends would be lost.
            changes.push_back(static_cast<int>(step));
        } else {
            EXPECT_EQ(step, previous) << "frame " << f;
        }
        previous = step;
    }
    ASSERT_EQ(changes.size(), 64u);
    // The first recorded change has already left row 0, hence the shift by one: entry 0 is step 1,
    // entries 14 and 15 are both 15, and entry 31 wraps to cycle[0], which is 0.
    for (size_t i = 0; i < changes.size(); ++i) EXPECT_EQ(changes[i], cycle[(i + 1) % cycle.size()]) << i;
    // A few colours of the rows, from green and cyan to yellow.
    struct Colour {
        int row, index;
        uint16_t bgr;
    };
    for (const Colour& c : {Colour{0, 0, 0x2220}, Colour{0, 1, 0x2E20}, Colour{7, 4, 0x3BCC}, Colour{9, 14, 0x0FFD},
                            Colour{15, 15, 0x2BFF}})
        EXPECT_EQ(capture::capturePalData[c.row][c.index], c.bgr) << c.row << "," << c.index;
}

TEST_F(CaptureSystem, WithoutACapturableActorNothingIsWritten) {
    Actor* a = someActor(100);
    const int64_t bank = capture::makeCapturable(a);
    ASSERT_GE(bank, 0);
    frames(2);
    capture::clearCapturable(a);
    EXPECT_FALSE(a->flags & afCapturable);
    EXPECT_EQ(capture::curCapturable(), nullptr);
    EXPECT_EQ(capture::captureBank(), -1);
    EXPECT_EQ(pals::objPals[bank], 0) << "the bank goes back";
    uint16_t* colours = &pals::colorBuf[pals::kObjPalBase + 16 * bank];
    // Paint the freed bank with a colour of the test's own. Six frames contain three even timer
    // values, so a flash still running would have overwritten it.
    for (int i = 0; i < 16; ++i) colours[i] = 0x1234;
    frames(6);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(colours[i], 0x1234) << i;
}

// One actor at a time holds the mark; another that qualifies meanwhile is
// refused and keeps its own colours until the first is gone.
TEST_F(CaptureSystem, ASecondActorWaitsUntilTheFirstIsGone) {
    Actor* first = someActor(100);
    Actor* second = someActor(140);
    const int64_t bank = capture::makeCapturable(first);
    ASSERT_GE(bank, 0);
    EXPECT_EQ(capture::makeCapturable(second), -1);
    EXPECT_EQ(capture::makeCapturable(first), -1) << "not twice either";
    EXPECT_FALSE(second->flags & afCapturable);
    capture::clearCapturable(second);
    EXPECT_EQ(capture::curCapturable(), first) << "clearing another actor changes nothing";
    // The actor is destroyed first and its mark cleared afterwards, so clearCapturable must still
    // recognise the holder by its pointer at that point.
    systems::actors::destroyActor(first);
    capture::clearCapturable(first);
    EXPECT_GE(capture::makeCapturable(second), 0);
    EXPECT_EQ(capture::curCapturable(), second);
}

// With every sprite bank taken the allocator would share bank 0 with
// whoever is drawn there: nothing is marked and nothing flashes.
TEST_F(CaptureSystem, WithEverySpriteBankTakenNothingBecomesCapturable) {
    // A non-zero entry means the bank is taken.
    for (uint8_t& used : pals::objPals) used = 1;
    Actor* a = someActor(100);
    EXPECT_EQ(capture::makeCapturable(a), -1);
    EXPECT_FALSE(a->flags & afCapturable);
    EXPECT_EQ(capture::curCapturable(), nullptr);
    // With a single bank free the result is known exactly, which also shows that the earlier
    // refusal left nothing behind that blocks a new try.
    pals::objPals[7] = 0;
    EXPECT_EQ(capture::makeCapturable(a), 7);
}

TEST_F(CaptureSystem, ASubsceneTakesTheBankAndTheResumeAnotherOne) {
    Actor* a = someActor(100);
    const int64_t bank = capture::makeCapturable(a);
    ASSERT_GE(bank, 0);
    drune::systems::suspendSystems();
    EXPECT_EQ(pals::objPals[bank], 0);
    // Suspending gave the bank back. Taking it here forces the resume to find a different one,
    // while the mark on the actor has to survive.
    pals::objPals[bank] = 1;  // the subscene's own sprites take it
    drune::systems::resumeSystems();
    EXPECT_GE(capture::captureBank(), 0);
    EXPECT_NE(capture::captureBank(), bank);
    EXPECT_EQ(capture::curCapturable(), a);
    frame();
    EXPECT_TRUE(bankShows(capture::captureBank(), static_cast<int>(capture::captureSys->flashStep)));
}

TEST_F(CaptureSystem, TheSceneChangeClosesTheSystemAndFreesItsBank) {
    Actor* a = someActor(100);
    const int64_t bank = capture::makeCapturable(a);
    drune::systems::closeLocalSystems();
    EXPECT_EQ(capture::captureSys, nullptr);
    EXPECT_EQ(capture::curCapturable(), nullptr);
    EXPECT_EQ(pals::objPals[bank], 0);
    EXPECT_EQ(capture::makeCapturable(a), -1) << "no system, no mark";
}

// ---- the record of a capture

struct SaveBefore {
    // One bit per species. The count is kept separately in the save, so a case must give the
    // number of bits set here by hand.
    uint32_t species = 0;
    uint8_t count = 0;
    bool zooScriptRan = false;
};

uint32_t bits(std::initializer_list<int> list) {
    uint32_t b = 0;
    for (int i : list) b |= 1u << i;
    return b;
}
// Bits 0 to 17, or 0x3FFFF. Species 18, the xeno, is left out: it raises the total from 18 to 19
// once captured but is not counted as a guest.
constexpr uint32_t kAllGuests = (1u << 18) - 1;  // species 0..17

TEST_F(CaptureSystem, ACaptureIsRecordedToastedAndReported) {
    struct Case {
        const char* name;
        SaveBefore before;
        int species;
        std::function<void()> scene;  // what else holds at the capture
        const char* script;           // the zoo script started, or none
        const char* toast;            // "" for none
        // Compared as a whole list, so the order matters too: an achievement comes before the
        // guest count.
        std::vector<std::string> storefront;
    };
    // These two states hold back the zoo script and nothing else: the cases using them still
    // expect the toast and the guest count.
    const auto dead = [] { player::state.mode = player::pmDead; };
    const auto talking = [] { systems::cutscene::bools |= systems::cutscene::cbDialogueOpen; };
    const Case cases[] = {
        {"first capture on a fresh save", {}, 7, nullptr, "ZootelOnFirstCapture", "1 of 18 critters discovered",
         {"STA_ZOO_GUESTS=1"}},
        {"a repeat", {bits({7}), 1, true}, 7, nullptr, nullptr, "", {}},
        {"a repeat before the zoo's first script ran", {bits({7}), 1, false}, 7, nullptr, "ZootelOnFirstCapture",
         "", {}},
        {"a second species", {bits({7}), 1, true}, 2, nullptr, nullptr, "2 of 18 critters discovered",
         {"STA_ZOO_GUESTS=2"}},
        {"the xeno first of all", {}, 18, nullptr, "ZootelOnXenoCapture", "1 of 19 critters discovered",
         {"STA_ZOO_GUESTS=0"}},
        {"after the xeno the total is 19", {bits({18}), 1, true}, 2, nullptr, nullptr,
         "2 of 19 critters discovered", {"STA_ZOO_GUESTS=1"}},
        {"during a dialogue", {}, 7, talking, nullptr, "1 of 18 critters discovered", {"STA_ZOO_GUESTS=1"}},
        {"with the player dead", {}, 7, dead, nullptr, "1 of 18 critters discovered", {"STA_ZOO_GUESTS=1"}},
        {"the frog", {bits({7}), 1, true}, 16, nullptr, nullptr, "2 of 18 critters discovered",
         {"ACH_ZOO_KAPPARAMA", "STA_ZOO_GUESTS=2"}},
        {"the frog again", {bits({7, 16}), 2, true}, 16, nullptr, nullptr, "", {}},
        {"the last guest", {kAllGuests & ~bits({5}), 17, true}, 5, nullptr, nullptr,
         "18 of 18 critters discovered", {"ACH_ZOO_FULL", "STA_ZOO_GUESTS=18"}},
        {"the last guest after the xeno", {(kAllGuests & ~bits({5})) | bits({18}), 18, true}, 5, nullptr, nullptr,
         "19 of 19 critters discovered", {"ACH_ZOO_FULL", "STA_ZOO_GUESTS=18"}},
        {"the xeno does not fill the zoo", {kAllGuests & ~bits({4, 5}), 16, true}, 18, nullptr,
         "ZootelOnXenoCapture", "17 of 19 critters discovered", {"STA_ZOO_GUESTS=16"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel();
        savedata::SaveRecord& sav = savedata::sav;
        sav.capturedSpecies = c.before.species;
        sav.captureCount = c.before.count;
        sav.zootelFlags = c.before.zooScriptRan ? 1u << capture::kFirstCaptureSeen : 0;
        if (c.scene) c.scene();
        host.clearLog();
        host.storefront.clear();
        // A script left from before would count as started by this capture, so the slot is emptied
        // last, after the scene is set.
        systems::cutscene::currentScript.proc = nullptr;

        capture::doCapture(c.species);

        // Worked out from the save as it was before the call. A repeat must leave the count alone
        // and the quest bit clear.
        const bool isNew = !(c.before.species & (1u << c.species));
        EXPECT_TRUE(sav.capturedSpecies & (1u << c.species));
        EXPECT_EQ(sav.captureCount, c.before.count + (isNew ? 1 : 0));
        EXPECT_EQ(savedata::testBit(sav.questActive, capture::kCaptureQuestBit), isNew);
        EXPECT_EQ(lastToast(), c.toast);
        EXPECT_EQ(host.storefront, c.storefront);
        // The scene's script, the last one started.
        const struct {
            const char* name;
            drune::lib::lcoro::CoroProc proc;
        } scenes[] = {{"ZootelOnFirstCapture", scripts::zootelscripts::ZootelOnFirstCapture},
                      {"ZootelOnXenoCapture", scripts::zootelscripts::ZootelOnXenoCapture}};
        for (const auto& scene : scenes) {
            // Both scripts are checked in each case, so a null name demands that neither was
            // started, and the first capture of the xeno must start its own script instead of the
            // general one.
            const bool started = c.script && std::string(c.script) == scene.name;
            EXPECT_EQ(systems::cutscene::currentScript.proc == scene.proc, started) << scene.name;
        }
    }
}

// The toast in every language (the table's own text with its two numbers
// put in), with numbers of two digits: every language holds them in reading
// order, Arabic too (its right-to-left toast lays them down so). Chinese
// reads the count first and the total in brackets.
TEST_F(CaptureSystem, TheToastIsInThePlayersLanguage) {
    struct Case {
        uint8_t language;
        const char* first;
        const char* second;
    };
    const Case cases[] = {{0, "12", "18"}, {1, "12", "18"}, {2, "12", "18"}, {3, "12", "18"},
                          {4, "12", "18"}, {5, "12", "18"}, {6, "12", "18"}, {7, "12", "18"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        nextCase();
        openLevel();
        setLanguage(c.language);
        // Eleven species without number 7, so capturing 7 is new and makes 12. Bit 18 is clear,
        // which keeps the total at 18.
        savedata::sav.capturedSpecies = bits({0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11});
        savedata::sav.captureCount = 11;
        capture::doCapture(7);
        std::string expected = drune::translations::getText(txtCreatureCaptured, c.language);
        for (const char* number : {c.first, c.second}) {
            const size_t at = expected.find("%d");
            // Each pass searches from the start and finds the next placeholder, because the one
            // before has already been replaced by digits.
            ASSERT_NE(at, std::string::npos);
            expected.replace(at, 2, number);
        }
        const std::string shown = lastToast();
        EXPECT_EQ(shown, expected);
        // The expected text above comes from the table itself; this literal also pins the table's
        // wording and the order of its numbers.
        if (c.language == 4) {
            EXPECT_EQ(shown, test::glyphText("已发现12种生物（共18种）"));
        }
    }
    // The English wording that the literal toasts in the other tests rely on.
    EXPECT_STREQ(drune::translations::getText(txtCreatureCaptured, 0), "%d of %d critters discovered");
}

TEST_F(CaptureSystem, AToastTextThatDoesNotTakeTwoNumbersFallsBackToEnglish) {
    struct Case {
        const char* text;
        const char* shown;
        bool logged;
    };
    // A text is accepted if it has exactly two number conversions; widths and a doubled percent
    // sign are allowed, so "%3d/%-2d %%" gives "  3/18 %". A string conversion, a third or missing
    // number, or a lone percent sign at the end brings the English text and a log line.
    const Case cases[] = {
        {"%d sur %d", "3 sur 18", false},
        {"%l sur %l", "3 sur 18", false},  // the handheld's own conversion
        {"%3d/%-2d %%", "  3/18 %", false},
        {"%s sur %d", "3 of 18 critters discovered", true},
        {"%d sur %d sur %d", "3 of 18 critters discovered", true},
        {"%d seul", "3 of 18 critters discovered", true},
        {"%d sur %", "3 of 18 critters discovered", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Cleared for each row, so the message of a rejected text is not counted for the next one.
        host.clearLog();
        char out[capture::kToastBytes] = {};
        capture::formatCaptureToast(out, c.text, 1, 3, 18);
        EXPECT_STREQ(out, c.shown);
        EXPECT_EQ(host.loggedContaining("Capture toast:"), c.logged);
    }
    char out[capture::kToastBytes] = {};
    // With its numbers the text would be 205 characters long: 200 letters and " 3 18". The result
    // must fill the buffer up to the terminating zero and no further.
    std::string longText(200, 'x');
    longText += " %d %d";
    capture::formatCaptureToast(out, longText.c_str(), 0, 3, 18);
    EXPECT_EQ(std::strlen(out), static_cast<size_t>(capture::kToastBytes - 1)) << "cut to the buffer";
}

}  // namespace
}  // namespace capturetest
