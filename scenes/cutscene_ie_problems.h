// The opening's second scene: the alarm on board. The cabin shakes, the red
// alert light pulses over the window with the alarm's sound and the
// controller's rumble, and the stars stream past outside.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/types.h"

namespace scenes::cutscene_ie_problems {

extern const drune::scenes::SceneObj Cutscene_IE_Problems;

using drune::types::Vec2i;

inline constexpr int32_t kAlphaStep = 12;
inline constexpr int32_t kAlphaTop = 256;

struct State {
    Vec2i stars{};       // the star layer's offset, px
    int32_t alpha = 0;   // the alert light, 0..256
    bool falling = false;
    int64_t frames = 0;
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// The scene's script: the alarm on board, then the next scene of the opening.
void Script_IE_Problems(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::cutscene_ie_problems
