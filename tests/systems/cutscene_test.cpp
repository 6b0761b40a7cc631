#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drune/systems/fader.h"
#include "engine_fixture.h"
#include "drune/lib/lcoro.h"
#include "gameinput.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/cutscene_links.h"
#include "systems/debris.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "systems/overlay/itempopup.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/overlay/friendpopup.h"
#include "systems/overlay/palettepicker.h"
#include "systems/overlay/scorecard.h"
#include "wendle/utils.h"

namespace {

namespace cs = systems::cutscene;
namespace ov = systems::overlay;
namespace box = systems::overlay::dialogue;
namespace itempopup = systems::overlay::itempopup;
namespace links = systems::cutscene::links;
namespace lcoro = drune::lib::lcoro;
namespace fader = drune::systems::fader;

constexpr uint32_t kConfirm = 1u << gameinput::gkConfirm;
constexpr uint32_t kCancel = 1u << gameinput::gkCancel;

void setKeys(int p, uint32_t now, uint32_t before) {
    gameinput::controls[p].keysNow = now;
    gameinput::controls[p].keysBefore = before;
}
uint32_t keysNow(int p) { return gameinput::controls[p].keysNow; }

std::vector<std::string> gTrace;
void mark(const char* what) { gTrace.emplace_back(what); }

class Cutscene : public camtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        links::reset();
        links::inputLock() = 0;
        releaseKeys();
        utils::commonTextBuffer[0] = '\0';
        openOverlaySys();
        openFaderSys();
        fader::setFade(0);
        openCutsceneSys();
        gTrace.clear();
    }
    // The interacting player presses confirm this frame (and not the one before).
    static void pressConfirm() { setKeys(links::interactorPlayerId(), kConfirm, 0); }
    static void holdKeys() {
        const int p = links::interactorPlayerId();
        setKeys(p, keysNow(p), keysNow(p));
    }
    static void releaseKeys() {
        setKeys(0, 0, 0);
        setKeys(1, 0, 0);
    }
    // Frames until the box is in the state (it slides in or out through the
    // overlay system's updates); -1 when it does not get there.
    static int updatesUntilBox(uint8_t wanted, int limit = 40) {
        for (int n = 1; n <= limit; ++n) {
            updateSystems();
            if (box::state.dialogueState == wanted) return n;
        }
        return -1;
    }
    static void boxUp() { ASSERT_GT(updatesUntilBox(box::bsShown), 0); }
    // Slid out: hidden again, or closed by what its hide procedure switched to.
    static void boxGone() {
        int n = 0;
        do updateSystems();
        while (++n < 40 && box::state.dialogueState != box::bsHidden && box::state.dialogueState != box::bsClosed);
        ASSERT_LT(n, 40);
    }
    // The player closes the popup that is up.
    // Ends the popup up now: the item and new-app popups as the player does,
    // confirm once they wait; the others by closing them at once.
    static void closePopup() {
        const uint8_t kind = ov::state.currentOverlay;
        if (kind == ov::okScorecard) {
            systems::overlay::scorecard::close();  // leaves at once, its completion run
            return;
        }
        if (kind == ov::okPalettePicker) {
            systems::overlay::palettepicker::close();  // likewise
            return;
        }
        if (kind == ov::okFriendPopup) {
            systems::overlay::friendpopup::close();  // likewise
            return;
        }
        if (kind != ov::okItemPopup && kind != ov::okNewAppPopup) return;
        const auto which = kind == ov::okItemPopup ? itempopup::wItem : itempopup::wNewApp;
        const auto& p = itempopup::state.popups[which];
        for (int i = 0; i < 60 && p.completion && ov::state.currentOverlay == kind; ++i) {
            gameinput::controls[0].keysBefore = 0;
            gameinput::controls[0].keysNow = p.state == itempopup::psWaiting ? 1u << gameinput::gkConfirm : 0;
            itempopup::update(which);  // the overlay system's part of a frame
        }
        gameinput::controls[0].keysNow = 0;
    }
    static bool friendCardUp() { return systems::overlay::friendpopup::state.popupState != 0; }
    // What the popup up shows: a pickup, an app, a minigame.
    static int64_t shownValue(uint8_t kind) {
        if (kind == ov::okItemPopup) return itempopup::state.popups[itempopup::wItem].value;
        if (kind == ov::okNewAppPopup) return itempopup::state.popups[itempopup::wNewApp].value;
        if (kind == ov::okScorecard) return systems::overlay::scorecard::state.popupMinigame;
        if (kind == ov::okFriendPopup && friendCardUp()) return systems::overlay::friendpopup::state.friendOrd;
        return -1;
    }
    // Updates until the trace grows; the number of updates, or -1.
    static int updatesUntilMark(int limit = 100) {
        const size_t before = gTrace.size();
        for (int n = 1; n <= limit; ++n) {
            updateSystems();
            if (gTrace.size() > before) return n;
        }
        return -1;
    }
};

