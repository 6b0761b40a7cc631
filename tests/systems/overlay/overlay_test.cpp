// The overlay system: switching the one current overlay, the completion of
// pausing popups, and the pause key's routing with its blockers.
#include <string>
#include <vector>

#include "actors/shard/counter.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "overlay_fixture.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "systems/frogapplecounter.h"
#include "systems/overlay/controlspopup.h"
#include "systems/overlay/itempopup.h"
#include "systems/overlay/pausepopup.h"
#include "systems/overlay/mppausepopup.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/widget_statbox.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "drune/systems/fader.h"
#include "main.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace overlaytest {

namespace itempopup = systems::overlay::itempopup;
namespace {

namespace sys = drune::systems;
namespace controlspopup = systems::overlay::controlspopup;

// Runs the overlay system in whole frames and then reads the modules' own state to see what became
// of a request. Popups get plain function pointers as their completions, so what ran is noted in
// this shared list, which is emptied before each test. The first group of tests switches overlays
// directly and follows the current kind, the completion and the pause count together. The second
// group presses keys and checks where the pause and abort keys lead, which depends on the world's
// two-player flag, the savegame's mode flags and a set of blockers.
std::vector<std::string> gTrace;
void completed() { gTrace.emplace_back("completed"); }
// A completion that switches the overlay itself, so the system is entered again while it is still
// ending a popup. The note is made before the switch, which keeps the trace in order should that
// switch end something else.
void backToDialogue() {
    gTrace.emplace_back("back to dialogue");
    ov::setOverlayImpl(ov::okDialogue);
}

class Overlays : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        gTrace.clear();
    }
    // Reads as the number of pauses still held: 0 while the level runs, 1 while a popup holds it.
    // A pause taken twice or not given back shows up as a wrong count.
    static int pauseCount() { return sys::nextPauseVal; }
};

TEST_F(Overlays, SwitchingToTheCurrentKindAgainChangesNothing) {
    // The box up with its line, and a pausing popup with its completion pending.
    ov::setOverlayImpl(ov::okDialogue);
    std::strcpy(utils::commonTextBuffer, "Hello.");
    box::doReveal();
    frame(40);
    ASSERT_EQ(box::state.dialogueState, box::bsShown);
    // Copied once the box has reached bsShown. Had the repeated switch opened the box again, its
    // state would be back at bsBuildStart and the comparison would fail.
    const box::State before = box::state;
    ov::setOverlayImpl(ov::okDialogue);
    EXPECT_EQ(box::state, before);

    ov::showItemPopup(7, completed);
    frame(4);
    ASSERT_EQ(pauseCount(), 1);
    // A copy and not a reference, since this slot is what a repeated switch could rewrite. The
    // empty trace and the count of 1 below show that the pending completion has not run and its
    // pause is still held.
    const itempopup::Popup item = itempopup::state.popups[itempopup::wItem];
    ov::setOverlayImpl(ov::okItemPopup);
    EXPECT_EQ(itempopup::state.popups[itempopup::wItem], item);
    EXPECT_TRUE(gTrace.empty());
    EXPECT_EQ(pauseCount(), 1);
}

