// The handheld menu in-process on a fake block: the window slides, the
// scene's opening, switching, exit and sounds, and the desktop visual's
// registers, per-line table and cycling.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/systems/visuals.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/block.h"
#include "korri/utils.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/pal_manager.h"
#include "pda_fixture.h"
#include "scenes/pda/app_inventory.h"
#include "scenes/pda/app_mediaplayer.h"
#include "scenes/pda/app_roommap.h"
#include "scenes/pda/app_settings.h"
#include "scenes/pda/app_tasks.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/visuals/vis_pda.h"

namespace {

namespace pda = scenes::pda;
namespace common = scenes::pda::pdacommon;
namespace vis = systems::visuals::vis_pda;
namespace sys = drune::systems;
using pdatest::PdaTest;

// ---------------------------------------------------------------- slides

TEST(PdaSlide, EachStyleStartsMovesAndEndsAsItShould) {
    // A slide is judged by four things: its offset at init, the number of updates until done, its
    // offset at the end, and that it stays put afterwards.
    struct Case {
        uint8_t style;
        // 24.8 fixed point has 256 units to the pixel, so -132 * 256 is 132 pixels above the
        // position and 69888 is 273 pixels to its right.
        int32_t startX, startY;  // relative to the position, 24.8
        // Counted in calls of update, with the one that makes done() true included.
        int frames;              // until done
        int32_t endX, endY;      // where it stops, relative to the position
    };
    // Worked by hand from the speeds and accelerations: the entering styles
    // overshoot, settle back and snap onto the position; the leaving ones stop
    // once past their target.
    const Case cases[] = {
        {0, 0, -132 * 256, 10, 0, 0},
        {1, 0, 0, 9, 0, -9 * 4608},
        {2, -240 * 256, 0, 12, 0, 0},
        {3, 0, 0, 7, 69888, 0},
        {4, 240 * 256, 0, 12, 0, 0},
        {5, 0, 0, 7, -69888, 0},
    };
    // The window's resting place in the menu, 40 by 10 pixels. Being non-zero, it shows that the
    // offsets are added to the position and do not replace it.
    const int32_t x = 40 * 256, y = 10 * 256;
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.style});
        common::PdaSlide s{};
        common::init(&s, c.style, x, y);
        EXPECT_EQ(s.x, x + c.startX);
        EXPECT_EQ(s.y, y + c.startY);
        int frames = 0;
        // The cap of 100 makes a slide that never ends fail on the frame count below instead of
        // hanging the run.
        while (!common::done(&s) && frames < 100) {
            common::update(&s);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames);
        EXPECT_EQ(s.x, x + c.endX);
        EXPECT_EQ(s.y, y + c.endY);
        common::update(&s);  // done: stays
        EXPECT_EQ(s.x, x + c.endX);
    }
}

TEST(PdaSlide, TheDropOvershootsBeforeSettling) {
    common::PdaSlide s{};
    common::init(&s, common::ssDropIn, 0, 0);
    // The steps shrink by 768 a frame: 7680 from the start at -33792, then 6912, down to 3840,
    // which carries the window from -3072 past the target to 768. It then drifts to 1068, turns
    // back, and the last update goes from 388 straight to 0.
    const int32_t ys[] = {-26112, -19200, -13056, -7680, -3072, 768, 1068, 856, 388, 0};
    for (int32_t y : ys) {
        common::update(&s);
        EXPECT_EQ(s.y, y);
    }
    EXPECT_TRUE(common::done(&s));
}

// ---------------------------------------------------------------- the scene

void nothing() {}
// Counts how often the level got control back, which is how a test sees that the menu's subscene
// has ended.
int gLevelResumes = 0;
void levelResume() { ++gLevelResumes; }
constexpr drune::scenes::SceneObj kLevel = {
    .show = nothing, .hide = nothing, .resume = levelResume, .update = nothing, .draw = nothing};

