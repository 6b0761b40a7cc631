/*
 * Turns the key register into per-frame state and derives menu repeats from it. readKeys moves the
 * current state to the previous one before sampling, and updateRepeater compares the two, so it
 * belongs after readKeys. buttonHit and kbHit bypass that state and ask the runner's services.
 */
#include "korri/input.h"

#include "korri/modules.h"
#include "korri/platform.h"

namespace korri::input {

constinit InputState state;

namespace {
// A released shoulder key keeps reading as held for three more frames.
void holdShoulder(KeyState& s, KeyState bit, int16_t& timer) {
    if (s & bit) {
        timer = 3;
    } else if (timer > 0) {
        --timer;
        s = static_cast<KeyState>(s | bit);
    }
}
}  // namespace

void readKeys() {
    keyPrevState = keyCurrState;
    // The register holds 0 for a pressed key, so the inversion gives 1 for pressed, and the mask
    // keeps the ten key bits.
    auto s = static_cast<KeyState>(~korriMem()->reg16(hw::reg::KEYINPUT) & 0x3FF);
    holdShoulder(s, 1u << kiL, turbofix::timerL);
    holdShoulder(s, 1u << kiR, turbofix::timerR);
    keyCurrState = s;
}

void updateRepeater() {
    KeyRepeater& r = keyRepeater;
    r.repeated = 0;
    if (r.mask == 0) return;
    // A press or release restarts the delay; with 20 and 10, an unchanged hold repeats on the 20th
    // later update, then every 10th.
    if ((keyPrevState ^ keyCurrState) & r.mask) {
        r.repeated = keyCurrState;
        r.timer = r.delay;
    } else {
        r.timer = static_cast<uint8_t>(r.timer - 1);
    }
    if (r.timer == 0) {
        r.repeated = static_cast<uint16_t>(r.mask & keyCurrState);
        r.timer = r.interval;
    }
}

bool buttonHit(hw::GamepadButton b, int32_t pad) {
    const hw::Gamepad* g = korriMem()->services.getGamepad(pad);
    if (!g || b >= 32) return false;
    const uint32_t bit = 1u << b;
    return (g->buttons & bit) && !(g->prevButtons & bit);
}

bool kbHit(Keycode k) {
    const hw::HostServiceTable& s = korriMem()->services;
    return s.keyIsDown(k) && !s.keyWasDown(k);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(130, korri_input, moduleInit)
WENDLE_MODULE_STATE(korri_input, state)

}  // namespace korri::input
