// The mission results of Rudodir in-process through the game's own frame:
// what the panel reads for the frog apples and the play time (in Arabic
// too), when the dancing frog apple joins, the steps' timing, the one step
// that listens to the keys, the way on to the landing, and that leaving
// gives every tile and palette bank back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "drune/labels.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "game_input_host.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/rudodirresults.h"
#include "tasks.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace rr = scenes::rudodirresults;
using savedata::sav;

constexpr uint32_t kHour = 216000, kMinute = 3600, kSecond = 60;

// Default keyboard bindings of player one.
constexpr int32_t kConfirm = 'z', kCancel = 'x', kPause = '\r', kLook = 'a';
constexpr int32_t kLeft = 0x40000050, kUp = 0x40000052;
using Keys = std::set<int32_t>;

class Results : public input_game_test::GameInputTest {
protected:
    void SetUp() override {
        GameInputTest::SetUp();
        wendle::boot();
        frame();
    }
    // One game frame with these keyboard keys held.
    void frame(const Keys& keys = {}) {
        holdKeyboard(keys);
        korriAppUpdate();
        korriAppHandleIrq(0);
        keysBefore = keysNow;
    }
    void frames(int n, const Keys& keys = {}) {
        for (int i = 0; i < n; ++i) frame(keys);
    }
    void press(int32_t key) {
        frame({key});
        frame();
    }
    // Frog apples 0..8 held (the first `apples` of the eight kinds), the
    // play time, then the scene: its show and first update have run.
    void enter(int apples, uint32_t playtime, uint8_t language = 0) {
        const auto [first, last] = tasks::frogappleSlice;
        for (unsigned k = first; k <= last; ++k) sav.pickupHave[k / 8] &= static_cast<uint8_t>(~(1u << (k % 8)));
        for (int i = 0; i < apples; ++i) savedata::setBit(sav.pickupHave, first + i);
        savedata::state.playtime = playtime;
        savedata::pausePlaytime();
        setLanguage(language);
        drune::scenes::setScene(&rr::RudodirMissionResults);
        frame();
    }
    static rr::Results& t() { return *rr::state.record; }
    static const char* text(rr::LabelIndex i) { return t().labels[i].text; }
    static const drune::scenes::SceneObj* landing() {
        return drune::scenes::getSceneByName("Cutscene_IE_Cropship_Landing");
    }
    // Runs until the step changes (at most `limit` frames); the frames run.
    int untilStepChanges(int limit, const Keys& keys = {}) {
        const uint8_t before = t().step;
        int n = 0;
        while (rr::state.record && t().step == before && n < limit) {
            frame(keys);
            ++n;
        }
        return n;
    }
};