int gExitRuns = 0;
// Notes whether the menu had already emptied its callback pointer when it made the call; with the
// pointer emptied first, the callback is free to set a new one.
bool gExitClearedFirst = false;
void onExit() {
    ++gExitRuns;
    // The qualified name is the menu's own pointer; the unqualified onExit is this function.
    gExitClearedFirst = pda::onExit == nullptr;
}

// Fixture that runs the whole scene over a stub level, one frame at a time. Inside it the bare
// name Pda means this class, so the scene object has to be written pda::Pda.
class Pda : public PdaTest {
protected:
    void SetUp() override {
        PdaTest::SetUp();
        // These counters are globals and outlive a test, so they start from zero here.
        gLevelResumes = gExitRuns = 0;
        gExitClearedFirst = false;
        // The fader has to exist before open() sets its value. The level is then made the scene
        // and updated once, so that the menu has something to open over and return to.
        openFaderSys();
        drune::scenes::setScene(&kLevel);
        drune::scenes::updateScene();
    }
    // The menu as the pause key opens it: from a black screen.
    void open(uint8_t app = 3) {
        // The remembered app is set before the subscene begins, because the opening picks its icon
        // and window from it.
        pda::pda_setTrueAppKind(app);
        sys::fader::setFade(256);
        drune::scenes::beginSubscene(&pda::Pda);
        // One frame runs here, so on return the menu's variables exist and the first app has laid
        // out its window.
        frame();
    }
    void frame(uint32_t keys = 0) {
        gameinput::PlayerControls& c = gameinput::controls[0];
        // The old keys are saved before the new ones are stored: a key counts as pressed only when
        // it is in keysNow and not in keysBefore.
        c.keysBefore = c.keysNow;
        c.keysNow = keys;
        // Logic, sound, drawing and the sprite update run in this order, so a test that looks
        // after frame() sees the results of the same frame's keys.
        drune::scenes::updateScene();
        drune::audio::updateAudio();
        drune::scenes::drawScene();
        drune::objs::oamUpdate();
        // Reset by hand so that button icons asked for in one frame do not add up over a long
        // test.
        systems::uibuttons::iconCount = 0;
    }
    // Holds the key for one frame; the next frame() without keys releases it. Pressing the same
    // key twice needs such a frame in between, or the second press looks like a held key.
    void press(gameinput::GameKey k) { frame(1u << k); }
    // Returns the frames it took, 0 if the menu was ready already. It also stops when the menu has
    // closed, since vars is then null.
    int untilReady() {
        int n = 0;
        while (pda::vars && !pda::vars->ready && n < 100) {
            frame();
            ++n;
        }
        return n;
    }
    // A result of 100 means the app never came in.
    int untilKind(uint8_t kind) {
        int n = 0;
        while (pda::appKind != kind && n < 100) {
            frame();
            ++n;
        }
        return n;
    }
    // The picker lives in the menu's variables, so this may be called only while the menu is open.
    int selected() const { return static_cast<int>(pda::vars->picker.selected); }
    // Where the shown app's window stands (pixels): the inventory's, the
    // tasks' or the media player's (another app's reads far off screen).
    // The apps spend their first frames on their window's picture before it
    // moves.
    struct WindowPos {
        int32_t x, y;
    };
    // Both the kind and the app's variables are checked, since an app's variables may be null
    // although its kind is named.
    static WindowPos windowPos() {
        const common::PdaSlide* s = nullptr;
        if (pda::appKind == pda::pakInventory && scenes::pda::app_inventory::vars)
            s = &scenes::pda::app_inventory::vars->slide;
        if (pda::appKind == pda::pakTasks && scenes::pda::app_tasks::vars) s = &scenes::pda::app_tasks::vars->slide;
        if (pda::appKind == pda::pakMediaPlayer && scenes::pda::app_mediaplayer::vars)
            s = &scenes::pda::app_mediaplayer::vars->slide;
        // The shift turns 24.8 into whole pixels, rounding towards minus infinity. The far-off
        // pair cannot be mistaken for a place a window passes through, so a check on the wrong app
        // fails clearly.
        return s ? WindowPos{s->x >> 8, s->y >> 8} : WindowPos{-10000, -10000};
    }
};