TEST_F(Cutscene, WaitsResumeOnTheRightUpdate) {
    cs::startScript([](lcoro::Coro&) {
        mark("start");
        cs::wait(20);
        mark("after wait");
        cs::yieldSafe();
        mark("after yield");
        cs::wait(0);
        mark("after zero wait");
    });
    EXPECT_EQ(gTrace, std::vector<std::string>{"start"});  // ran at once, in the starter's frame
    EXPECT_TRUE(cs::scriptInProgress());
    EXPECT_EQ(updatesUntilMark(), 21);
    EXPECT_EQ(updatesUntilMark(), 1);
    EXPECT_EQ(updatesUntilMark(), 1);
    updateSystems();
    EXPECT_FALSE(cs::scriptInProgress());
}

// A script started over a live one owes nothing to the old one's waits: a
// yield goes on at the next update, whether the old script still had frames
// of a wait to count or waited for the advance key under its line.
TEST_F(Cutscene, AScriptStartedOverALiveOneStartsWithoutItsWaits) {
    const lcoro::CoroProc replacement = [](lcoro::Coro&) {
        mark("replacement");
        cs::yieldSafe();
        mark("replacement resumed");
    };
    const lcoro::CoroProc olds[] = {
        [](lcoro::Coro&) {
            cs::wait(200);
            mark("never");
        },
        [](lcoro::Coro&) {
            cs::preSay(1);
            std::strcpy(utils::commonTextBuffer, "Cut off.");
            box::doReveal();
            cs::postSay();
            mark("never");
        },
    };
    for (const lcoro::CoroProc old : olds) {
        SCOPED_TRACE(old == olds[0] ? "over a wait" : "over a line");
        gTrace.clear();
        cs::startScript(old);
        updateSystems(9);
        for (int n = 0; n < 100 && box::state.isRevealing; ++n) updateSystems();  // the line is all shown
        cs::startScript(replacement);
        EXPECT_EQ(gTrace, std::vector<std::string>{"replacement"});
        EXPECT_EQ(cs::bools & cs::cbWaitingForAdvance, 0);
        EXPECT_EQ(updatesUntilMark(300), 1) << "no press, no wait left over";
        EXPECT_EQ(gTrace.back(), "replacement resumed");
        updateSystems();
        EXPECT_FALSE(cs::scriptInProgress());
        EXPECT_EQ(links::inputLock(), 0);
    }
}

TEST_F(Cutscene, ADialogueLineWaitsForTheAdvanceKeyAndTheFirstPressFinishesTheReveal) {
    links::interactorPlayerId() = 1;
    cs::startScript([](lcoro::Coro&) {
        cs::preSay(4);
        std::strcpy(utils::commonTextBuffer, "A line long enough to be cut short.");
        box::doReveal();
        cs::postSay();
        mark("advanced");
    });
    EXPECT_EQ(links::inputLock(), 1);
    EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
    EXPECT_EQ(box::state.speaker, 4);
    EXPECT_EQ(cs::bools & (cs::cbDialogueOpen | cs::cbWaitingForAdvance), cs::cbDialogueOpen | cs::cbWaitingForAdvance);
    boxUp();
    updateSystems(5);
    setKeys(0, kConfirm, 0);  // the other player's press counts for nothing
    updateSystems();
    EXPECT_FALSE(box::state.instantReveal);

    pressConfirm();
    updateSystems();
    EXPECT_TRUE(box::state.instantReveal);  // the reveal is finished at once
    EXPECT_TRUE(gTrace.empty());
    holdKeys();  // still held: no new press
    for (int n = 0; n < 30 && box::state.isRevealing; ++n) updateSystems();
    EXPECT_FALSE(box::state.isRevealing);
    EXPECT_TRUE(gTrace.empty());
    releaseKeys();
    links::interactorPlayerId() = 1;
    setKeys(1, kCancel, 0);
    updateSystems();
    EXPECT_EQ(gTrace, std::vector<std::string>{"advanced"});
    // The box was up: it slides out, and only then is the lock released.
    EXPECT_EQ(links::inputLock(), 1);
    EXPECT_TRUE(cs::scriptInProgress());
    boxGone();
    EXPECT_EQ(links::inputLock(), 0);
    EXPECT_EQ(cs::bools & cs::cbDialogueOpen, 0);
}

