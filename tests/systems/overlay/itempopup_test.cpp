/*
 * Opens the item and new-app popups in-process and checks them frame by frame: build, slide in,
 * wait, slide out, and the way through the pause menu. A test opens a popup with a completion
 * callback, advances with frame(), then reads back the popup's state, the display and window
 * registers, the fade exclusions and the pause count. The callback bumps a file-wide counter,
 * which SetUp zeroes. Tests that loop over cases therefore call TearDown and SetUp by hand, so
 * that no case inherits the last one's overlay, pauses or count. The last test opens no popup and
 * measures the texts against the panel's regions.
 */
#include "systems/overlay/itempopup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/scenes.h"
#include "drune/systems/transition.h"
#include "drune/translations/translations.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/tte/writer.h"
#include "overlay_fixture.h"
#include "pickups.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pda.h"
#include "scenes/pda/pdacommon.h"
#include "scenes/pda/app_inventory.h"
#include "scenes/pda/app_mediaplayer.h"
#include "systems/overlay/overlaycommon.h"

namespace overlaytest {
namespace {

namespace sys = drune::systems;
namespace ip = systems::overlay::itempopup;
namespace bgs = korri::backgrounds;

// Regions are measured from the panel's own left edge, so this is added before comparing one with
// a sprite's screen x.
constexpr int kPanelX = 40;  // the panel's left edge on screen
// Global because the completion callback takes no argument; the tests read it to tell "not yet",
// "once" and "twice" apart.
int gCompleted = 0;
void completed() { ++gCompleted; }

class ItemPopup : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // Zeroed here and not in the tests, since the case loops call SetUp again and expect a
        // count from zero.
        gCompleted = 0;
    }
    // The popup holds one pause while it is open; a second is counted while the transition to the
    // menu runs.
    static int pauseCount() { return sys::nextPauseVal; }
    static const ip::Popup& item() { return ip::state.popups[ip::wItem]; }
    static const ip::Popup& app() { return ip::state.popups[ip::wNewApp]; }
    // Frames (no keys) until the popup waits for the player.
    static void untilWaiting(const ip::Popup& p) {
        // Gives up after 40 frames without failing, so a popup that never waits shows up in the
        // expectations that follow.
        for (int i = 0; i < 40 && p.state != ip::psWaiting; ++i) frame();
    }
    // The keys are held for exactly one frame and released after it, so the next frame sees them
    // up.
    static void pressOnce(uint32_t keys) {
        press(0, keys);
        frame();
        releaseAll();
    }
    // One bit per palette bank, 13 and 14, that the fader must leave alone while the popup is up;
    // the picture's map cells use bank 14.
    static uint64_t popupBanks() { return uint64_t{1} << 13 | uint64_t{1} << 14; }
};

