// The new app installer in the handheld menu, in-process: the whole timeline
// without input after the first poke, pokes that only change the pitch,
// leaving before the poke, the achievement on every installation, and the
// installed app swapped in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "apps_fixture.h"
#include "savedata.h"
#include "scenes/pda/app_installer.h"
#include "scenes/pda/app_mediaplayer.h"
#include "systems/confetti.h"
#include "systems/delaydraw.h"
#include "drune/objs.h"
#include "korri/kit/oam.h"

namespace {

namespace pda = scenes::pda;
namespace inst = scenes::pda::app_installer;
namespace common = scenes::pda::pdacommon;
using appstest::AppsTest;
using savedata::sav;

// Fixture for an app that is granted but not yet installed. That pair of bits makes the menu open
// the installer in the media player's place, so the tests below rely on both.
class Installer : public AppsTest {
protected:
    void SetUp() override {
        AppsTest::SetUp();
        // The delayed sprite queue has to be open before anything is drawn, and AppsTest::SetUp()
        // has to come first because it puts the save and modules in place.
        openDelayDrawSys();
        sav.appsGranted |= 1 << pda::pakMediaPlayer;
        sav.appsInstalled &= static_cast<uint16_t>(~(1u << pda::pakMediaPlayer));
    }
    // Counts exact matches over everything sent so far. Nothing here clears the list, so a second
    // installation in the same test makes it 2.
    int achievements() {
        return static_cast<int>(std::count(host.storefront.begin(), host.storefront.end(), "ACH_MISC_INSTALLNEWAPP"));
    }
    // Frames until the step is reached (at most `limit`).
    int until(uint8_t step, int limit = 600) {
        int n = 0;
        // Ends on the step, on the limit, or when the installer is gone. vars is tested first
        // because it becomes null once the app closes. A return alone does not prove the step was
        // reached, so callers check the state afterwards.
        while (inst::vars && inst::vars->step != step && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

// Walks the steps in order: 1 waiting, bouncing after the poke, 3 squashing, 4 opening, 5 done. A
// second confirm then leaves for the installed app.
TEST_F(Installer, WithoutInputThePresentOpensByItselfAndTheAppIsInstalledAndSwappedIn) {
    open(pda::pakMediaPlayer);
    ASSERT_EQ(pda::appKind, pda::pakNewApp);
    ASSERT_NE(inst::vars, nullptr);
    EXPECT_EQ(inst::vars->step, 1);
    tapGame(gameinput::gkConfirm);
    EXPECT_TRUE(common::pdaInputLock);
    EXPECT_EQ(inst::vars->present.state, inst::psBouncing);
    // 241 frames of bouncing, 60 squashed, then the stretch.
    const int bouncing = until(3);
    EXPECT_NEAR(bouncing, 241, 2);
    EXPECT_EQ(inst::vars->present.state, inst::psSquashing);
    const int squash = until(4);
    // The bounds leave room for the stretch after the 60 squashed frames: 61 to 79 frames pass
    // before step 4.
    EXPECT_GT(squash, 60);
    EXPECT_LT(squash, 80);
    EXPECT_TRUE(inst::vars->lid.active);
    EXPECT_TRUE(inst::vars->icon.active);
    EXPECT_EQ(systems::confetti::confettiSys->target, 40);
    until(5);
    // The achievement goes out by step 5, while the installed bit is still clear. The bit is set
    // only on the way to the swap.
    EXPECT_EQ(achievements(), 1);
    EXPECT_TRUE(inst::vars->icon.inPosition);
    EXPECT_EQ(inst::vars->barY, 140 * 256);
    EXPECT_EQ(sav.appsInstalled & (1 << pda::pakMediaPlayer), 0);  // not before the end
    tapGame(gameinput::gkConfirm);
    // Waits for the swap itself, at most 200 frames. The input lock and the forced swap flag must
    // both be down again by then, or the menu would stay stuck.
    for (int i = 0; i < 200 && pda::appKind != pda::pakMediaPlayer; ++i) frame();
    EXPECT_NE(sav.appsInstalled & (1 << pda::pakMediaPlayer), 0);
    EXPECT_EQ(pda::appKind, pda::pakMediaPlayer);
    EXPECT_FALSE(common::pdaInputLock);
    EXPECT_FALSE(common::newApp_forceSwap);
    EXPECT_EQ(inst::vars, nullptr);
}

TEST_F(Installer, ExtraPokesChangeOnlyThePitchAndThePulse) {
    open(pda::pakMediaPlayer);
    tapGame(gameinput::gkConfirm);
    until(4);
    // Empties the recorded effects, so the count below holds only the sounds of the three pokes
    // and not those of the opening.
    effects();
    for (int i = 0; i < 3; ++i) tapGame(gameinput::gkConfirm);  // in step 4: pokes only
    EXPECT_EQ(inst::vars->step, 4);
    const auto sounds = effects();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 165), 3);
    EXPECT_GT(inst::vars->present.pulse, 229);
}

// Moving to another icon while still in step 1 must free both the installer and the confetti. 40
// frames give the windows time to slide.
TEST_F(Installer, LeavingBeforeThePokeInstallsNothing) {
    open(pda::pakMediaPlayer);
    frame(0, 1u << gameinput::gkLook);  // to the previous icon
    for (int i = 0; i < 40; ++i) frame();
    EXPECT_NE(pda::appKind, pda::pakNewApp);
    EXPECT_EQ(sav.appsInstalled & (1 << pda::pakMediaPlayer), 0);
    EXPECT_EQ(inst::vars, nullptr);
    EXPECT_EQ(systems::confetti::confettiSys, nullptr);
}

// Drives the app through its table entries instead of the menu, so two installations can follow
// each other without a swap between them.
TEST_F(Installer, TheAchievementIsSentOnEveryInstallation) {
    for (int round = 1; round <= 2; ++round) {
        sav.appsInstalled &= static_cast<uint16_t>(~(1u << pda::pakMediaPlayer));
        // The window shown is pakNewApp, so the app to be installed is named separately here.
        common::trueAppKind = pda::pakMediaPlayer;
        pda::apps[pda::pakNewApp].show(0);
        for (int i = 0; i < 20; ++i) pda::apps[pda::pakNewApp].update();
        // A press is a bit that is in keysNow but not in keysBefore, so both are set by hand.
        // After one update the key is moved to keysBefore, which makes it released.
        gameinput::controls[0].keysBefore = 0;
        gameinput::controls[0].keysNow = 1u << gameinput::gkConfirm;
        pda::apps[pda::pakNewApp].update();
        gameinput::controls[0].keysBefore = gameinput::controls[0].keysNow;
        gameinput::controls[0].keysNow = 0;
        // Stops at step 5, before the installer closes. That is why vars can be read here without
        // a null test.
        for (int i = 0; i < 600 && inst::vars->step < 5; ++i) pda::apps[pda::pakNewApp].update();
        EXPECT_EQ(achievements(), round);
        pda::apps[pda::pakNewApp].close();
    }
}

}  // namespace

namespace {

// Both the present and the icon scaled in one frame: each sprite names its
// own matrix (attribute 1 bits 8-13) holding its own scale.
TEST_F(Installer, ThePresentAndTheIconEachTakeTheirOwnMatrix) {
    open(pda::pakMediaPlayer);
    inst::InstallerVars& a = *inst::vars;
    // The two scales differ, 320 and 128, so a shared matrix would show up as a wrong value on one
    // of them. A pulse of 256 leaves the present at 320.
    a.present.scaleX = a.present.scaleY = 320;
    a.present.pulse = 256;
    a.icon = {160 * 256, 60 * 256, 0, 0, 1, 0, 128, 0};
    drune::objs::oamUpdate();
    // With the queue emptied, the present's parts are its first four entries after the draw.
    systems::delaydraw::delayedObjs.count = 0;
    const auto entries = drawn([] { inst::draw(); });
    const OBJ_AFFINE* matrices = korri::kit::affineMem();
    bool icon = false;
    for (const auto& e : entries) icon |= e.tile == a.iconImage.tile;
    ASSERT_TRUE(icon);
    const OBJ_ATTR* oam = korri::kit::oamMem();
    int checked = 0;
    for (int i = 0; i < 256; ++i) {
        // Finds the icon by its tile number, and takes the entry only if its affine bit (0x100) is
        // set, as only then does attribute 1 name a matrix.
        if ((oam[i].attr2 & 0x7FF) != static_cast<uint32_t>(a.iconImage.tile) || !(oam[i].attr0 & 0x100)) continue;
        const int m = static_cast<int>((oam[i].attr1 >> 8) & 63);
        // The matrix holds the inverse of the scale, with 256 as full size: half size, 128, gives
        // 65536 / 128 = 512, two source pixels for each one drawn.
        EXPECT_EQ(matrices[m].pa, 65536 / 128);
        EXPECT_EQ(matrices[m].pd, 65536 / 128);
        ++checked;
    }
    // Without this count the loop could pass having compared nothing.
    EXPECT_EQ(checked, 1);
    for (int q = 0; q < 4; ++q) {
        const OBJ_ATTR& e = systems::delaydraw::delayedObjs.entries[q];
        const int m = static_cast<int>((e.attr1 >> 8) & 63);
        // Integer division: 65536 / 320 gives 204. All four parts must share that scale, or the
        // present would come apart.
        EXPECT_EQ(matrices[m].pa, 65536 / 320) << q;
    }
}

}  // namespace
