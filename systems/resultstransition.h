// The end of a mission: two halves of a backdrop close over the level from
// the screen's sides, their pattern scrolling upward in both players'
// colours, and once they meet the mission results scene takes over (it
// keeps the backdrop's places and scroll, and opens them again when it
// leaves).
//
// Opened by the end-of-mission door; order 250, neither suspendable nor
// pausable; closed with the level's systems at the change of scene.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::resultstransition {

inline constexpr uint16_t kBackdropGraphic = 1056;  // 64 x 64: left fill, left edge, right fill, right edge
inline constexpr int32_t kLeftOpen = -16 * 256, kRightOpen = 336 * 256;  // 24.8
inline constexpr int32_t kClosed = 160 * 256;  // where both halves meet

struct TransitionSys : drune::systems::System {
    uint32_t backdropAttr0, backdropAttr1, backdropAttr2;  // 64 x 64, priority 0
    int32_t backdropGraphic;
};

// Shared with the results scene (24.8).
struct State {
    TransitionSys* resultsTransitionSys = nullptr;
    int32_t backdropLeftXPos = kLeftOpen, backdropLeftXTarget = kLeftOpen;
    int32_t backdropRightXPos = kRightOpen, backdropRightXTarget = kRightOpen;
    int32_t backdropYScroll = 0;  // down by a pixel a frame
    bool operator==(const State&) const = default;
};
extern State state;

void openResultsTransitionSys();

// A step of the backdrop, the figures and the panel toward their targets:
// an eighth of the way, at least a pixel, never past it.
int32_t moveToward(int32_t position, int32_t target);

// Draws both halves of the backdrop at their places, the pattern scrolled.
void drawBackdrop(uint32_t attr0, uint32_t attr1, uint32_t attr2);

void moduleInit();

}  // namespace systems::resultstransition