TEST_F(Pda, OpensOnTheRememberedAppAndIsReadyWhenTheFadeHasEnded) {
    open(pda::pakTasks);
    ASSERT_NE(pda::vars, nullptr);
    EXPECT_EQ(drune::scenes::currentScene, &pda::Pda);
    EXPECT_EQ(pda::appKind, pda::pakTasks);
    EXPECT_EQ(selected(), 3);  // settings, room map, inventory, tasks
    EXPECT_EQ(common::newApp_trueKindIconFrame, 5u);
    EXPECT_TRUE(common::appIsBusy);
    // The window rests at y 10 and the drop starts 132 pixels higher, so it has not moved yet.
    EXPECT_EQ(windowPos().y, 10 - 132);  // dropping in: the first frame lays the window out
    EXPECT_EQ(common::daviVuLogoPos, common::kLogoShown);
    // The exit key does nothing during the opening fade (256 at 32 a frame).
    press(gameinput::gkPause);
    EXPECT_FALSE(pda::pdaIsExiting);
    // With the frame in open() and the pause press this makes nine frames; the fade itself needs
    // 256 / 32 = 8 of them.
    EXPECT_EQ(untilReady(), 7);
    EXPECT_EQ(sys::fader::fadeValue, 0);
    frame();
    EXPECT_EQ(sys::nextSuspendedPauseVal, 0);  // the opening's pause is undone
}

TEST_F(Pda, ARememberedAppNotListedOpensOnTheFirstIcon) {
    open(pda::pakMediaPlayer);
    EXPECT_EQ(selected(), 0);
    EXPECT_EQ(pda::appKind, pda::pakSettings);
    // The remembered kind is corrected along with the shown one, so the two agree again.
    EXPECT_EQ(common::trueAppKind, pda::pakSettings);
}

TEST_F(Pda, AGrantedAppNotInstalledOpensAsTheNewAppAndTheInstalledOneDropsIn) {
    // Granted and installed are separate bit sets, one bit for each app kind. Granting alone is
    // enough to list the app.
    savedata::sav.appsGranted |= 1 << pda::pakMediaPlayer;
    open(pda::pakMediaPlayer);
    EXPECT_EQ(pda::appKind, pda::pakNewApp);
    EXPECT_EQ(common::trueAppKind, pda::pakMediaPlayer);
    EXPECT_EQ(common::newApp_trueKindIconFrame, 1u);
    untilReady();
    // The installer's end: its window is gone, the app installed.
    savedata::sav.appsInstalled |= 1 << pda::pakMediaPlayer;
    // The test plays the installer's part: it clears the busy flag, as when the window has left,
    // and asks for the swap. With nothing left to hide, two frames bring the real app in.
    common::appIsBusy = false;
    common::newApp_forceSwap = true;
    frame();
    EXPECT_FALSE(common::newApp_forceSwap);
    EXPECT_TRUE(pda::vars->switching);
    frame();
    EXPECT_EQ(pda::appKind, pda::pakMediaPlayer);
    EXPECT_EQ(windowPos().y, 10 - 132);  // style 0: from above
    EXPECT_STREQ(pda::vars->picker.label.text, "music");
}

