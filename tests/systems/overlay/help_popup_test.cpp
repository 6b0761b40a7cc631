// The help popup: its slide, the help player's key icons and the word HOLD
// in the player's language, the helper easing in and bobbing in every
// state, and the completion once, also when it is closed early.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "gameinput_icons.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/tte/chr4c.h"
#include "overlay_fixture.h"
#include "scenes/pda/sprite_parts.h"
#include "systems/overlay/helppopup.h"
#include "systems/world.h"

namespace overlaytest {
namespace {

namespace help = systems::overlay::helppopup;
namespace gfx = korri::graphics;

// Each run of the completion adds one entry, so a second run shows up as a longer list rather than
// passing unseen.
std::vector<std::string> gTrace;
void completed() { gTrace.push_back("completed"); }

class HelpPopup : public OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The list is a global and outlives the fixture object, so entries from an earlier test
        // would otherwise count here.
        gTrace.clear();
    }
    static int pauseCount() { return drune::systems::nextPauseVal; }
    // Two frames of setup and thirteen of sliding reach the waiting state, so 40 frames leave
    // ample room while still ending the loop if the popup gets stuck.
    static void untilWaiting() {
        for (int i = 0; i < 40 && help::state.popupState != help::psWaiting; ++i) frame();
        ASSERT_EQ(help::state.popupState, help::psWaiting);
    }
    // Compares pixel data instead of tile numbers, since a graphic's place in tile memory says
    // nothing about its content. frameSize counts 32-bit words, hence the factor of 4 for bytes.
    static bool sameTiles(int tile, uint16_t graphic, int frame) {
        const gfx::GfxData& g = gfx::staticGfxData[graphic];
        return std::memcmp(korri::kit::obj_tile_manager::objTileMem(tile), gfx::frameWords(g, frame),
                           g.frameSize * 4u) == 0;
    }
    // The key icons the popup queued this frame, as keyboard key-cap frames.
    static std::vector<int> keyIcons() {
        // Emptied first, so that only icons queued by the draw below are read back.
        systems::uibuttons::iconCount = 0;
        drune::objs::oamUpdate();
        help::draw();
        std::vector<int> frames;
        const auto& keys = gfx::staticGfxData[gfx::gfxKeyboardKeys];
        for (int i = 0; i < systems::uibuttons::iconCount; ++i) {
            // The low eleven bits of attr2 hold the tile number.
            const int tile = static_cast<int>(systems::uibuttons::iconObjs[i].attr2 & 0x7FF);
            // Stays -1 when no key-cap frame has the same pixels, which then fails the comparison
            // with the expected list.
            int found = -1;
            for (int f = 0; f < keys.frameCount && found < 0; ++f)
                if (sameTiles(tile, gfx::gfxKeyboardKeys, f)) found = f;
            frames.push_back(found);
        }
        return frames;
    }
};

TEST_F(HelpPopup, ItSlidesUpWaitsForTheHelpPlayerAndCompletesOnceItIsDown) {
    ov::showHelpPopup(2, 1, completed);
    EXPECT_EQ(pauseCount(), 1);
    EXPECT_TRUE(help::isShowingHelpPopup());
    frame(2);  // built, shown
    std::vector<int64_t> ys;
    // The size limit ends the loop if the slide never finishes.
    while (help::state.popupState == help::psSlidingUp && ys.size() < 30) {
        frame();
        ys.push_back(help::state.popupY);
    }
    // The popup rises 16 a frame; from 8 it stops at 0 instead of overshooting to -8. The second 0
    // comes from the frame that changes the state to waiting.
    const std::vector<int64_t> up = {168, 152, 136, 120, 104, 88, 72, 56, 40, 24, 8, 0, 0};
    EXPECT_EQ(ys, up);
    EXPECT_EQ(help::state.popupState, help::psWaiting);
    press(0, 1u << gameinput::gkConfirm);  // the other player
    frame(2);
    EXPECT_EQ(help::state.popupState, help::psWaiting);
    press(1, 1u << gameinput::gkCancel);
    frame();
    releaseAll();
    EXPECT_EQ(help::state.popupState, help::psSlidingDown);
    for (int i = 0; i < 30 && gTrace.empty(); ++i) frame();
    EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
    EXPECT_EQ(pauseCount(), 0);
    EXPECT_FALSE(help::isShowingHelpPopup());
    EXPECT_EQ(drune::scenes::display & 0x4100, 0);
    // Further frames after the end must not run the completion again.
    frame(3);
    EXPECT_EQ(gTrace.size(), 1u);
}