TEST_F(Results, PanelReadsTheFrogApplesAndThePlayTime) {
    struct Case {
        const char* name;
        int apples;
        uint32_t playtime;
        uint8_t language;
        const char* items;
        const char* time;
        bool bonus;
    };
    const Case cases[] = {
        {"none, at once", 0, 0, 0, "0/8", "0:00:00", false},
        {"seven of eight", 7, 12 * kMinute + 7 * kSecond + 59, 0, "7/8", "0:12:07", false},
        {"all eight", 8, 3 * kHour + 59 * kMinute + 59 * kSecond, 0, "8/8", "3:59:59", true},
        {"ten hours and more", 8, 10 * kHour + 5 * kMinute + 3 * kSecond, 0, "8/8", "10:05:03", true},
        {"a hundred hours", 2, 123 * kHour, 0, "2/8", "123:00:00", false},
        {"Arabic, seven: the count and its total left to right", 7, kHour, 6, "7/8", "1:00:00", false},
        {"Arabic, all eight", 8, kHour, 6, "8/8", "1:00:00", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(c.apples, c.playtime, c.language);
        ASSERT_NE(rr::state.record, nullptr);
        EXPECT_STREQ(t().itemsValue, c.items);
        EXPECT_STREQ(t().timeValue, c.time);
        EXPECT_EQ(t().allFound, c.bonus);
        EXPECT_EQ(t().bonus.active, c.bonus);
        if (c.bonus) {
            EXPECT_EQ(t().bonus.graphic, korri::graphics::gfxFrogDancer);
        }
        // The captions and the title in the language; the version as it is.
        EXPECT_STREQ(text(rr::lbTitle), drune::translations::getText(txtMissionComplete, c.language));
        EXPECT_STREQ(t().itemsLabel, drune::translations::getText(txtAppInventoryStat, c.language));
        EXPECT_STREQ(t().timeLabel, drune::translations::getText(txtTime, c.language));
        EXPECT_STREQ(text(rr::lbVersion), "V1.1 PC");
        // The caption stands on the reading side: left, or right in Arabic.
        const bool rtl = c.language == 6;
        EXPECT_EQ(text(rtl ? rr::lbItemsRight : rr::lbItemsLeft), t().itemsLabel);
        EXPECT_EQ(text(rtl ? rr::lbItemsLeft : rr::lbItemsRight), t().itemsValue);
        EXPECT_EQ(text(rtl ? rr::lbTimeRight : rr::lbTimeLeft), t().timeLabel);
        EXPECT_EQ(text(rtl ? rr::lbTimeLeft : rr::lbTimeRight), t().timeValue);
        EXPECT_EQ(drune::labels::left(&t().labels[rr::lbItemsLeft]), 12);
        EXPECT_EQ(drune::labels::right(&t().labels[rr::lbTimeRight]), 132);
        EXPECT_EQ((t().labels[rr::lbTitle].flags & drune::labels::kRightToLeft) != 0, rtl);
    }
}

TEST_F(Results, FormattersOnTheirOwn) {
    char out[32];
    rr::formatPlayTime(out, sizeof out, 99 * kHour + 59 * kMinute + 59 * kSecond + 59);
    EXPECT_STREQ(out, "99:59:59");
    rr::formatAppleCount(out, sizeof out, 5);
    EXPECT_STREQ(out, "5/8");
}

TEST_F(Results, StepsRunOnTheirFramesAndOnlyTheWaitingStepHearsAKey) {
    // Keys held through the other steps change nothing: each lasts its frames.
    const Keys all = {kConfirm, kCancel, kPause};
    enter(3, kHour);
    EXPECT_EQ(t().step, rr::rsSlideIn);
    EXPECT_EQ(untilStepChanges(100, all) + 1, 31);  // timer > 30
    EXPECT_EQ(t().step, rr::rsOpening);
    EXPECT_EQ(untilStepChanges(100, all), 64);
    ASSERT_EQ(t().step, rr::rsWaiting);
    // The panel is fully open and the picture in.
    EXPECT_EQ(t().panelWidth, 128);
    EXPECT_EQ(t().panelHeight, 74);
    EXPECT_EQ(t().slide, 256);
    frame();  // keys let go
    frames(600);
    EXPECT_EQ(t().step, rr::rsWaiting);
    press(kConfirm);
    EXPECT_EQ(t().step, rr::rsClosing);
    EXPECT_EQ(untilStepChanges(100, all) + 1, 32);
    EXPECT_EQ(t().step, rr::rsFadingOut);
    EXPECT_EQ(t().panelWidth, 0);
    // Seventy frames after the fade began, the landing.
    for (int i = 1; i < 70; ++i) {
        frame(all);
        ASSERT_EQ(drune::scenes::currentScene, &rr::RudodirMissionResults) << i;
    }
    EXPECT_EQ(t().step, rr::rsFadingOut);
    frame(all);
    EXPECT_EQ(drune::scenes::nextScene, landing());
    frame();
    EXPECT_EQ(drune::scenes::currentScene, landing());
    EXPECT_EQ(rr::state.record, nullptr);
}

TEST_F(Results, ConfirmCancelAndPauseEachCloseThePanel) {
    struct Case {
        const char* name;
        int32_t key;
    };
    const Case cases[] = {{"confirm", kConfirm}, {"cancel", kCancel}, {"pause", kPause}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enter(1, 0);
        frames(30 + 64);
        ASSERT_EQ(t().step, rr::rsWaiting);
        frames(5, {kLeft, kUp, kLook});  // other keys do nothing
        EXPECT_EQ(t().step, rr::rsWaiting);
        press(c.key);
        EXPECT_EQ(t().step, rr::rsClosing);
        frames(31 + 70 + 1);  // the switch takes effect at the next frame
        ASSERT_EQ(drune::scenes::currentScene, landing());
    }
}

TEST_F(Results, WindowsShowTheOpeningPanelAndThePictureSlidesIn) {
    enter(8, 0);
    auto reg = [](uint32_t r) { return korriMem()->reg16(r); };
    // Sliding in: the panel's window is empty, the picture stands right.
    EXPECT_EQ(reg(hw::reg::WIN0R), 0);
    EXPECT_EQ(reg(hw::reg::WIN1L), 137);
    EXPECT_EQ(static_cast<int16_t>(reg(hw::reg::BG1HOFS)), -(256 - t().slideEased / 256));
    EXPECT_GT(t().slideEased / 256, 103);  // three steps past half way
    frames(30 + 8);
    // Opening: the window grows from the panel's top left.
    EXPECT_EQ(reg(hw::reg::WIN0L), 8);
    EXPECT_EQ(reg(hw::reg::WIN0T), 50);
    const int width = reg(hw::reg::WIN0R) - 9;
    EXPECT_GT(width, 0);
    EXPECT_LT(width, 128);
    frames(64);
    ASSERT_EQ(t().step, rr::rsWaiting);
    EXPECT_EQ(reg(hw::reg::WIN0R), 128 + 9);
    EXPECT_EQ(reg(hw::reg::WIN0B), 74 + 51);
    EXPECT_EQ(static_cast<int16_t>(reg(hw::reg::BG1HOFS)), -50);
    EXPECT_EQ(reg(hw::reg::BG1VOFS), 20);
    // The frog apple stands beside the picture, bobbing two pixels.
    EXPECT_EQ(t().bonus.x, 371 - 206 + 20);
    int low = 99, high = -99;
    for (int i = 0; i < 120; ++i) {
        frame();
        low = std::min(low, t().bonus.y);
        high = std::max(high, t().bonus.y);
    }
    EXPECT_EQ(low, 25);
    EXPECT_EQ(high, 28);
    // Closing and fading: the panel's window closes again.
    press(kConfirm);
    frames(40);
    EXPECT_EQ(t().step, rr::rsFadingOut);
    EXPECT_EQ(reg(hw::reg::WIN0R), 0);
}

TEST_F(Results, TheFrogAppleDancesThroughItsSevenFramesEveryThirdFrame) {
    enter(8, 0);
    const auto& g = korri::graphics::staticGfxData[korri::graphics::gfxFrogDancer];
    const int tile = static_cast<int>(t().bonus.attr2 & 0x7FF);
    std::vector<int64_t> seen;
    for (int i = 0; i < 21; ++i) {
        frame();
        seen.push_back(t().bonusFrame);
        // The tiles hold the frame shown.
        ASSERT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(tile),
                              korri::graphics::frameWords(g, static_cast<size_t>(t().bonusFrame)), g.frameSize * 4),
                  0)
            << i;
    }
    for (size_t i = 3; i < seen.size(); ++i) EXPECT_EQ(seen[i], (seen[i - 3] + 1) % 7) << i;
}