TEST_F(Cutscene, ALineEndedBeforeTheBoxIsUpReleasesAtOnce) {
    cs::startScript([](lcoro::Coro&) {
        cs::preSay(1);
        cs::preSay(2);  // a second line keeps the one lock
        cs::postSay();
        mark("done");
    });
    EXPECT_EQ(links::inputLock(), 1);
    EXPECT_TRUE(box::state.isShown);
    EXPECT_EQ(box::state.speaker, 2);
    pressConfirm();
    updateSystems();
    EXPECT_EQ(gTrace, std::vector<std::string>{"done"});
    EXPECT_EQ(links::inputLock(), 0);
    EXPECT_EQ(cs::bools, 0);
}

TEST_F(Cutscene, AFriendCardWithTheBoxUpWaitsForTheBoxThenForTheCard) {
    cs::startScript([](lcoro::Coro&) {
        cs::preSay(3);
        cs::wait(20);
        cs::friendCard(42);
        mark("card closed");
    });
    boxUp();
    for (int n = 0; n < 30 && !(cs::bools & cs::cbFriendCard); ++n) updateSystems();
    // The script asks for the card: the box slides out first.
    EXPECT_FALSE(friendCardUp());
    EXPECT_EQ(cs::bools & cs::cbFriendCard, cs::cbFriendCard);
    updateSystems(3);
    EXPECT_TRUE(gTrace.empty());

    boxGone();  // dialogueEnd, then the card
    EXPECT_EQ(cs::bools & cs::cbDialogueOpen, 0);
    EXPECT_EQ(ov::state.currentOverlay, ov::okFriendPopup);
    EXPECT_TRUE(friendCardUp());
    EXPECT_EQ(shownValue(ov::okFriendPopup), 42);
    EXPECT_EQ(systems::overlay::friendpopup::state.newestFriendOrd, 42);  // a new friend
    EXPECT_EQ(savedata::sav.friendCount, 1);  // added to the save
    EXPECT_EQ(links::inputLock(), 1);
    EXPECT_EQ(fader::fadeTarget, 153);
    EXPECT_TRUE(fader::allowExclusions);
    updateSystems(10);  // paused under the card
    EXPECT_TRUE(gTrace.empty());

    closePopup();
    EXPECT_EQ(links::inputLock(), 0);
    EXPECT_EQ(fader::fadeTarget, 0);
    EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
    EXPECT_EQ(updatesUntilMark(), 1);
}

TEST_F(Cutscene, PopupStepsWithoutTheBox) {
    struct Case {
        lcoro::CoroProc body;
        uint8_t popup;
        int32_t value;
        uint16_t bit;
    };
    const Case cases[] = {
        {[](lcoro::Coro&) { cs::give(110); mark("x"); }, ov::okItemPopup, 110, cs::cbItemPopup},
        {[](lcoro::Coro&) { cs::giveNewApp(4); mark("x"); }, ov::okNewAppPopup, 4, cs::cbNewAppPopup},
        {[](lcoro::Coro&) { cs::scorecard(6, true, 1234, true); mark("x"); }, ov::okScorecard, 6, cs::cbScorecardPopup},
    };
    namespace card = systems::overlay::scorecard;
    savedata::sav.appsGranted = 0;
    for (const Case& c : cases) {
        gTrace.clear();
        cs::startScript(c.body);
        EXPECT_EQ(ov::state.currentOverlay, c.popup);
        EXPECT_EQ(shownValue(c.popup), c.value);
        if (c.popup == ov::okScorecard) {
            EXPECT_TRUE(card::state.customScoreMode);
            EXPECT_TRUE(card::state.isHighScore);
            EXPECT_EQ(card::state.customScore, 1234);
        }
        EXPECT_EQ(cs::bools & cs::kPopupMask, c.bit);
        EXPECT_EQ(links::inputLock(), 1);
        updateSystems(3);
        EXPECT_TRUE(gTrace.empty());
        closePopup();
        EXPECT_EQ(links::inputLock(), 0);
        EXPECT_EQ(cs::bools & cs::kPopupMask, 0);
        EXPECT_EQ(updatesUntilMark(), 1);
    }
    // A script's gift goes straight into the inventory and is not collected
    // by the popup: the signpost's quests stay as they were.
    EXPECT_TRUE(savedata::testBit(savedata::sav.pickupHave, 110));
    EXPECT_FALSE(savedata::testBit(savedata::sav.questDone, 75));
    // A given app is granted at once, so the menu offers it to install.
    EXPECT_EQ(savedata::sav.appsGranted, 1u << 4);
}

