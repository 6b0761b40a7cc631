// The player's colours: the 24 palettes the palette picker offers (the second
// player's 19 of its own), the current choices, and the player fader, a
// system (order 125) that tints the player sprite toward one colour by
// fading the chosen palette into a spare sprite palette bank (white flashes
// on teleports, slashes and a fuzzing shield).
//
// Callers set a fade by writing the fader's fields: a flash to white and
// back is colour 0x7FFF, alpha 256, target 256, speed 0 (hold), later alpha
// 0, target 0, speed 0 (off); a fade-in is alpha 0, target n, speed s.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::playerpalettes {

// A palette entry: the graphic whose palette holds the colours, and the
// text id of its name.
struct PaletteInfo {
    uint16_t graphic;
    uint16_t name;
};

inline constexpr int kPlayerPaletteCount = 24;
inline constexpr int kRorovazePaletteCount = 19;
extern const PaletteInfo PlayerPaletteInfo[kPlayerPaletteCount];
extern const PaletteInfo RorovazePaletteInfo[kRorovazePaletteCount];

inline constexpr uint16_t kNoFadeBank = 0xFFFF;
inline constexpr uint16_t kWhite = 0x7FFF;

struct State {
    int64_t playerPaletteIndex = 0;
    int64_t rorovazePaletteIndex = 0;

    drune::systems::System* playerFaderSys = nullptr;
    uint16_t playerFadeColor = kWhite;  // 15-bit BGR
    int32_t playerFadeAlpha = 0;        // 0..256
    int32_t playerFadeTarget = 0;
    int32_t playerFadeSpeed = 0;        // a frame, toward the target
    int32_t playerFadeExtra = 0;        // added to the alpha (the fuzzing shield)
    uint16_t playerFadePalId = kNoFadeBank;  // the bank holding the faded colours

    bool operator==(const State&) const = default;
};
extern State state;

// The 16 colours of a palette entry (an index outside the table reads
// entry 0).
const uint16_t* playerColours(int64_t index);
const uint16_t* rorovazeColours(int64_t index);

// Copies the chosen palette into a sprite palette bank.
void applyPlayerPalette(int bank);

// Opens the fader: no bank, white, alpha, target and speed 0.
void openPlayerFaderSys();
// The bank the fader lends the player's sprite this frame, or -1.
int fadeBank();

// Recolours the whole colour buffer for graphics drawn in the default player
// colours: the default palette's colour 13 (else 12) becomes the chosen
// palette's, unless the chosen colour 13 is the default one.
void replaceDeduverColours();

void moduleInit();

}  // namespace systems::playerpalettes