TEST_F(ItemPopup, BuildsAStepAFrameDropsInWaitsForThePlayerAndSlidesBackUp) {
    ov::showNewAppPopup(4, completed);
    EXPECT_EQ(ov::state.currentOverlay, ov::okNewAppPopup);
    EXPECT_EQ(pauseCount(), 1);
    EXPECT_EQ(app().state, ip::psClearing);
    // Relies on the build states being numbered consecutively in build order: one frame must
    // advance the state by exactly one, confirm held or not.
    for (uint8_t expected = ip::psPanel; expected <= ip::psSlidingIn; ++expected) {
        press(0, 1u << gameinput::gkConfirm);  // keys before the wait change nothing
        frame();
        EXPECT_EQ(app().state, expected);
    }
    EXPECT_EQ(effectsStarted(), std::vector<int>{9});
    EXPECT_EQ(sys::fader::fadeExclusions & popupBanks(), popupBanks());
    // 0x0100 is the enable bit of background 0, the layer the panel is drawn on.
    EXPECT_NE(drune::scenes::display & 0x0100, 0);
    // Ten frames down, 16 pixels a frame, then 8 near the top.
    std::vector<int64_t> ys;
    // The panel starts at -132: eight steps of 16 bring it to -4, then two of 8 to its resting 12.
    // Cancel is pressed on each frame to show that it neither hurries nor closes the popup.
    for (int i = 0; i < 10; ++i) {
        press(0, 1u << gameinput::gkCancel);
        frame();
        ys.push_back(app().popupY);
    }
    EXPECT_EQ(ys, (std::vector<int64_t>{-116, -100, -84, -68, -52, -36, -20, -4, 4, 12}));
    releaseAll();
    frame();
    EXPECT_EQ(app().state, ip::psWaiting);
    // Bits 8 and 9 of attr0 hold the hide mode, so any other value there means the button is
    // showing.
    EXPECT_NE(systems::overlay::overlaycommon::buttonObj.attr0 & 0x300, ATTR0_HIDE);
    // The button stands under the confirm key icon, clear of the name's region.
    const int buttonX = static_cast<int16_t>(systems::overlay::overlaycommon::buttonObj.attr1 >> 16);
    // Positions sit in the upper half of the attribute words, x in attr1 and y in attr0; the
    // signed cast keeps an x left of the screen negative.
    EXPECT_EQ(buttonX, 215);
    EXPECT_EQ(systems::overlay::overlaycommon::buttonObj.attr0 >> 16, 111u);
    EXPECT_GT(buttonX, kPanelX + bgs::staticBgData[bgs::bgItemPopupNew].regions[1].x2);
    // Thirty frames without a key: the wait has no timeout within them, and the callback must not
    // have run.
    frame(30);
    EXPECT_EQ(app().state, ip::psWaiting);
    EXPECT_EQ(gCompleted, 0);

    pressOnce(1u << gameinput::gkConfirm);
    EXPECT_EQ(app().state, ip::psSlidingOut);
    EXPECT_EQ(systems::overlay::overlaycommon::buttonObj.attr0 & 0x300, ATTR0_HIDE);
    int frames = 0;
    // The limit of 20 keeps a slide that never ends from hanging the test; the exact count is
    // checked below.
    while (app().state == ip::psSlidingOut && frames < 20) {
        frame();
        ++frames;
    }
    EXPECT_EQ(frames, 9);  // 12 up to -132 by 16
    EXPECT_EQ(sys::fader::fadeExclusions & popupBanks(), 0u);
    // 0x4100 is background 0 together with window 1; both must be off once the panel is gone.
    EXPECT_EQ(drune::scenes::display & 0x4100, 0);
    // The layer and the fade exclusions are given back when the slide ends, but the callback comes
    // a frame later, so the caller never runs with the panel still up.
    EXPECT_EQ(gCompleted, 0);
    frame();
    EXPECT_EQ(gCompleted, 1);
    EXPECT_EQ(pauseCount(), 0);
    frame(5);
    EXPECT_EQ(gCompleted, 1);
}