TEST_F(Overlays, APausingPopupReplacedBeforeItEndsUnpausesAndCompletesOnce) {
    struct Case {
        const char* name;
        void (*show)();
        uint8_t kind;
        uint8_t replacement;
    };
    // Each row shows a pausing popup and names a different kind to push it out. One replacement is
    // the item popup, yet the count must still fall to 0: the pause comes with the show functions,
    // and a bare setOverlayImpl takes none.
    const Case cases[] = {
        {"item by none", [] { ov::showItemPopup(3, completed); }, ov::okItemPopup, ov::okNone},
        {"new app by dialogue", [] { ov::showNewAppPopup(2, completed); }, ov::okNewAppPopup, ov::okDialogue},
        {"friend by item", [] { ov::showFriendPopup(4, true, completed); }, ov::okFriendPopup, ov::okItemPopup},
        {"scorecard by none", [] { ov::showScorecardPopup(1, completed, false, 0, false); }, ov::okScorecard,
         ov::okNone},
        {"help by controls", [] { ov::showHelpPopup(2, 1, completed); }, ov::okHelpPopup, ov::okControlsPopup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts away the replacement left by the previous case before the trace is emptied, so
        // nothing the old overlay does on closing counts towards this case.
        ov::setOverlayImpl(ov::okNone);
        gTrace.clear();
        c.show();
        EXPECT_EQ(ov::state.currentOverlay, c.kind);
        EXPECT_EQ(pauseCount(), 1);
        frame(3);  // paused: nothing ends it
        EXPECT_TRUE(gTrace.empty());
        ov::setOverlayImpl(c.replacement);
        EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
        EXPECT_EQ(pauseCount(), 0);
        // The callback is dropped once it has run. Reopening the kind below through setOverlayImpl
        // supplies no new one, so the trace stays at one entry.
        EXPECT_EQ(ov::state.overlayCallback, nullptr);
        // Opening and closing the kind again later ends nothing more.
        ov::setOverlayImpl(c.kind);
        ov::setOverlayImpl(ov::okNone);
        EXPECT_EQ(gTrace.size(), 1u);
        EXPECT_EQ(pauseCount(), 0);
    }
}

TEST_F(Overlays, APopupThatEndsByItselfLeavesTheOverlayItsCompletionChose) {
    ov::showItemPopup(9, backToDialogue);
    frame(20);  // built and slid in
    press(0, 1u << gameinput::gkConfirm);  // the player closes the popup
    frame();
    releaseAll();
    // Stops in the frame in which the completion runs, with 20 frames as the limit. Running on
    // would let the new dialogue box build further, past the bsBuildStart expected below.
    for (int i = 0; i < 20 && gTrace.empty(); ++i) frame();  // it slides out
    EXPECT_EQ(gTrace, std::vector<std::string>{"back to dialogue"});
    EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
    EXPECT_EQ(box::state.dialogueState, box::bsBuildStart);
    EXPECT_EQ(pauseCount(), 0);
}

TEST_F(Overlays, WhenASwitchEndsAPopupWhoseCompletionSwitchesTooTheOuterKindWins) {
    // The second call ends the item popup first: its completion runs and switches to the dialogue,
    // then the outer call goes on and puts the friend card in its place. The pause count goes 1,
    // 0, 1.
    ov::showItemPopup(9, backToDialogue);
    ov::showFriendPopup(5, false, completed);  // replaces the item popup
    EXPECT_EQ(gTrace, std::vector<std::string>{"back to dialogue"});
    EXPECT_EQ(ov::state.currentOverlay, ov::okFriendPopup);
    // The current kind alone would not prove that the card was really opened after the nested
    // switch, so its own state is checked too.
    EXPECT_NE(friendcard::state.popupState, friendcard::psIdle);
    EXPECT_EQ(pauseCount(), 1);  // the item's pause given back, the card's taken
    friendcard::close();
    EXPECT_EQ(gTrace, (std::vector<std::string>{"back to dialogue", "completed"}));
    EXPECT_EQ(pauseCount(), 0);
}

TEST_F(Overlays, ANewSceneReopensTheKindThatWasCurrent) {
    ov::setOverlayImpl(ov::okDialogue);
    frame(12);
    // Compares by the order of the box states: the box must have got to bsHidden or beyond, so
    // that bsBuildStart further down can only come from the reopening.
    ASSERT_GE(box::state.dialogueState, box::bsHidden);
    sys::closeLocalSystems();  // the scene ends
    EXPECT_EQ(ov::state.overlaySys, nullptr);
    EXPECT_EQ(box::state.dialogueState, box::bsClosed);
    EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
    // Set so that the reopening has something to reset: the current kind outlives the scene, this
    // flag does not.
    ov::state.pausingDisabled = true;
    openOverlaySys();
    EXPECT_EQ(box::state.dialogueState, box::bsBuildStart);
    EXPECT_FALSE(ov::state.pausingDisabled);

    // A kind that holds resources shows both halves of the scene change: closing the local systems
    // gives them back and reopening takes them again, with the current kind unchanged.
    ov::setOverlayImpl(ov::okControlsPopup);
    EXPECT_TRUE(controlspopup::state.resourcesHeld);
    sys::closeLocalSystems();
    EXPECT_FALSE(controlspopup::state.resourcesHeld);
    openOverlaySys();
    EXPECT_TRUE(controlspopup::state.resourcesHeld);
    EXPECT_EQ(ov::state.currentOverlay, ov::okControlsPopup);
}

TEST_F(Overlays, AKindPastTheLastChangesNothingAndIsLogged) {
    ov::setOverlayImpl(ov::okDialogue);
    ov::setOverlayImpl(13);
    ov::setOverlayImpl(255);
    EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
    EXPECT_EQ(box::state.dialogueState, box::bsBuildStart);
    EXPECT_TRUE(host.loggedContaining("no overlay kind 13"));
    EXPECT_TRUE(host.loggedContaining("no overlay kind 255"));
}

TEST_F(Overlays, AFriendPastTheLastShowsNothingButItsCallerGoesOn) {
    ov::setOverlayImpl(ov::okDialogue);
    // A refused friend still runs the completion, and does so within the call, so a caller waiting
    // for it is not left hanging. No pause is taken and the dialogue stays current. 67 is the
    // first number refused, 66 the last accepted.
    ov::showFriendPopup(67, true, completed);
    EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
    EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
    EXPECT_EQ(friendcard::state.popupState, friendcard::psIdle);
    EXPECT_EQ(pauseCount(), 0);
    EXPECT_TRUE(host.loggedContaining("no friend 67"));
    ov::showFriendPopup(66, true, completed);  // the last friend is shown
    EXPECT_NE(friendcard::state.popupState, friendcard::psIdle);
    EXPECT_EQ(friendcard::state.friendOrd, 66);
}

// ---------------------------------------------------------------- pause key

int gKeyDown = -1;
bool keyIsDown(int32_t key) { return key == gKeyDown; }
// Installed as keyWasDown and answers no for every key, so the key in gKeyDown counts as just
// pressed in each frame until gKeyDown is set back to -1.
bool keyWasUp(int32_t) { return false; }

// Adds a fake keyboard to the overlay tests, since the abort key is looked up by keycode and not
// through the game key bits. Tests that loop over cases call TearDown and then SetUp at the top of
// each case; with the framework's own SetUp before and TearDown after the test, the calls stay
// paired.
class PauseKey : public Overlays {
protected:
    void SetUp() override {
        Overlays::SetUp();
        gKeyDown = -1;
        host.mem().services.keyIsDown = keyIsDown;
        host.mem().services.keyWasDown = keyWasUp;
    }
    // Player 1 has the abort key of its own (both players start with one layout).
    static void pressAbortKey(int player) {
        // Rebound before the lookup below, whichever player is asked for. With one shared keycode
        // a press by player 1 could not be told from one by player 0.
        gameinput::controls[1].bindings[gameinput::gkAbort].keycode = 0x4000'0045;  // F12
        gKeyDown = static_cast<int>(gameinput::getKeycode(gameinput::gkAbort, player));
    }
    // Frames until the handheld menu is requested; -1 when it is not.
    static int framesUntilMenu(int limit = 30) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            releaseAll();
            gKeyDown = -1;
            if (drune::scenes::status == drune::scenes::ssBeginSubscene) return n;
        }
        return -1;
    }
};

