// The second character's ship coming down at her landing site after her
// mission: the view sinks with the ship, it slows and settles on its legs,
// dust rises and clears around it, and after the music has faded the game
// restarts at its boot screen.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/systems/sprites.h"

namespace scenes::cutscene_ie_cropship_landing {

extern const drune::scenes::SceneObj Cutscene_IE_Cropship_Landing;

inline constexpr uint16_t kDustLeft = 1003, kDustRight = 1004, kDustAnim = 1118;
inline constexpr uint16_t kFlame = 1005, kFlameAnim = 1119;

// One axis of the ship's motion (24.8): with an acceleration the velocity
// grows by it; without one it falls to 0 by the damping.
struct Axis {
    int32_t position = 0;
    int32_t velocity = 0;
    int32_t acceleration = 0;
    int32_t damping = 0;
    bool operator==(const Axis&) const = default;
};

struct State {
    Axis x = {}, y = {};
    int32_t flameX = 0, flameY = 0;  // the flame's offset from the ship's picture (24.8)
    int32_t flameVx = 0, flameVy = 0;
    int32_t blend = 0;  // 0..256: how much the dust shows
    bool operator==(const State&) const = default;
};
extern State state;
extern drune::systems::sprites::SpriteRef dust[2];
extern drune::systems::sprites::SpriteRef flame;

// The timeline of the landing, ending in a soft reset.
void CropshipLandingScript(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::cutscene_ie_cropship_landing
