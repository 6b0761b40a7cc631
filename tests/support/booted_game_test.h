// The fixture for tests that play the booted game frame by frame in-process:
// the runner's keyboard is faked (this frame's keys and last frame's), and
// each frame runs the game's update and its vertical blank.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <set>

#include "game_test.h"
#include "gameinput.h"
#include "korri/block.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace test {

namespace keyboard {
inline std::set<int32_t> now, before;
inline bool isDown(int32_t k) { return now.count(k) != 0; }
inline bool wasDown(int32_t k) { return before.count(k) != 0; }
}  // namespace keyboard

class BootedGameTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        keyboard::now.clear();
        keyboard::before.clear();
        korriMem()->services.keyIsDown = keyboard::isDown;
        korriMem()->services.keyWasDown = keyboard::wasDown;
        wendle::boot();
        frame();
    }
    // A frame with these handheld keys held, and player one's confirm key
    // (and another game key, when given) down on the keyboard when asked.
    void frame(uint16_t keys = 0, bool confirmDown = false, int gameKey = -1) {
        if (confirmDown && gameKey >= 0) frameHolding({gameinput::gkConfirm, gameKey}, keys);
        else if (confirmDown) frameHolding({gameinput::gkConfirm}, keys);
        else if (gameKey >= 0) frameHolding({gameKey}, keys);
        else frameHolding({}, keys);
    }
    // A frame with these game keys of player one down on the keyboard
    // together (and these handheld keys held).
    void frameHolding(std::initializer_list<int> gameKeys, uint16_t keys = 0) {
        keyboard::before = keyboard::now;
        keyboard::now.clear();
        for (int k : gameKeys) keyboard::now.insert(gameinput::getKeycode(static_cast<gameinput::GameKey>(k), 0));
        host.holdKeys(keys);
        korriAppUpdate();
        endFrame();
    }
    // The frame's end: the game's vertical blank (shown_frames.h runs the
    // runner's whole display frame here instead).
    virtual void endFrame() { korriAppHandleIrq(0); }
    void confirm() {
        frame(0, true);
        frame();
    }
    void frames(int n, uint16_t keys = 0) {
        for (int i = 0; i < n; ++i) frame(keys);
    }
    void press(uint16_t key) {
        frame(key);
        frame();
    }
};

}  // namespace test