TEST_F(Pda, SwitchesSlideTheOldWindowOutAndTheNewOneInWithAlternatingSounds) {
    open(pda::pakRoomMap);
    untilReady();
    // Throws away the sounds of the opening, so that the next call returns only those of the
    // switch.
    effects();
    press(gameinput::gkCharge);
    EXPECT_EQ(selected(), 2);
    // The direction names the side the new window comes from; the old one leaves by the opposite
    // side.
    EXPECT_EQ(pda::vars->slideDirection, common::ssEnterRight);
    EXPECT_EQ(pda::appKind, pda::pakRoomMap);  // leaving to the left
    const auto roomMapX = [] { return pda::app_roommap::vars->slide.x >> 8; };
    EXPECT_EQ(roomMapX(), 40 - 30);
    EXPECT_EQ(effects(), std::vector<int>{167});
    // Out after seven frames; its last phases hand the menu back over three
    // more, and the new app comes in the next.
    for (int i = 0; i < 6; ++i) frame();
    EXPECT_EQ(pda::app_roommap::vars->phase, 7);
    // The same 273 pixels (69888 / 256) that the leaving styles cover in seven frames in the slide
    // test: the press was the first frame, the loop the other six.
    EXPECT_EQ(roomMapX(), 40 - 273);
    EXPECT_EQ(untilKind(pda::pakInventory), 4);
    EXPECT_EQ(windowPos().x, 40 + 240);  // entering from the right
    // More than the twelve frames an entering slide takes, so the window is at rest.
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(windowPos().x, 40);

    press(gameinput::gkLook);
    EXPECT_EQ(pda::vars->slideDirection, common::ssEnterLeft);
    // The room map had moved 30 pixels in the frame of the press itself; the inventory is looked
    // at one frame later.
    frame();
    EXPECT_EQ(windowPos().x, 40 + 30);  // leaving to the right
    EXPECT_EQ(effects(), std::vector<int>{169});
    untilKind(pda::pakRoomMap);
    EXPECT_EQ(roomMapX(), 40 - 240);  // entering from the left once its window is laid out
    int setup = 0;
    while (pda::app_roommap::vars->phase < 6 && setup < 10) {
        frame();
        ++setup;
    }
    EXPECT_EQ(setup, 4);  // its window's picture first, then the slide
    frame();
    EXPECT_EQ(roomMapX(), 40 - 240 + 60);
}

TEST_F(Pda, LookAndChargeTogetherMoveLeftOnly) {
    open(pda::pakInventory);
    untilReady();
    frame(1u << gameinput::gkLook | 1u << gameinput::gkCharge);
    // From the inventory at index 2 to the room map at 1. Had charge won the result would be 3,
    // and had the two cancelled out, 2.
    EXPECT_EQ(selected(), 1);
}

TEST_F(Pda, MovesDuringASwitchStartNoSecondHideAndTheLastSelectionComesIn) {
    open(pda::pakSettings);
    untilReady();
    effects();
    press(gameinput::gkCharge);
    // The settings window leaving (the app of its own, not a stand-in).
    const auto settingsX = [] { return scenes::pda::app_settings::vars->slide.x >> 8; };
    const int32_t leaving = settingsX();
    // Releases the key, so that the next charge is a new press.
    frame();
    press(gameinput::gkCharge);
    press(gameinput::gkLook);  // still one hide: the slide goes on, no sound
    // The selection went 0, 1, 2 and back to 1 while the settings window was still on its way out.
    EXPECT_EQ(selected(), 1);
    EXPECT_LT(settingsX(), leaving);
    EXPECT_EQ(effects(), std::vector<int>{167});
    press(gameinput::gkCharge);
    frame();
    press(gameinput::gkCharge);
    EXPECT_EQ(selected(), 3);
    untilKind(pda::pakTasks);
    EXPECT_EQ(pda::vars->slideDirection, common::ssEnterRight);  // the first move's
    EXPECT_EQ(windowPos().x, 40 + 240);
}

TEST_F(Pda, AtTheRowsEndsTheRefusalSoundPlaysAndNothingSwitches) {
    open(pda::pakSettings);
    untilReady();
    effects();
    press(gameinput::gkLook);
    EXPECT_EQ(selected(), 0);
    EXPECT_FALSE(pda::vars->switching);
    // The refusal replaces the switching sound, so 73 is the only sound heard.
    EXPECT_EQ(effects(), std::vector<int>{73});
}