TEST_F(PauseKey, InStoryPlayFadesIntoTheHandheldMenu) {
    struct Case {
        const char* name;
        void (*request)();
        uint8_t app;
    };
    // Only the abort key of player 0 changes the app, to the settings; the other three requests
    // leave the 3 that was set beforehand.
    const Case cases[] = {
        {"pause key of player 0", [] { press(0, 1u << gameinput::gkPause); }, 3},
        {"pause key of player 1", [] { press(1, 1u << gameinput::gkPause); }, 3},
        {"abort key of player 0", [] { pressAbortKey(0); }, scenes::pda::kAppSettings},
        {"abort key of player 1", [] { pressAbortKey(1); }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        ov::setOverlayImpl(ov::okDialogue);
        scenes::pda::pda_setTrueAppKind(3);
        c.request();
        frame();
        EXPECT_EQ(pauseCount(), 1);
        EXPECT_NE(sys::transition::transitionSys, nullptr);
        EXPECT_EQ(effectsStarted(), std::vector<int>{107});
        // Resuming play sets this target to 256, so 153 is about 60 percent of it; the pause
        // popups further down go to 76, about 30 percent.
        EXPECT_EQ(drune::audio::musicFadeTarget(), 153);
        const int n = framesUntilMenu();
        // 8 frames of 32 make 256. The pause taken with the request has been given back by then,
        // and the overlay is put away before the menu begins.
        EXPECT_EQ(n, 8);  // a fade at speed 32
        EXPECT_EQ(drune::scenes::nextScene, &scenes::pda::Pda);
        EXPECT_EQ(pauseCount(), 0);
        EXPECT_EQ(ov::state.currentOverlay, ov::okNone);
        EXPECT_EQ(scenes::pda::pdacommon::state.trueAppKind, c.app);
    }
}

TEST_F(PauseKey, InTwoPlayerLevelsShowsTheTwoPlayerPausePopupForWhoAsked) {
    namespace mp = ov::mppausepopup;
    struct Case {
        uint32_t keys0, keys1;
        bool abort1;
        int64_t player;
    };
    // The last row has both players pressing in the same frame: player 0 is expected to win. The
    // third row uses the abort key, which in this mode leads to the popup and not to the menu's
    // settings.
    const Case cases[] = {
        {1u << gameinput::gkPause, 0, false, 0},
        {0, 1u << gameinput::gkPause, false, 1},
        {0, 0, true, 1},
        {1u << gameinput::gkPause, 1u << gameinput::gkPause, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "player " << c.player);
        TearDown();
        SetUp();
        systems::world::state.mpMode = true;
        press(0, c.keys0);
        press(1, c.keys1);
        if (c.abort1) pressAbortKey(1);
        frame();
        EXPECT_EQ(ov::state.currentOverlay, ov::okMpPausePopup);
        EXPECT_TRUE(mp::pausePopupShown);
        EXPECT_EQ(scenes::pda::app_settings::settingsAppPlayerId, c.player);
        // Asserted and not just expected: without the settings app the rest of the case has no
        // meaning.
        ASSERT_NE(scenes::pda::app_settings::vars, nullptr);
        EXPECT_EQ(pauseCount(), 1);
        EXPECT_EQ(effectsStarted(), std::vector<int>{107});
        EXPECT_EQ(drune::audio::musicFadeTarget(), 76);
        EXPECT_EQ(sys::fader::fadeTarget, 153) << "the level darkened";
        EXPECT_EQ(actors::shard::hud.counterTimer, 1);  // the shard counter leaves
        EXPECT_EQ(sys::transition::transitionSys, nullptr);
    }
    releaseAll();
    frame();
    // Pausing again after a resume shows it afresh through the same kind.
    press(0, 1u << gameinput::gkCancel);
    for (int i = 0; i < 30 && mp::pausePopupShown; ++i) {
        frame();
        releaseAll();
    }
    EXPECT_FALSE(mp::pausePopupShown);
    EXPECT_EQ(pauseCount(), 0);
    frame();
    press(1, 1u << gameinput::gkPause);
    frame();
    EXPECT_TRUE(mp::pausePopupShown);
    EXPECT_EQ(ov::state.currentOverlay, ov::okMpPausePopup);
    EXPECT_EQ(scenes::pda::app_settings::settingsAppPlayerId, 1);
}

TEST_F(PauseKey, TheTwoPlayerPauseAnswersOnlyWhoPausedAndResumesOnceTheAppIsOut) {
    namespace mp = ov::mppausepopup;
    namespace common = scenes::pda::pdacommon;
    systems::world::state.mpMode = true;
    press(1, 1u << gameinput::gkPause);
    frame();
    ASSERT_TRUE(mp::pausePopupShown);
    releaseAll();
    for (int i = 0; i < 40; ++i) frame();  // the window and the stat box in place
    EXPECT_EQ(mp::state.statbox.y, scenes::pda::widget_statbox::kShowY);
    // Player one's keys and a locked handheld change nothing.
    for (uint32_t k : {gameinput::gkPause, gameinput::gkAbort, gameinput::gkCancel}) {
        press(0, 1u << k);
        frame();
        releaseAll();
        frame();
    }
    // With the lock on, even the right player's cancel key is ignored; the lock is lifted again
    // before the abort key is tried.
    common::setInputLocked();
    press(1, 1u << gameinput::gkCancel);
    frame();
    releaseAll();
    EXPECT_FALSE(mp::isClosingApp);
    common::clearInputLocked();
    // Player two's key closes it: the window leaves, play waits for it.
    press(1, 1u << gameinput::gkAbort);
    frame();
    releaseAll();
    EXPECT_TRUE(mp::isClosingApp);
    // The music returns in the frame of the key, while the pause is held until the window is out.
    EXPECT_EQ(drune::audio::musicFadeTarget(), 256);
    int frames = 0;
    while (mp::pausePopupShown && frames < 40) {
        EXPECT_EQ(pauseCount(), 1) << "still paused while the window slides out";
        frame();
        ++frames;
    }
    // More than 5 frames proves that the window really slid; the loop's limit of 40 keeps a popup
    // that fails to close from hanging the test.
    EXPECT_GT(frames, 5);
    EXPECT_FALSE(mp::pausePopupShown);
    EXPECT_EQ(pauseCount(), 0);
    EXPECT_EQ(sys::fader::fadeTarget, 0) << "the darkening lifted";
    EXPECT_EQ(scenes::pda::app_settings::vars, nullptr);
    EXPECT_EQ(scenes::pda::widget_statbox::curStatbox, nullptr);
    // The mask covers bits 13 and 14. Exclusions left behind would outlive the popup and affect
    // later fades.
    EXPECT_EQ(sys::fader::fadeExclusions & (uint64_t{3} << 13), 0u);
}

TEST_F(PauseKey, InTheSecondCharactersMissionsShowsThePausePopup) {
    namespace pp = ov::pausepopup;
    namespace gfx = korri::graphics;
    // This mode flag sends the pause key to the pause popup instead of the handheld menu. The
    // palette copier is noted before the key is pressed, because closing must put back that same
    // function.
    savedata::sav.modeFlags = 1;
    void (*const fadingCopier)() = customPaletteCopier;
    press(0, 1u << gameinput::gkPause);
    frame();
    EXPECT_EQ(ov::state.currentOverlay, ov::okPausePopup);
    EXPECT_TRUE(pp::pausePopupShown);
    EXPECT_EQ(pauseCount(), 1);
    EXPECT_EQ(drune::audio::musicFadeTarget(), 76);
    namespace fac = systems::frogapplecounter;
    ASSERT_NE(fac::state.frogAppleCounterSys, nullptr);
    EXPECT_EQ(fac::state.frogAppleCounterSys->state, fac::kShowing);
    EXPECT_EQ(actors::shard::hud.counterTimer, 1);  // the shard counter leaves
    // The picture in grey, the sign in the corner in the player's palette.
    EXPECT_EQ(customPaletteCopier, &drune::systems::fader::flushPalsGreyscale);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[0]), 1);
    const OBJ_ATTR* oam = korri::kit::oamMem();
    // Finds the sign by its third attribute word among the 256 objects and skips hidden entries,
    // so a stale hidden copy does not count. Gives -1 when there is none, hence the assertion
    // before the result is used as an index.
    const auto signAt = [&] {
        for (int i = 0; i < 256; ++i)
            if (oam[i].attr2 == pp::state.sign.attr2 && (oam[i].attr0 & 0x300) != ATTR0_HIDE) return i;
        return -1;
    };
    ASSERT_GE(signAt(), 0);
    // The upper half of attr0 holds y and that of attr1 holds x, so the sign sits at x 282, y 144.
    EXPECT_EQ(oam[signAt()].attr0 >> 16, 144u);
    EXPECT_EQ(oam[signAt()].attr1 >> 16, 282u);
    EXPECT_EQ(oam[signAt()].attr1 >> 14 & 3, 2u) << "32 x 32";
    // Only player 0's pause key resumes; other keys do nothing.
    for (auto [player, key] : {std::pair{1, gameinput::gkPause}, std::pair{0, gameinput::gkCancel},
                               std::pair{0, gameinput::gkConfirm}}) {
        releaseAll();
        frame();
        press(player, 1u << key);
        frame();
        EXPECT_TRUE(pp::pausePopupShown) << player << " " << key;
    }
    releaseAll();
    frame();
    // The tile number, the low 11 bits, is read while the popup is still up, to check afterwards
    // that this very tile was freed.
    const int signTile = static_cast<int>(pp::state.sign.attr2 & 0x7FF);
    press(0, 1u << gameinput::gkPause);
    frame();
    EXPECT_FALSE(pp::pausePopupShown);
    EXPECT_EQ(customPaletteCopier, fadingCopier) << "the grey ends in the frame of the key";
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[0]), 0);
    EXPECT_EQ(korri::kit::obj_tile_manager::objTiles[signTile], korri::kit::obj_tile_manager::tileFree);
    EXPECT_EQ(pauseCount(), 0);
    EXPECT_EQ(drune::audio::musicFadeTarget(), 256);
    EXPECT_EQ(fac::state.frogAppleCounterSys->state, fac::kLeaving);
    EXPECT_EQ(ov::state.currentOverlay, ov::okPausePopup) << "hidden, its kind stays";
    // A later request shows it afresh through the same kind.
    releaseAll();
    frame();
    // The kind is still okPausePopup here, and switching to the current kind changes nothing, so
    // this checks that a request shows the popup even without a change of kind.
    press(0, 1u << gameinput::gkPause);
    frame();
    EXPECT_TRUE(pp::pausePopupShown);
    EXPECT_EQ(pauseCount(), 1);
    // Switching the overlay away ends it at once.
    ov::setOverlayImpl(ov::okDialogue);
    EXPECT_FALSE(pp::pausePopupShown);
    EXPECT_EQ(customPaletteCopier, fadingCopier);
}