TEST_F(Results, LeavingGivesTilesAndPaletteBanksBack) {
    struct Case {
        const char* name;
        int apples;
        int frames;  // after entering, before the scene is left
    };
    const Case cases[] = {{"no frog, waiting", 7, 200}, {"with the frog, sliding in", 8, 3}, {"with the frog, waiting", 8, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        drune::scenes::setScene(&drune::scenes::NilScene);
        frame();
        const auto tilesBefore = korri::kit::obj_tile_manager::state;
        const auto banksBefore = korri::kit::pal_manager::banksState;
        const auto frogUsers = korri::graphics::palUsages[korri::graphics::staticGfxData[korri::graphics::gfxFrogDancer].paletteId];
        enter(c.apples, 0);
        EXPECT_NE(korri::kit::pal_manager::banksState, banksBefore);
        frames(c.frames);
        drune::scenes::setScene(&drune::scenes::NilScene);
        frame();
        EXPECT_EQ(rr::state.record, nullptr);
        EXPECT_EQ(korri::kit::obj_tile_manager::state, tilesBefore);
        EXPECT_EQ(korri::kit::pal_manager::banksState, banksBefore);
        EXPECT_EQ(korri::graphics::palUsers(
                      korri::graphics::palUsages[korri::graphics::staticGfxData[korri::graphics::gfxFrogDancer].paletteId]),
                  korri::graphics::palUsers(frogUsers));
    }
}

}  // namespace
