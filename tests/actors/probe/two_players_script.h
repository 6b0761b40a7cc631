// The two players' probes: both players' keys come from the probe's script
// (`probe::scriptedKeys`, before each frame). Built with TWOPLAYERS_ON_PADS,
// the same script plays on two pads instead: the test (tests/actors/
// two_pads.h) asks before each frame which buttons of each pad the script
// holds, by the players' bindings, holds them on two virtual pads, and the
// runner's input pass and the game's own key reading take it from there,
// both players claimed as in a two-player game from the title.
#pragma once

#include <cstdint>

#include "gameinput.h"
#include "tests/actors/probe/fixture_probe.h"

namespace probe {

// Defined by the probe: the keys (bits of gameinput::GameKey) both players
// hold this frame.
void scriptedKeys(uint32_t& keys0, uint32_t& keys1);

#ifndef TWOPLAYERS_ON_PADS

inline uint32_t scriptedKeysOfBoth(uint16_t) {
    uint32_t keys0 = 0, keys1 = 0;
    scriptedKeys(keys0, keys1);
    gameinput::controls[1].keysNow = keys1;
    return keys0;
}

// The fixture of a two players' probe in this fixture level.
constexpr Fixture twoPlayersFixture(int level, void (*afterFrame)()) {
    return {.level = level, .afterFrame = afterFrame, .moreKeys = scriptedKeysOfBoth};
}

#else

constexpr Fixture twoPlayersFixture(int level, void (*afterFrame)()) {
    return {.level = level,
            .beforeLevel = [] { gameinput::beginMultiplayerGameInput(false); },
            .afterFrame = afterFrame,
            .runnerInput = true};
}

// The pad buttons (bits of hw::GamepadButton) a player's bindings put on
// these game keys.
inline uint32_t padButtons(uint32_t keys, int player) {
    uint32_t buttons = 0;
    for (uint32_t g = 0; g < gameinput::gkCount; ++g)
        if (keys & 1u << g) buttons |= 1u << gameinput::getButton(static_cast<gameinput::GameKey>(g), player);
    return buttons & ~1u;  // btnNone
}

#endif

}  // namespace probe

#ifdef TWOPLAYERS_ON_PADS

// Asked by the test before each frame: the buttons each player's pad holds.
PROBE_EXPORT void twoPlayersPadButtons(uint32_t buttons[2]) {
    wendle::guarded([buttons] {
        uint32_t keys0 = 0, keys1 = 0;
        probe::scriptedKeys(keys0, keys1);
        buttons[0] = probe::padButtons(keys0, 0);
        buttons[1] = probe::padButtons(keys1, 1);
    });
}

#endif