TEST_F(HelpPopup, KeyIconsFollowTheHelpPlayersBindingsAndHoldItsLanguage) {
    gameinput::controls[1].bindings[gameinput::gkShoot].keycode = korri::input::Keycode('q');
    gameinput::controls[1].bindings[gameinput::gkCharge].keycode = korri::input::Keycode('e');
    const int shoot1 = gameinput::findKeyboardIconFrame(korri::input::Keycode('q'));
    const int charge1 = gameinput::findKeyboardIconFrame(korri::input::Keycode('e'));
    const int shoot0 = gameinput::findKeyboardIconFrame(gameinput::controls[0].bindings[gameinput::gkShoot].keycode);
    // If both players' shoot keys had the same icon, the cases below could not tell whose bindings
    // were drawn.
    ASSERT_NE(shoot1, shoot0);
    struct Case {
        int64_t record, player;
        std::vector<int> icons;
    };
    // Icons are listed in the order they are queued: record 0 shows charge then shoot, record 3
    // shoot twice, record 5 none. Record 4 is opened for player 0 and so must show that player's
    // own key.
    const Case cases[] = {{0, 1, {charge1, shoot1}}, {3, 1, {shoot1, shoot1}}, {4, 0, {shoot0}}, {5, 1, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        ov::setOverlayImpl(ov::okNone);
        ov::showHelpPopup(c.record, c.player, completed);
        frame(2);
        EXPECT_EQ(keyIcons(), c.icons);
    }
    for (uint8_t language : {0, 6, 3}) {
        SCOPED_TRACE(int(language));
        setLanguage(language);
        ov::setOverlayImpl(ov::okNone);
        ov::showHelpPopup(0, 0, completed);
        EXPECT_TRUE(sameTiles(scenes::pda::parts::tileOf(help::state.holdObj),
                              systems::world::holdTextGraphics[language], 0));
    }
}

// The title, every module's name and description and the OK show whole in
// every language: no pixel of them falls off their regions.
TEST_F(HelpPopup, EveryRecordsWordsShowWholeInEveryLanguage) {
    for (uint8_t language = 0; language < 8; ++language) {
        setLanguage(language);
        for (int64_t record = 0; record < help::kRecordCount; ++record) {
            SCOPED_TRACE(testing::Message() << "language " << int{language} << " record " << record);
            ov::setOverlayImpl(ov::okNone);
            // Zeroed after the previous popup is closed and before the next one opens, so the
            // count belongs to this record and language alone.
            chr4c_lost_pixels = 0;
            ov::showHelpPopup(record, 0, completed);
            untilWaiting();
            EXPECT_EQ(chr4c_lost_pixels, 0u);
        }
    }
    // Puts the language back to the one the loop began with.
    setLanguage(0);
}

TEST_F(HelpPopup, TheHelperEasesInAndBobsInEveryState) {
    ov::setOverlayImpl(ov::okHelpPopup);  // opened, not shown: it glides in all the same
    std::vector<int> xs;
    for (int i = 0; i < 4; ++i) {
        frame();
        xs.push_back(help::state.helper.x >> 8);
    }
    // Each step covers a quarter of the distance left to 192: from 288 it is 96 / 4 = 24, giving
    // 264, then 72 / 4 = 18, giving 246. The next lands on 232.5, which reads as 232 because the
    // shift drops the eight fraction bits.
    EXPECT_EQ(xs, (std::vector<int>{288, 264, 246, 232}));
    frame(40);
    EXPECT_EQ(help::state.helper.x >> 8, 192);
    // Both start outside the wobble's range, so the first sample replaces them. With a quarter
    // period of about 27, 120 samples cover a whole swing.
    int low = 9, high = -9;
    for (uint64_t n = 0; n < 120; ++n) {
        low = std::min(low, help::wobble(n));
        high = std::max(high, help::wobble(n));
    }
    EXPECT_EQ(low, -3);
    EXPECT_GE(high, 2);
    EXPECT_LE(high, 3);
    EXPECT_NE(help::wobble(27), help::wobble(0)) << "a quarter of its period on";
    const uint64_t before = help::state.helper.counter;
    ov::showHelpPopup(1, 0, completed);
    frame(5);
    // Showing the popup must not restart the counter, which goes on by one a frame through setup
    // and slide, so the bobbing doesn't jump.
    EXPECT_EQ(help::state.helper.counter, before + 5);
}

TEST_F(HelpPopup, ClosedEarlyItUnpausesCompletesOnceAndLeavesNothingBehind) {
    // Closes it before its first frame, after one frame of setup, partway up the slide (four steps
    // in, at 120), and once it is waiting.
    for (int framesBefore : {0, 1, 6, 20}) {
        SCOPED_TRACE(framesBefore);
        gTrace.clear();
        ov::showHelpPopup(0, 0, completed);
        frame(framesBefore);
        // Switching to another overlay closes the popup within this call; no frame runs before the
        // checks, so all cleanup must be done by then.
        ov::setOverlayImpl(ov::okDialogue);
        EXPECT_EQ(gTrace, std::vector<std::string>{"completed"});
        EXPECT_EQ(pauseCount(), 0);
        EXPECT_EQ(drune::scenes::display & 0x4100, 0);
        EXPECT_EQ(drune::systems::fader::fadeExclusions & (1u << 13), 0u);
        EXPECT_FALSE(help::state.held);
        ov::setOverlayImpl(ov::okNone);
    }
}

}  // namespace
}  // namespace overlaytest