TEST_F(Cutscene, AGiftOutsideAScriptIsCollectedWhenItsPopupCloses) {
    cs::gift = 110;  // the signpost: its collect procedure finishes quest 75 and starts 76
    cs::bools = cs::cbItemPopup;
    cs::giveStart();
    EXPECT_EQ(links::inputLock(), 1);
    EXPECT_FALSE(savedata::testBit(savedata::sav.questDone, 75));
    closePopup();
    EXPECT_TRUE(savedata::testBit(savedata::sav.questDone, 75));
    EXPECT_TRUE(savedata::testBit(savedata::sav.questActive, 76));
    EXPECT_EQ(links::inputLock(), 0);

    cs::palettePickerStart();
    EXPECT_EQ(cs::bools & cs::cbPalettePicker, cs::cbPalettePicker);
    EXPECT_EQ(links::inputLock(), 1);
    closePopup();
    EXPECT_EQ(cs::bools, 0);
    EXPECT_EQ(links::inputLock(), 0);
}

TEST_F(Cutscene, AfterRunsItsProcedureOnceWhenItsTimerRunsOut) {
    static int calls;
    calls = 0;
    cs::after(0, [] { ++calls; });
    updateSystems(5);
    EXPECT_EQ(calls, 0);
    cs::after(3, [] { ++calls; });
    updateSystems(2);
    EXPECT_EQ(calls, 0);
    updateSystems();
    EXPECT_EQ(calls, 1);
    updateSystems(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(cs::asyncCallback, nullptr);
}

TEST_F(Cutscene, GlassBreaksIntoTenPiecesWithTheirVelocities) {
    openDebrisSys();
    cs::createGlass({1000 * 256, 500 * 256});
    struct Piece {
        int dx, dy, vx, vy;
    };
    const Piece expected[10] = {
        {0, 11, -384, -281},  {-4, 15, -384, -128}, {-12, 10, -512, -332}, {-10, 13, -576, -153},
        {-10, 13, 0, -25},    {0, 11, 384, -256},   {10, 10, 409, -512},   {-4, 15, 384, -179},
        {-12, 10, 512, -307}, {-10, 13, 576, -76},
    };
    // Bouncing glass: a 2 x 2 body centred on each point.
    ASSERT_EQ(systems::debris::debrisNext, 10);
    for (int i = 0; i < 10; ++i) {
        const systems::debris::Debris& p = systems::debris::debris[i];
        EXPECT_EQ(p.graphic, 699) << i;
        EXPECT_EQ(p.motion, systems::debris::dmBouncing) << i;
        EXPECT_EQ(p.pos, (drune::types::Vec2f{(999 + expected[i].dx) * 256, (499 + expected[i].dy) * 256})) << i;
        EXPECT_EQ(p.vel, (systems::debris::Vec2s{static_cast<int16_t>(expected[i].vx), static_cast<int16_t>(expected[i].vy)}))
            << i;
    }
}

struct Tracker {
    ~Tracker() { mark("unwound"); }
};

TEST_F(Cutscene, ASceneChangeEndsTheScriptAndReleasesItsCoroutine) {
    cs::startScript([](lcoro::Coro&) {
        Tracker t;
        cs::wait(100);
        mark("never");
    });
    ASSERT_NE(cs::currentScript.mapping, nullptr);
    drune::systems::closeLocalSystems();
    EXPECT_EQ(gTrace, std::vector<std::string>{"unwound"});
    EXPECT_EQ(cs::currentScript.state, lcoro::csEnded);
    EXPECT_EQ(cs::currentScript.mapping, nullptr);
    EXPECT_EQ(cs::cutsceneSys, nullptr);
    openCutsceneSys();
    updateSystems(200);
    EXPECT_EQ(gTrace, std::vector<std::string>{"unwound"});
    EXPECT_EQ(cs::waitTimer, 0);
}

TEST_F(Cutscene, AScriptWaitingForTheSceneChangeGoesOnInTheNextScene) {
    cs::startScript([](lcoro::Coro&) {
        cs::waitForSceneChange();
        mark("next scene");
    });
    updateSystems(5);
    EXPECT_TRUE(gTrace.empty());
    drune::systems::closeLocalSystems();
    EXPECT_TRUE(cs::scriptInProgress());
    openCutsceneSys();
    EXPECT_EQ(cs::bools & cs::cbWaitingForSceneChange, 0);
    EXPECT_EQ(updatesUntilMark(), 1);
}

}  // namespace
