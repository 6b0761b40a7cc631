// The two players' storyboards played again through the runner's own input
// path: the probe's script keys held as buttons and sticks on two virtual
// pads, one a player, read by the game as in a two-player game. The probe
// (built with TWOPLAYERS_ON_PADS) exports `twoPlayersPadButtons`, the
// buttons each player's bindings put on the script's keys this frame.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "tests/harness/harness.h"
#include "tests/harness/virtual_input.h"

namespace test {

// Holds the game's pad buttons (bits of hw::GamepadButton) on a virtual pad:
// face, shoulder and d-pad buttons as they are (the UI buttons as the face
// buttons they name), stick directions as full tilts, changing only what
// changed since the last frame.
inline void holdButtons(harness::VirtualPad& pad, uint32_t before, uint32_t now) {
    // The UI buttons (confirm, cancel) are the face buttons their labels name
    // on a pad of the common layout, which the virtual pads have.
    const auto faces = [](uint32_t b) {
        for (int i = 0; i < 4; ++i)
            if (b & 1u << (hw::btnUiA + i)) b = (b & ~(1u << (hw::btnUiA + i))) | 1u << (hw::btnA + i);
        return b;
    };
    before = faces(before);
    now = faces(now);
    const uint32_t changed = before ^ now;
    for (int b = hw::btnA; b <= hw::btnMisc1; ++b)
        if (changed & 1u << b)
            harness::pressVirtualButton(pad, static_cast<SDL_GameControllerButton>(b - hw::btnA), now & 1u << b);
    struct Stick {
        hw::GamepadButton negative, positive;
        SDL_GameControllerAxis axis;
    };
    constexpr Stick kSticks[] = {
        {hw::btnLeftStickLeft, hw::btnLeftStickRight, SDL_CONTROLLER_AXIS_LEFTX},
        {hw::btnLeftStickUp, hw::btnLeftStickDown, SDL_CONTROLLER_AXIS_LEFTY},
        {hw::btnRightStickLeft, hw::btnRightStickRight, SDL_CONTROLLER_AXIS_RIGHTX},
        {hw::btnRightStickUp, hw::btnRightStickDown, SDL_CONTROLLER_AXIS_RIGHTY},
    };
    for (const Stick& s : kSticks) {
        const uint32_t mask = 1u << s.negative | 1u << s.positive;
        if (!(changed & mask)) continue;
        const int16_t tilt = (now & 1u << s.negative) ? -32768 : (now & 1u << s.positive) ? 32767 : 0;
        harness::setVirtualAxis(pad, s.axis, tilt);
    }
    EXPECT_EQ(now & (1u << hw::btnLeftTrigger | 1u << hw::btnRightTrigger | ~0u << hw::btnUiA), 0u)
        << "a key bound to a button this test does not hold";
}

// Plays `frames` frames of the session (on the pads probe `module`), each
// after holding on two pads what the probe's script asks for; `onFrame` is
// the run's callback.
inline void playOnTwoPads(harness::Session& session, const char* module, int frames,
                          const std::function<void(int)>& onFrame) {
    harness::VirtualPad& heroPad = session.attachPad("Hero's pad");
    harness::VirtualPad& robotPad = session.attachPad("Robot's pad");
    ASSERT_NE(heroPad.joystick, nullptr) << SDL_GetError();
    ASSERT_NE(robotPad.joystick, nullptr) << SDL_GetError();
    void* handle = dlopen(module, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    const auto padButtons = reinterpret_cast<void (*)(uint32_t*)>(dlsym(handle, "twoPlayersPadButtons"));
    dlclose(handle);
    ASSERT_NE(padButtons, nullptr);

    uint32_t held[2] = {0, 0};
    for (int frame = 0; frame < frames; ++frame) {
        uint32_t now[2] = {0, 0};
        padButtons(now);
        holdButtons(heroPad, held[0], now[0]);
        holdButtons(robotPad, held[1], now[1]);
        held[0] = now[0];
        held[1] = now[1];
        session.run(1, {}, onFrame);
    }
}

}  // namespace test