TEST_F(Pda, TheInputLockBlocksSwitchingAndLeaving) {
    open(pda::pakSettings);
    untilReady();
    common::setInputLocked();
    press(gameinput::gkCharge);
    EXPECT_EQ(selected(), 0);
    frame();
    press(gameinput::gkPause);
    EXPECT_FALSE(pda::pdaIsExiting);
    common::clearInputLocked();
    // The pause key was down in the last frame, so it has to be seen released before it can count
    // as pressed again.
    frame();
    press(gameinput::gkPause);
    EXPECT_TRUE(pda::pdaIsExiting);
}

TEST_F(Pda, LeavingFadesOutEndsTheSubsceneFadesTheLevelInAndRunsTheExitProcedureOnce) {
    open(pda::pakSettings);
    untilReady();
    pda::setExitCallback(onExit);
    // Lowers the music as the pause sound does, so that the target of 256 below proves that
    // leaving raised it.
    drune::audio::setMusicFade(5, 153);
    audio->take();
    press(gameinput::gkPause);
    EXPECT_TRUE(pda::pdaIsExiting);
    EXPECT_EQ(drune::audio::musicFadeTarget(), 256);
    const auto calls = audio->take();
    bool rate = false;
    // Other calls may come in between, so any one match will do. Comparing floats exactly works
    // here because 682 / 1024 has a power of two below the line and is stored without rounding.
    for (const auto& c : calls) rate |= c.what == "rate" && c.value == 682.0f / 1024.0f;
    EXPECT_TRUE(rate) << "sound 47 at rate 682";
    press(gameinput::gkCharge);  // nothing moves any more
    EXPECT_EQ(selected(), 0);
    int frames = 0;
    while (drune::scenes::currentScene == &pda::Pda && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_LE(frames, 9);  // the closing fade at 32, then the subscene ends
    EXPECT_EQ(scenes::pda::app_tasks::vars, nullptr);  // the app was closed first
    EXPECT_EQ(pda::vars, nullptr);
    EXPECT_EQ(gLevelResumes, 1);
    // The level is back but its fade-in still runs; the exit procedure waits for the end of that.
    EXPECT_EQ(gExitRuns, 0);
    // The frame count is carried over from the first loop, so the limit of 100 covers both fades
    // together.
    while (pda::pdaIsExiting && frames < 100) {
        frame();
        ++frames;
    }
    EXPECT_EQ(gExitRuns, 1);
    EXPECT_TRUE(gExitClearedFirst);
    EXPECT_EQ(sys::fader::fadeValue, 0);
    EXPECT_EQ(sys::nextPauseVal, 0);
    // Ten idle frames more, to show that the procedure is not called again.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_EQ(gExitRuns, 1);
}

TEST_F(Pda, TheWeaponSwitchKeyCyclesTheDesktopUnlessAnAppHasTakenIt) {
    open(pda::pakSettings);
    // Pressed without waiting for ready: unlike the exit key, this one already works during the
    // opening fade.
    press(gameinput::gkWeaponSwitch);
    EXPECT_EQ(savedata::sav.pdaBackground, 1);
    EXPECT_EQ(vis::state.chosenBg, 87);
    common::disablePDABackgroundSwitching = true;
    frame();
    press(gameinput::gkWeaponSwitch);
    EXPECT_EQ(savedata::sav.pdaBackground, 1);
}

TEST_F(Pda, ThePauseSoundComesWithTheMusicLowered) {
    pda::doPauseSoundAndFadeMusic();
    EXPECT_EQ(effects(), std::vector<int>{107});
    EXPECT_EQ(drune::audio::musicFadeTarget(), 153);
    EXPECT_EQ(drune::audio::musicFadeSpeed(), 5);
}

TEST_F(Pda, LeavingGivesEveryTileAndPaletteBack) {
    open(pda::pakSettings);
    untilReady();
    press(gameinput::gkPause);
    // Far more than the two fades of eight frames each, so closing is complete before the counts
    // are compared.
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_EQ(freeTiles(), baseFree);
    for (uint16_t gfx : {korri::graphics::gfxPdaLogo, korri::graphics::gfxAppIcons, korri::graphics::gfxStatbox})
        EXPECT_EQ(korri::graphics::palUsers(
                      korri::graphics::palUsages[korri::graphics::staticGfxData[gfx].paletteId]), 0);
    EXPECT_EQ(vis::state.vis_pda_sys, nullptr);
    EXPECT_EQ(drune::systems::visuals::state.vblank, nullptr);
}

// ---------------------------------------------------------------- the visual

class Visual : public PdaTest {
protected:
    // There are two tables and the low bit of the index picks one. The tests call this again after
    // an update instead of keeping the pointer, as the index may have changed.
    uint16_t* table() { return drune::systems::visuals::state.hofsTables[drune::systems::visuals::state.hofsTableIndex & 1]; }
    void update(int frames = 1) {
        // Calls the system's procedure directly, so just this visual runs, without the scene or
        // other systems.
        for (int i = 0; i < frames; ++i) vis::vis_pda_sys_Procs.update(vis::state.vis_pda_sys);
    }
};

TEST_F(Visual, SetUpShowsTheSavedPictureOnBackgroundThree) {
    savedata::sav.pdaBackground = 3;
    openVis_pda_sys();
    ASSERT_NE(vis::state.vis_pda_sys, nullptr);
    EXPECT_EQ(vis::state.vis_pda_sys->order, 190);
    EXPECT_EQ(vis::state.vis_pda_sys->flags, sys::sfSuspendable);
    // Priority 3 puts the layer behind the others, its map is in screen block 30, and bit 14
    // selects screen size 1.
    EXPECT_EQ(korri::reg16(hw::reg::BG3CNT), 3 | 30 << 8 | 1 << 14);
    EXPECT_EQ(korri::reg16(hw::reg::BG3HOFS), 96);
    EXPECT_EQ(korri::reg16(hw::reg::BG3VOFS), 38);
    EXPECT_TRUE(drune::scenes::display & 0x800);
    EXPECT_EQ(vis::state.chosenBg, 91);
    // 32 bytes are one bank of sixteen colours.
    EXPECT_EQ(std::memcmp(korri::kit::pal_manager::colorBuf, korriBgPalData[91], 32), 0);
    EXPECT_EQ(drune::systems::visuals::state.vblank, vis::hdmaRequest);
    EXPECT_EQ(std::string(vis::vis_pda_sys_Procs.getName()), "vis_pda_sys");
}

TEST_F(Visual, ASavedPictureOutOfRangeKeepsTheCurrentOneAndTheNextCycleStartsAtTheFirst) {
    vis::state.chosenBg = 89;
    savedata::sav.pdaBackground = 200;
    openVis_pda_sys();
    EXPECT_EQ(vis::state.chosenBg, 89);
    EXPECT_EQ(vis::pictureIndex(), 4);
    // The step counts from the saved number and not from the picture shown: 200 leads to index 0,
    // where going on from picture 4 would have given 5.
    vis::applyNewBackground();
    EXPECT_EQ(savedata::sav.pdaBackground, 0);
    EXPECT_EQ(vis::state.chosenBg, 86);
}

TEST_F(Visual, CyclingWalksTheSevenPicturesWithTheirLogoColours) {
    // The logo's palette needs a bank of its own before the visual can recolour it; the matching
    // release is at the end of the test.
    const int bank = scenes::pda::parts::acquirePal(korri::graphics::gfxPdaLogo);
    openVis_pda_sys();
    effects();
    // What each step leads to, starting from picture 86 at index 0. The numbers are not in rising
    // order: 91 comes before 89.
    const uint16_t order[7] = {87, 88, 91, 89, 90, 92, 86};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        // Sets the layer's bit 0x800 in the register, so that the check below can see it cleared
        // while the scene's own copy keeps it.
        korri::reg16(hw::reg::DISPCNT) = 0x1840;
        soundFramesPass();
        vis::applyNewBackground();
        const int index = (i + 1) % 7;
        EXPECT_EQ(savedata::sav.pdaBackground, index);
        EXPECT_EQ(vis::state.chosenBg, order[i]);
        EXPECT_EQ(effects(), std::vector<int>{168});
        EXPECT_EQ(korri::reg16(hw::reg::DISPCNT), 0x1040);  // off until the next drawn frame
        EXPECT_TRUE(drune::scenes::display & 0x800);
        // The second colour of the picture's palette is put in entry 0, the backdrop colour.
        // Buffer and palette memory are both checked, so the change has to be immediate.
        EXPECT_EQ(korri::kit::pal_manager::colorBuf[0], korriBgPalData[order[i]][1]);
        EXPECT_EQ(korriMem()->bgPalMem[0], korriBgPalData[order[i]][1]);
        for (int c = 0; c < 2; ++c) {
            // Sprite colours follow the 256 background ones, sixteen to a bank, and the logo uses
            // the last two. For bank 2 that is 256 + 32 + 14 = 302 and 303.
            EXPECT_EQ(korri::kit::pal_manager::colorBuf[256 + 16 * bank + 14 + c], vis::daviVuLogoColors[index][c]);
            EXPECT_EQ(korriMem()->objPalMem[16 * bank + 14 + c], vis::daviVuLogoColors[index][c]);
        }
    }
    // The loop compares with the table itself, so two fixed values guard the table's own content.
    EXPECT_EQ(vis::daviVuLogoColors[0][0], 0x50DB);
    EXPECT_EQ(vis::daviVuLogoColors[6][1], 0x4EBF);
    scenes::pda::parts::releasePal(korri::graphics::gfxPdaLogo);
}

