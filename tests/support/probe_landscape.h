// The backdrop of the probes that show menus and popups over a level: a sky
// in four bands over rolling grass and earth on background 1, in background
// colours 1 to 8 of a bank and tiles 1 to 10 of a character block.
#pragma once

#include <cstdint>

namespace probe {

struct Landscape {
    uint32_t screenBlock = 30;
    uint32_t charBlock = 0;
    uint32_t bank = 0;
    int groundRow = 14;      // the grass's row (it rolls a row up and down)
    uint32_t priority = 1;
    bool zeroOffsets = false;  // background 1's scroll set to 0
};
void drawLandscape(const Landscape& l = {});

// The overlay probes' level: the delayed draws, the on-screen buttons, the
// fader at no fade, the overlay, the landscape, background 1 and sprites on.
void showLandscapeLevel();

}  // namespace probe
