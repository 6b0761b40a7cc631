// The handheld menu scene `Pda`, a plain stand-in subscene for now: it names
// itself on a plain screen, fades in, and on the pause or cancel key fades
// out and ends the subscene, fading the level back in. It keeps the app the
// next opening selects and plays the pause sound and music ducking that
// precede an opening.
#pragma once

#include <cstdint>

#include "drune/scenes.h"

namespace scenes::pda {

inline constexpr uint8_t kAppSettings = 9;

struct State {
    uint8_t trueAppKind = 0;
    bool exiting = false;
    bool operator==(const State&) const = default;
};
extern State state;

extern const drune::scenes::SceneObj Pda;

// The next opening selects this app.
void pda_setTrueAppKind(uint8_t kind);
// Sound 107 (volume 204) and, unless the media player plays a track, the
// music lowered to 153 at speed 5.
void doPauseSoundAndFadeMusic();
// From the exit key until the subscene has ended.
bool isExiting();

void moduleInit();

}  // namespace scenes::pda