// The engine's random draws as the visual makes them, computed here from the
// generator's definition.
struct Xorshift {
    // Must not be zero, since xorshift would then give zero for ever.
    uint32_t s;
    int32_t below(int32_t n) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Scales the low fifteen bits to 0 up to n - 1. For n = 61 the largest draw gives 32767 *
        // 61 >> 15 = 60.
        return static_cast<int32_t>(((s & 0x7FFF) * static_cast<uint32_t>(n)) >> 15);
    }
};

TEST_F(Visual, TheBandIsRebuiltEveryEighthFrameAndDriftsInBetween) {
    openVis_pda_sys();
    vis::state.posY = 50;
    update();  // n = 0: rebuilt
    for (int line = 0; line < 180; ++line)
        EXPECT_EQ(table()[line], line >= 46 && line < 54 ? 93 : 96) << line;
    EXPECT_EQ(vis::state.posY, 51);
    uint16_t expected[180];
    std::copy_n(table(), 180, expected);
    // Seeded after the first update, so that the local generator and the engine's start level and
    // stay so draw by draw.
    korri::utils::prngState = 0x1234567;
    Xorshift r{0x1234567};
    for (int f = 1; f < 8; ++f) {
        const int lo = static_cast<int>(vis::state.posY) - 4, hi = static_cast<int>(vis::state.posY) + 4;
        expected[lo - 1] = static_cast<uint16_t>(expected[lo - 1] + 3);
        expected[hi] = static_cast<uint16_t>(expected[hi] - 3);
        // Runs from -50 to 10, so only 10 of the 61 values disturb any lines; otherwise the loop
        // below does not run and draws nothing more.
        const int32_t k = r.below(61) - 50;
        for (int32_t i = 0; i < k; ++i) {
            // The line is drawn before the amount, in separate statements. The other order would
            // use up the generator's values differently and the tables would part.
            const int32_t line = r.below(180);
            expected[line] = static_cast<uint16_t>(expected[line] + r.below(7) - 3);
        }
        update();
        for (int line = 0; line < 180; ++line) ASSERT_EQ(table()[line], expected[line]) << "frame " << f << " line " << line;
    }
    update();  // the eighth: clean again, 8 lines lower
    for (int line = 0; line < 180; ++line)
        EXPECT_EQ(table()[line], line >= 54 && line < 62 ? 93 : 96) << line;
}

