// The new game's first scene: the hero's ship and his friend's ship race
// away from the core chamber over speed lines; the hero asks whether anyone
// saw them, his friend says there are no problems, then that there are.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/types.h"

namespace scenes::cutscene_ie_noproblems {

extern const drune::scenes::SceneObj Cutscene_IE_No_Problems;

using drune::types::Vec2i;

// Afterburner places from each ship's top-left by the ship's frame (px).
extern const Vec2i rudodirAfterburnerOffsets1[8];
extern const Vec2i rudodirAfterburnerOffsets2[8];
extern const Vec2i deduverAfterburnerOffsets[9];
// How far the friend's ship starts ahead of its place (px).
inline constexpr Vec2i cropDisplacement = {40, 16};

// In-out quadratic from 0 to `change` at step / steps, towards zero.
int32_t inOutQuad(int32_t step, int32_t change, int32_t steps);

struct Ship {
    Vec2i pos{};  // top-left in the world, 24.8
    drune::anims::AnimState anim{};
    int tiles = -1;  // the run holding its current frame
    bool operator==(const Ship&) const = default;
};

struct State {
    Ship rudodir{};  // the friend's ship
    Ship deduver{};  // the hero's ship
    int burnerTiles = -1;
    int rudodirBank = 0, rudodirTailBank = 0, deduverBank = 0, burnerBank = 0;
    Vec2i drift{};  // px
    int32_t easeStep = 0;
    Vec2i ease{};  // px
    Vec2i bg3{};   // the speed lines' offset
    int64_t frames = 0;
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

// The scene's script: the flight from the core chamber, then the next scene of the opening.
void Script_Ie_No_Problems(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::cutscene_ie_noproblems
