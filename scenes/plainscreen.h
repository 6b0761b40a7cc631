// A plain screen for scenes that have no pictures yet: a backdrop colour and
// a band of tiles on background 0 with the scene's name written in the middle
// of it, so a player sees which scene is up.
#pragma once

#include <cstdint>

namespace scenes::plainscreen {

struct Look {
    uint16_t backdrop;  // 15-bit BGR
    uint16_t band;
    uint16_t stripe;
    int bandRow;  // first tile row of the three-row band
};

// Loads the tiles, the map and the colours and writes the name, centred on
// the screen, in the dialogue font, and fades the screen in (from a scene's
// show).
void show(const Look& look, const char* name);
// Sets background 0 and the display shadow (from a scene's draw).
void draw();

}  // namespace scenes::plainscreen