TEST_F(ItemPopup, ThePauseKeyOpensTheMenuOnTheAppThatShowsWhatCameAndCompletesAfterIt) {
    // One pickup or app, and where the pause key should lead. In the last two fields -1 means that
    // the app was told nothing.
    struct Case {
        const char* what;
        bool newApp;
        uint8_t value;
        bool mediaPlayerGranted;
        uint8_t menuApp;
        int inventory, mediaPlayer;  // the pickup each app was told to show
    };
    const Case cases[] = {
        {"a new app", true, 6, false, 6, -1, -1},
        {"a cassette with the media player", false, 70, true, 5, -1, 70},
        {"a cassette without it", false, 70, false, 2, 70, -1},
        {"the music single", false, 98, true, 5, -1, 98},
        {"the other recording", false, 122, true, 5, -1, 122},
        {"a battery", false, 14, true, 2, 14, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Bit 5 is the media player's, the same number as its menuApp below; without it the
        // cassette goes to app 2.
        savedata::sav.appsGranted = c.mediaPlayerGranted ? 1u << 5 : 0;
        if (c.newApp)
            ov::showNewAppPopup(c.value, completed);
        else
            ov::showItemPopup(c.value, completed);
        const ip::Popup& p = c.newApp ? app() : item();
        untilWaiting(p);
        // Read only to empty the list, so that the check after the key press sees that press's
        // sound alone.
        effectsStarted();
        pressOnce(1u << gameinput::gkPause);
        // The popup's own pause plus the one taken for the transition.
        EXPECT_EQ(pauseCount(), 2);
        EXPECT_NE(sys::transition::transitionSys, nullptr);
        EXPECT_EQ(effectsStarted(), std::vector<int>{107});
        pressOnce(1u << gameinput::gkPause);  // again during the fade: nothing more
        EXPECT_EQ(pauseCount(), 2);
        int n = 0;
        // Runs the fade until the subscene is about to begin; after 40 frames the checks below
        // fail instead of the loop hanging.
        while (drune::scenes::status != drune::scenes::ssBeginSubscene && n < 40) {
            frame();
            ++n;
        }
        EXPECT_EQ(drune::scenes::nextScene, &scenes::pda::Pda);
        EXPECT_EQ(scenes::pda::pdacommon::state.trueAppKind, c.menuApp);
        namespace inventory = scenes::pda::app_inventory;
        namespace media = scenes::pda::app_mediaplayer;
        const uint16_t shown = inventory::autoShowPickup;
        // The inventory marks "nothing to show" with its own constant, turned into the table's -1
        // here.
        EXPECT_EQ(shown == inventory::kNoPickup ? -1 : shown, c.inventory);
        // The media player's pickup counts only while its flag is set, so the number is not looked
        // at otherwise.
        EXPECT_EQ(media::mediaPlayer_newPickupFound ? media::mediaPlayer_pickup : -1, c.mediaPlayer);
        EXPECT_EQ(ov::state.currentOverlay, ov::okNone);
        EXPECT_EQ(pauseCount(), 1);  // the popup's own pause lasts through the menu
        EXPECT_EQ(gCompleted, 0);
        EXPECT_EQ(drune::scenes::display & 0x0100, 0);
        // Leaving the menu runs the caller's completion, once.
        ASSERT_NE(scenes::pda::state.onExit, nullptr);
        // Called directly in place of playing through the menu. It both completes the popup and
        // releases the last pause.
        scenes::pda::state.onExit();
        EXPECT_EQ(gCompleted, 1);
        EXPECT_EQ(pauseCount(), 0);
    }
}

TEST_F(ItemPopup, InTheSecondCharactersMissionsThePanelOffersNoMenuAndFruitIsAFrogApple) {
    savedata::sav.modeFlags = 1;
    ov::showItemPopup(40, completed);  // a fruit
    EXPECT_EQ(item().panel, bgs::bgItemPopupNewNostart);
    EXPECT_EQ(item().picture, bgs::bgPkFrogapple);
    untilWaiting(item());
    // Zeroed before a direct draw, so the count holds this popup's icons and none from the frames
    // before.
    systems::uibuttons::iconCount = 0;
    ip::draw(ip::wItem);
    EXPECT_EQ(systems::uibuttons::iconCount, 1);  // the confirm key's icon, no pause key's
    EXPECT_EQ(static_cast<int16_t>(systems::uibuttons::iconObjs[0].attr1 >> 16), 215);
    // With no menu on offer the pause key is ignored: still one pause, no transition, and the
    // popup goes on waiting.
    pressOnce(1u << gameinput::gkPause);
    EXPECT_EQ(pauseCount(), 1);
    EXPECT_EQ(sys::transition::transitionSys, nullptr);
    EXPECT_EQ(item().state, ip::psWaiting);

    // Outside the missions: the usual panel, its pause key's icon below the title.
    TearDown();
    SetUp();
    ov::showItemPopup(40, completed);
    EXPECT_EQ(item().panel, bgs::bgItemPopupNew);
    untilWaiting(item());
    systems::uibuttons::iconCount = 0;
    ip::draw(ip::wItem);
    // An ASSERT because the second icon is read next; its y is the panel's resting 12 plus 58.
    ASSERT_EQ(systems::uibuttons::iconCount, 2);
    EXPECT_EQ(static_cast<int16_t>(systems::uibuttons::iconObjs[1].attr1 >> 16), 126);
    EXPECT_EQ(static_cast<int16_t>(systems::uibuttons::iconObjs[1].attr0 >> 16), 12 + 58);
    EXPECT_EQ(systems::uibuttons::iconObjs[1].flags & systems::uibuttons::kIconObjWindow,
              systems::uibuttons::kIconObjWindow);
}

TEST_F(ItemPopup, ReplacedAtAnyTimeItCleansUpAndCompletesOnce) {
    // Frame counts spread from before the first build step to the wait; the last case also presses
    // confirm, so it is replaced while sliding out.
    for (int steps : {0, 3, 8, 12, 18, 30}) {
        SCOPED_TRACE(steps);
        TearDown();
        SetUp();
        ov::showNewAppPopup(2, completed);
        frame(steps);
        if (steps == 30) pressOnce(1u << gameinput::gkConfirm);  // sliding out
        ov::setOverlayImpl(ov::okNone);
        // No frame runs between the replacement and this check, so the completion must happen
        // inside setOverlayImpl; the three frames below show it is not repeated.
        EXPECT_EQ(gCompleted, 1);
        EXPECT_EQ(pauseCount(), 0);
        EXPECT_EQ(sys::fader::fadeExclusions & popupBanks(), 0u);
        EXPECT_EQ(drune::scenes::display & 0x4100, 0);
        EXPECT_EQ(systems::overlay::overlaycommon::buttonObj.attr0 & 0x300, ATTR0_HIDE);
        frame(3);
        EXPECT_EQ(gCompleted, 1);
    }
}

TEST_F(ItemPopup, WithWindow0InUseThePanelTakesATallMapAndNoWindow1) {
    for (bool window0 : {false, true}) {
        SCOPED_TRACE(window0);
        TearDown();
        SetUp();
        // 0x2000 enables window 0. It is set before the popup opens, since that is what the layout
        // is chosen by.
        if (window0) drune::scenes::display |= 0x2000;
        ov::showNewAppPopup(2, completed);
        frame(6);
        const uint16_t cnt = korri::reg16(hw::reg::BG0CNT);
        // Bits 8 to 12 of BG0CNT give the first screen block and bits 14 and 15 the size. A 32 x
        // 64 map fills two blocks, so it starts at 24 and still ends with 25.
        EXPECT_EQ(cnt >> 8 & 31, window0 ? 24 : 25);  // the first of the overlay's screen blocks
        EXPECT_EQ(cnt >> 14, window0 ? 2 : 0);         // 32 x 64, or 32 x 32
        EXPECT_EQ(cnt >> 2 & 3, 2);                    // character block 2
        EXPECT_EQ((drune::scenes::display & 0x4000) != 0, !window0);
        if (!window0) {
            // WININ's high byte is the inside of window 1, with every layer on; WINOUT's low byte
            // 0x3E lacks bit 0, so background 0 shows only inside the window.
            EXPECT_EQ(korri::reg16(hw::reg::WININ) >> 8, 0x3F);
            EXPECT_EQ(korri::reg16(hw::reg::WINOUT) & 0xFF, 0x3E);
        }
    }
}

TEST_F(ItemPopup, ThePictureGoesRightAlignedAndItsBlankCellsLeaveThePanelAsItIs) {
    ov::showNewAppPopup(2, completed);
    frame(5);  // up to the texts
    // Screen block 25, the one used when window 0 is free; a block is 0x400 entries of 16 bits.
    const uint16_t* map = korriGetSeMem() + 25 * 0x400;
    const bgs::BgData& panel = bgs::staticBgData[bgs::bgItemPopupNew];
    const uint16_t* panelMap = korriBgMapData[bgs::bgItemPopupNew];
    // The map data is compared entry by entry below, which has a meaning only while it is stored
    // uncompressed.
    ASSERT_FALSE(panel.mapCompression);
    int pictureCells = 0;
    for (int row = 0; row < 20; ++row)
        for (int column = 0; column < 32; ++column) {
            const uint16_t cell = map[row * 32 + column];
            // The top four bits of a map entry are its palette bank, and 14 marks the picture.
            // Other cells must equal the panel's own entries, apart from the title's block.
            if ((cell >> 12) == 14) {
                ++pictureCells;
                EXPECT_TRUE(row >= 4 && row < 10 && column >= 18 && column <= 23) << row << "," << column;
            } else if (!(row >= 4 && row <= 6 && column >= 7 && column <= 15)) {  // the title's own tiles
                EXPECT_EQ(cell, panelMap[row * 32 + column]) << row << "," << column;
            }
        }
    // The box of rows 4 to 9 and columns 18 to 23 has 36 cells; without this count a picture that
    // was never drawn would pass.
    EXPECT_GT(pictureCells, 20);
}

TEST_F(ItemPopup, TheTitleAndEveryItemsAndAppsNameFitTheirRegionsInEveryLanguage) {
    const bgs::BgData& panel = bgs::staticBgData[bgs::bgItemPopupNew];
    const auto& title = panel.regions[0];
    const auto& name = panel.regions[1];
    TTC measuring;
    // A margin this far right keeps the measured text from wrapping, so its full width on one line
    // is compared.
    measuring.marginRight = 0x7FFF;
    for (uint8_t l = 0; l < 8; ++l) {
        SCOPED_TRACE(static_cast<int>(l));
        tte_set_context(&measuring);
        // Language 4's title is measured in the dialogue font, the other languages' in the small
        // one.
        tte_set_font(l == 4 ? &DialogueFont : &SmallFont);
        std::string t = drune::translations::getText(txtItemAcquired, l);
        while (!t.empty() && t.back() == '\n') t.pop_back();
        const POINT16 size = tte_get_text_size(t.c_str());
        // Region corners are inclusive, hence the + 1. Language 6 has 12 pixels less for its
        // title.
        EXPECT_LE(size.x, title.x2 - title.x1 + 1 - (l == 6 ? 12 : 0)) << t;
        EXPECT_LE(size.y + 1, title.y2 - title.y1 + 1) << t;
        tte_set_font(&DialogueFont);
        // Starts at 1, so kind 0 is not measured.
        for (int kind = 1; kind < scenes::pda::kAppCount; ++kind) {
            const char* text = drune::translations::getText(scenes::pda::appFullName[kind], l);
            EXPECT_LE(tte_get_text_size(text).x, name.x2 - name.x1 + 1) << text;
        }
        for (const pickups::PickupData& d : pickups::pickupDatas) {
            const char* text = drune::translations::getText(d.name, l);
            EXPECT_LE(tte_get_text_size(text).x, name.x2 - name.x1 + 1) << text;
        }
    }
}

}  // namespace
}  // namespace overlaytest