TEST_F(PauseKey, DoesNothingUnderEachBlocker) {
    struct Case {
        const char* name;
        void (*block)();
    };
    const Case cases[] = {
        {"input lock", [] { systems::playerinput::inputLock = 1; }},
        {"script in progress", [] { systems::cutscene::bools = systems::cutscene::cbDialogueOpen; }},
        {"in a subscene", [] { drune::scenes::status = drune::scenes::ssSubscene; }},
        {"subscene end requested", [] { drune::scenes::status = drune::scenes::ssEndSubscene; }},
        {"systems paused", [] { sys::pause(); }},
        {"transition running", [] { sys::transition::closingFade(4, nullptr); }},
        {"handheld menu exiting", [] { scenes::pda::state.pdaIsExiting = true; }},
        {"player dead", [] { systems::player::state.mode = systems::player::pmDead; }},
        {"pausing disabled", [] { ov::state.pausingDisabled = true; }},
    };
    for (bool twoPlayer : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (twoPlayer ? " (two players)" : ""));
            TearDown();
            SetUp();
            systems::world::state.mpMode = twoPlayer;
            ov::setOverlayImpl(ov::okDialogue);
            c.block();
            // Taken after the blocker is set, since some blockers pause the systems or start a
            // transition themselves. What counts is that the keys add nothing to that.
            const int paused = pauseCount();
            const bool transition = sys::transition::transitionSys != nullptr;
            press(0, 1u << gameinput::gkPause);
            // Both keys are down in the same frame, so one run covers both routes. Nine blockers
            // in two modes make 18 runs.
            pressAbortKey(0);
            frame();
            EXPECT_EQ(pauseCount(), paused);
            EXPECT_EQ(sys::transition::transitionSys != nullptr, transition);
            EXPECT_EQ(ov::state.currentOverlay, ov::okDialogue);
            EXPECT_TRUE(effectsStarted().empty());
            EXPECT_EQ(scenes::pda::pdacommon::state.trueAppKind, 1);  // the menu's start value, untouched
        }
    }
}

}  // namespace
}  // namespace overlaytest
