// The front-end scenes in-process: the game booted on the fake host with a
// keyboard and handheld keys the test holds, stepped one whole game frame at
// a time (update, then the vertical blank), with save files the test writes
// through the game's save code first.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "game_input_host.h"
#include "korri/input.h"
#include "savedata.h"
#include "scenes/newtitle.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace title_test {

// Default keyboard bindings of player one.
inline constexpr int32_t kConfirm = 'z', kCancel = 'x', kPause = '\r', kLook = 'a', kAbort = 0x1B;
inline constexpr int32_t kRight = 0x4000004F, kLeft = 0x40000050, kDown = 0x40000051, kUp = 0x40000052;

class TitleTest : public input_game_test::GameInputTest {
protected:
    // A first start (storefront English, so the options are saved), then
    // `files` fills save files through the game's save code, then the
    // game boots again as after a soft reset and shows the title.
    void bootTitle(const std::function<void()>& files = {}, uint16_t missionWord = 0) {
        host.storefrontLanguage = "english";
        wendle::boot();
        if (files) files();
        host.mem().reg16(hw::reg::MISSION_RETURN) = missionWord;
        wendle::boot();
        step();
    }
    // One game frame with these keyboard keys and handheld keys held.
    void step(std::set<int32_t> keys = {}, uint16_t handheld = 0) {
        holdKeyboard(std::move(keys));
        holdHandheld(handheld);
        korriAppUpdate();
        korriAppHandleIrq(0);
        keysBefore = keysNow;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // A key down for one frame, then up for one.
    void press(int32_t key, uint16_t handheld = 0) {
        step({key}, handheld);
        step();
    }
    scenes::newtitle::NewTitleVars& title() { return *scenes::newtitle::vars; }
    uint8_t titleState() { return scenes::newtitle::vars ? title().state : 0xFF; }
    // Frames until the title's state is `state` (at most `limit`); false when it never came.
    bool stepUntil(uint8_t state, int limit = 400) {
        for (int i = 0; i < limit && titleState() != state; ++i) step();
        return titleState() == state;
    }
    // From the boot to the menu (the key press and the view rising).
    void toMenu() {
        ASSERT_TRUE(stepUntil(scenes::newtitle::tsPressStart));
        press(kPause);
        ASSERT_TRUE(stepUntil(scenes::newtitle::tsMenu));
    }
    static drune::audio::Sfx lastSound() { return drune::audio::soundState.lastSound; }
    static uint64_t soundsStarted() { return drune::audio::soundState.instCounter; }

    // A story file saved into `file`.
    static void saveStory(int file, uint16_t savePoint, uint8_t friends, uint32_t frames) {
        savedata::activeSavFileIndex = file;
        savedata::reset(false);
        savedata::sav.savePoint = savePoint;
        savedata::sav.friendCount = friends;
        savedata::resetPlaytime();
        savedata::resumePlaytime();
        for (uint32_t i = 0; i < frames; ++i) savedata::incPlaytime();
        savedata::pausePlaytime();
        savedata::save();
    }
    static void saveTwoPlayer() {
        savedata::activeSavFileIndex = scenes::newtitle::kTwoPlayerFile;
        savedata::reset(true);
        savedata::sav.missionBestTimes[2] = 6000;
        savedata::sav.missionPawstars[2] = 0x0F;
        savedata::save();
    }
};

}  // namespace title_test