TEST_F(Visual, TheBandStartsAboveTheScreenPassesIn201FramesAndIsClampedAtTheEdges) {
    openVis_pda_sys();
    EXPECT_EQ(vis::state.posY, -10);
    // From -10 the edges would be -14 and -6; both are clamped to 0.
    update();  // lo = hi = 0: nothing shifted
    for (int line = 0; line < 180; ++line) EXPECT_EQ(table()[line], 96);
    // With the update above this makes 201, one for each position from -10 to 190, and the band is
    // back at its start.
    update(200);
    EXPECT_EQ(vis::state.posY, -10);
    vis::state.posY = 186;
    // A multiple of eight makes the next update rebuild the table, so the new position shows at
    // once.
    vis::state.n = 8;
    update();  // lo 179 / hi 179: an empty band, the last line left alone
    for (int line = 0; line < 180; ++line) EXPECT_EQ(table()[line], 96);
}

TEST_F(Visual, TheRequestSendsTheTableToTheLayersOffsetLineByLine) {
    openVis_pda_sys();
    update();
    // A value the visual does not produce here, to tell the table's first entry from the resting
    // offset of 96.
    table()[0] = 99;
    vis::hdmaRequest();
    EXPECT_EQ(korri::reg16(hw::reg::BG3HOFS), 99);
    EXPECT_EQ(korri::reg16(hw::reg::BG3VOFS), 38);
    const hw::DmaChannel& ch = korriMem()->dma(3);
    EXPECT_EQ(ch.source, reinterpret_cast<uint64_t>(table()));
    EXPECT_EQ(ch.destination, reinterpret_cast<uint64_t>(&korriMem()->reg16(hw::reg::BG3HOFS)));
    EXPECT_EQ(ch.count, 1u);
    // Bit 15 enables the channel, bits 12 and 13 hold 2 for a start at each horizontal blank, bit
    // 9 repeats it and bit 6 keeps the destination fixed. With a count of 1, one offset is sent
    // per line.
    EXPECT_EQ(ch.control, 0xA240u);
    EXPECT_EQ(host.startDmaCalls, 1);
}

