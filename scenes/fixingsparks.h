// A short repair heard and felt over a black screen: sounds, rumbles and
// smoke puffs and sparks at fixed points, then a fade. Story scripts run it
// as a subscene and go on once it has ended; the same puffs and sparks fall
// the same way every time.
#pragma once

#include <cstdint>

#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/types.h"

namespace scenes::fixingsparks {

inline constexpr uint32_t kSeed = 1979339339;  // the engine's start-up seed
inline constexpr uint16_t kCloseFadeFrame = 207;
inline constexpr uint16_t kEndFrame = 219;

struct State {
    uint16_t frame = 0;              // counter before this update's step
    drune::types::Vec2f point = {};  // 24.8 world point of the current effects
    // The debris system of the scene underneath, set aside while this
    // scene runs its own.
    drune::systems::System* parentDebris = nullptr;
    bool ownDebris = false;
    bool operator==(const State&) const = default;
};
extern State state;

extern const drune::scenes::SceneObj FixingStuffSparks;

}  // namespace scenes::fixingsparks
