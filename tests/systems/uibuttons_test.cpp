// Icon queue of the on-screen buttons: entries, frames, culling, the
// object-window copy and the five-icon limit.
#include <gtest/gtest.h>

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>
#include <cstring>
#include <memory>

#include "drune/objs.h"
#include "game_test.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/platform.h"
#include "drune/fonts.h"
#include "gameinput_icons.h"
#include "korri/graphics/gfxdata.h"
#include "korri/tte/context.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "systems/uibuttons.h"

namespace ub = systems::uibuttons;
namespace tiles = korri::kit::obj_tile_manager;

namespace {

// The pad state the fake host reports. fakeGetGamepad reads both variables on each call, so a test
// connects the pad by setting the flag, with no need to install the service again. Only index 0
// can be connected; any other index gets null.
hw::Gamepad gPad{};
bool gPadConnected = false;
hw::Gamepad* fakeGetGamepad(int32_t index) { return (gPadConnected && index == 0) ? &gPad : nullptr; }

std::vector<std::string> gLog;
// Stands in for the host's log service and keeps each message as one entry, so tests can count
// them. Text beyond 255 characters is cut.
void captureLog(const char* format, ...) {
    char line[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    gLog.emplace_back(line);
}

class UiButtons : public test::GameTest {
protected:
    // One icon picture: 32 words are 128 bytes, which is four tiles of 32 bytes.
    std::array<uint32_t, 32> frame{};

    // The base set-up has to come first, because the host services are replaced on what it
    // prepared. The icon count and the controls are globals that outlive a test, so both are put
    // back here before the icons take their tiles and bank.
    void SetUp() override {
        GameTest::SetUp();
        host.mem().services.log = captureLog;
        host.mem().services.getGamepad = fakeGetGamepad;
        gPadConnected = false;
        gLog.clear();
        ub::iconCount = 0;
        for (int p = 0; p < gameinput::kPlayers; ++p) gameinput::controls[p] = gameinput::defaultControls[p];
        reacquireUiButtonResources();
        // The eight pixels of a word share one colour from 1 to 15, never the transparent 0. Word
        // 0 is 0x11111111, word 14 is 0xFFFFFFFF and word 15 starts again at 0x11111111.
        for (uint32_t i = 0; i < 32; ++i) frame[i] = 0x11111111u * (i % 15 + 1);
    }
    // Entries are handed out from the top down, so the first icon drawn in a frame is in slot 255
    // and the next in 254.
    const OBJ_ATTR& slot(int i) { return korri::kit::oamMem()[i]; }
};

}  // namespace

TEST_F(UiButtons, EntriesOwnTilesAndTheSharedPalette) {
    for (int i = 0; i < ub::kIconCount; ++i) {
        const auto& icon = ub::iconObjs[i];
        // An icon's first tile lies on a multiple of four. With shape 0 and size 1, checked below,
        // the sprite is 16 by 16 pixels and covers exactly four tiles.
        EXPECT_EQ((icon.attr2 & 0x7FF) % 4, 0u);
        EXPECT_EQ((icon.attr2 >> 16) & 31, static_cast<uint32_t>(ub::uiButtonPal));
        EXPECT_EQ((icon.attr1 >> 14) & 3, 1u);
        EXPECT_EQ((icon.attr0 >> 14) & 3, 0u);
    }
    // The bank counts one user although every icon draws with it: it is acquired once for the set,
    // not once per icon.
    EXPECT_EQ(korri::graphics::palUsers(korri::graphics::palUsages[korri::graphics::palUiButtons]), 1);
    // The pixels are copied when the icon is queued. The comparison below passes without any draw.
    ub::queueIcon(frame.data(), 10, 20, 0);
    EXPECT_EQ(std::memcmp(tiles::objTileMem(ub::iconObjs[0].attr2 & 0x7FF), frame.data(), 128), 0);
}

TEST_F(UiButtons, IconsOffTheScreenAreWrittenButHidden) {
    const struct {
        int x, y;
        // The limits are 320 by 180: 319,179 is the last position shown. A negative coordinate
        // hides the icon even at -1, where most of its 16 pixels would still be on the screen.
        bool shown;
    } cases[] = {{319, 179, true}, {320, 0, false}, {0, 180, false}, {-1, 10, false}, {10, -1, false}, {0, 0, true}};
    for (const auto& c : cases) {
        // Starts the sprite entries from the top again, so that every case lands in slot 255.
        drune::objs::moduleInit();
        ub::queueIcon(frame.data(), c.x, c.y, 0);
        ub::drawQueuedIcons();
        const OBJ_ATTR& s = slot(255);
        // x is kept in the upper half of attr1, where -1 reads as 0xFFFF; the signed cast turns it
        // back into -1.
        EXPECT_EQ(static_cast<int16_t>(s.attr1 >> 16), c.x);
        EXPECT_EQ((s.attr0 & 0x300) == ATTR0_HIDE, !c.shown) << c.x << "," << c.y;
    }
}

TEST_F(UiButtons, WrittenAtOnceOrAtTheSystemsDraw) {
    // The written flag wins over the window flag: one entry is used, taking objNum from 256 to
    // 255.
    ub::queueIcon(frame.data(), 5, 6, ub::kIconWritten | ub::kIconObjWindow);
    EXPECT_EQ(drune::objs::objNum, 255);  // written when queued, no window copy
    ub::queueIcon(frame.data(), 7, 8, ub::kIconObjWindow);
    EXPECT_EQ(drune::objs::objNum, 255);
    ub::drawQueuedIcons();
    // Two entries for the second icon, its own in 254 and the copy in 253. The first icon is not
    // written a second time, which would have taken objNum lower.
    EXPECT_EQ(drune::objs::objNum, 253);
    EXPECT_EQ(slot(254).attr1 >> 16, 7u);
    EXPECT_EQ((slot(254).attr0 >> 10) & 3, 0u);
    EXPECT_EQ((slot(253).attr0 >> 10) & 3, 2u);  // object-window copy
    EXPECT_EQ(slot(253).attr2, slot(254).attr2);
    EXPECT_EQ(ub::iconCount, 0);
    // Nothing queued: nothing written.
    ub::drawQueuedIcons();
    EXPECT_EQ(drune::objs::objNum, 253);
    EXPECT_EQ(ub::iconCount, 0);
}

TEST_F(UiButtons, OnlyFiveIconsFitInAFrame) {
    // The icons at x 0 to 40 are kept; those at 50 and 60 find the queue full and are dropped
    // without replacing an earlier one.
    for (int i = 0; i < 7; ++i) ub::queueIcon(frame.data(), 10 * i, 0, 0);
    EXPECT_EQ(ub::iconCount, 5);
    EXPECT_EQ(gLog.size(), 1u);  // logged once, not per icon
    EXPECT_EQ(ub::iconObjs[4].attr1 >> 16, 40u);
    ub::drawQueuedIcons();
    EXPECT_EQ(drune::objs::objNum, 256 - 5);
    EXPECT_EQ(slot(251).attr1 >> 16, 40u);
}

TEST_F(UiButtons, NoSpriteEntryLeftSkipsTheIcon) {
    // One entry is left. The icon takes slot 0 and its window copy finds none, so objNum must stop
    // at 0 and not go below it.
    drune::objs::objNum = 1;
    ub::queueIcon(frame.data(), 1, 1, ub::kIconObjWindow);
    ub::drawQueuedIcons();
    EXPECT_EQ(drune::objs::objNum, 0);
    EXPECT_EQ(slot(0).attr1 >> 16, 1u);
}

TEST_F(UiButtons, KeyboardIconWithoutAGamepadElseTheButton) {
    namespace gfx = korri::graphics;
    auto entryTiles = [](int i) { return tiles::objTileMem(ub::iconObjs[i].attr2 & 0x7FF); };
    // Player 1 has no pad, player 0 has one: player 1 still gets the key cap.
    gPadConnected = true;
    ub::drawConfirmIcon(0, 0, 0, 1);
    const int keyFrame = gameinput::getKeyboardIconFrame(gameinput::getKeycode(gameinput::gkConfirm, 1));
    // The test has to stop here on a negative frame, since the next line uses it to find the
    // picture.
    ASSERT_GE(keyFrame, 0);
    EXPECT_EQ(std::memcmp(entryTiles(0), gfx::frameWords(gfx::staticGfxData[gfx::gfxKeyboardKeys], keyFrame), 128), 0);
    ub::drawPauseIcon(0, 0, 0, 0);
    const int buttonFrame = gameinput::getButtonIconFrame(gameinput::getButton(gameinput::gkPause, 0), 0);
    ASSERT_GE(buttonFrame, 0);
    const auto& set = gfx::staticGfxData[gameinput::getIconsetGraphic(gameinput::getIconset(0), 0)];
    EXPECT_EQ(std::memcmp(entryTiles(1), gfx::frameWords(set, buttonFrame), 128), 0);
    EXPECT_EQ(ub::iconCount, 2);
}

// A token matches at the start of the text and whatever follows is ignored, so "START now" is
// found but the shorter "STAR" is not. The backward spellings serve right-to-left text. The split
// literals matter: in "\xC4\xA4" "dU" the d would otherwise be read as another hex digit of the
// escape.
TEST_F(UiButtons, KeyTokensByTheirText) {
    const struct {
        const char* text;
        int key;  // -1: none
    } cases[] = {
        {"START now", gameinput::gkPause}, {"TRATS", gameinput::gkPause}, {"SELECT", gameinput::gkWeaponSwitch},
        {"TCELES!", gameinput::gkWeaponSwitch}, {"gkJump", gameinput::gkJump}, {"gkShoot it", gameinput::gkShoot},
        {"\xC4\xA0", gameinput::gkLook}, {"\xC4\xA3x", gameinput::gkCancel}, {"\xC4\xA4" "dU", gameinput::gkUp},
        {"\xC4\xA4" "rsR", gameinput::gkRadialDrill}, {"\xC4\xA4" "RHL", gameinput::gkBurgerRightHandMoveLeft},
        {"STAR", -1}, {"\xC4\xA4" "x", -1}, {"gkJum", -1}, {"", -1},
    };
    for (const auto& c : cases) {
        const auto* found = ub::getKeystr(c.text);
        if (c.key < 0) {
            EXPECT_EQ(found, nullptr) << c.text;
        } else {
            ASSERT_NE(found, nullptr) << c.text;
            EXPECT_EQ(static_cast<int>(found->key), c.key) << c.text;
        }
    }
    EXPECT_EQ(ub::getKeystr(nullptr), nullptr);
}

TEST_F(UiButtons, TokenWriterLeavesGapsAndRecordsWhereTheyAre) {
    const uint8_t savedLanguage = getLanguage();
    // The context is a local object, so the global pointer to it is set to null at the end of the
    // test.
    TTC tc;
    tte_set_context(&tc);
    tte_init_base(&SmallFont, nullptr, nullptr);
    tte_set_margins(0, 0, 300, 100);
    setLanguage(0);
    const int press = tte_get_text_size("Press ").x;
    const int gap = tte_get_text_size("   ").x;
    tte_set_pos(0, 0);
    ub::writeTextPopulateGamekeysToDraw("Press #{ci:6;cs:2}START#{ci:1;cs:2} to go.", "   ");
    ASSERT_EQ(ub::gamekeysToDraw.size(), 1u);
    EXPECT_EQ(ub::gamekeysToDraw[0].key, gameinput::gkPause);
    EXPECT_EQ(ub::gamekeysToDraw[0].x, press);
    // The cursor moves by the text before the token, the gap and the text after it. Neither the
    // token's own letters nor the groups in braces add any width.
    EXPECT_EQ(tc.cursorX, press + gap + tte_get_text_size(" to go.").x);
    EXPECT_EQ(tc.cattr[TTE_INK], 1);  // groups are skipped, not applied
    // Right to left: the cursor at the token is the right edge of what came before.
    setLanguage(6);
    tte_set_pos(300, 0);
    ub::writeTextPopulateGamekeysToDraw("ab TRATS \xC4\xA2", " ");
    // Two records, not three: each call starts the list afresh and drops what the previous call
    // recorded.
    ASSERT_EQ(ub::gamekeysToDraw.size(), 2u);
    EXPECT_EQ(ub::gamekeysToDraw[0].x, 300 - tte_get_text_size("ab ").x);
    EXPECT_EQ(ub::gamekeysToDraw[1].key, gameinput::gkConfirm);
    setLanguage(savedLanguage);
    tte_set_context(nullptr);
}

#include "drune/systems.h"
#include "objresources.h"
#include "systems/overlay/overlaycommon.h"

// Wiping every sprite tile and bank (a scene change) leaves the on-screen
// graphics consistent: the overlay button is hidden with its bank given
// back, and the five prompt icons own tiles and a bank again, so the next
// owner's tiles never land under an icon.
TEST_F(UiButtons, WipingAllSpriteResourcesHidesTheButtonAndRetakesTheIcons) {
    namespace gfx = korri::graphics;
    namespace oc = systems::overlay::overlaycommon;
    drune::systems::moduleInit();
    // The fixture has already taken tiles and a bank for the icons. Both are released before the
    // system opens, so the user counts below start from nothing.
    tiles::freeAll();
    gfx::clearPalUsages();
    openUibuttonsSys();
    oc::moduleInit();
    oc::showButton(100, 50, 0);

    utils::deallocAllObjTilesAndPalettes();

    EXPECT_EQ(oc::buttonObj.attr0 & 0x300, ATTR0_HIDE);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palOverlayButton]), 0);
    EXPECT_EQ(gfx::palUsers(gfx::palUsages[gfx::palUiButtons]), 1);
    for (const auto& icon : ub::iconObjs) {
        const int first = static_cast<int>(icon.attr2 & 0x7FF);
        EXPECT_NE(tiles::objTiles[first], tiles::tileFree) << "icon tile " << first;
        EXPECT_EQ((icon.attr2 >> 16) & 31, static_cast<uint32_t>(ub::uiButtonPal));
    }
    const int next = tiles::allocObjTiles(4, 2);
    for (const auto& icon : ub::iconObjs) {
        const int first = static_cast<int>(icon.attr2 & 0x7FF);
        // Two ranges of four tiles are apart when one ends at or before the start of the other.
        // New tiles at 8 and an icon at 4 pass (4 + 4 <= 8); new tiles at 6 would fail both
        // halves.
        EXPECT_TRUE(next + 4 <= first || first + 4 <= next) << "new tiles at " << next << " under an icon at " << first;
    }
}