TEST_F(Visual, SuspendDropsTheRequestAndResumeLoadsThePictureAgain) {
    openVis_pda_sys();
    sys::System* s = vis::state.vis_pda_sys;
    vis::vis_pda_sys_Procs.suspend(s);
    EXPECT_EQ(drune::systems::visuals::state.vblank, nullptr);
    // Tiles and offset are wiped so that what is found after resume can only have been written by
    // it.
    std::memset(korriGetTileMem(), 0, 0x8000);
    korri::reg16(hw::reg::BG3HOFS) = 0;
    vis::vis_pda_sys_Procs.resume(s);
    EXPECT_EQ(drune::systems::visuals::state.vblank, vis::hdmaRequest);
    EXPECT_EQ(korri::reg16(hw::reg::BG3HOFS), 96);
    const auto& bg = korri::backgrounds::staticBgData[86];
    std::vector<uint8_t> unpacked(bg.tileLength * 4u);
    bool nonZero = false;
    // Starts at 32 to leave out the first tile, which takes 32 bytes at four bits a pixel.
    for (int i = 32; i < 0x8000; ++i) nonZero |= korriGetTileMem()[i] != 0;
    EXPECT_TRUE(nonZero);
    vis::vis_pda_sys_Procs.close(s);
    EXPECT_EQ(vis::state.vis_pda_sys, nullptr);
}

}  // namespace
