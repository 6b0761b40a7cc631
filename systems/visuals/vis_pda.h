// The handheld menu's desktop on background 3: one of seven pictures that
// the player cycles, with a band that rolls down the screen shifted a few
// pixels and lines that jitter, made by rewriting the layer's horizontal
// offset on every line through the horizontal-blank transfer. It also tints
// two colours of the menu's logo to match the picture.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::visuals::vis_pda {

inline constexpr int kPictureCount = 7;
// The pictures in cycling order.
extern const uint16_t pdaBackgrounds[kPictureCount];
// Colours 14 and 15 of the logo's palette for each picture.
extern const uint16_t daviVuLogoColors[kPictureCount][2];

inline constexpr int32_t kClearOffset = 96;  // the picture's horizontal offset
inline constexpr int32_t kBandOffset = 93;   // 3 pixels to the right inside the band
inline constexpr int32_t kVerticalOffset = 38;

struct State {
    drune::systems::System* vis_pda_sys = nullptr;
    uint16_t chosenBg = 86;  // the picture shown now
    int64_t posY = -10;      // first line of the band, -10..190
    int64_t n = 0;           // frames since the set-up
    bool operator==(const State&) const = default;
};
extern State state;

extern const drune::systems::SystemProcs vis_pda_sys_Procs;

// The cycling step: the next picture (after the seventh, the first).
void applyNewBackground();
// Colours 14 and 15 of the logo's palette from the saved picture's entry.
void applyDaviVuLogoColor();
// The vertical-blank request of the per-line table.
void hdmaRequest();
// The entry of daviVuLogoColors for the saved picture.
int pictureIndex();
void open();

void moduleInit();

}  // namespace systems::visuals::vis_pda

void openVis_pda_sys();
