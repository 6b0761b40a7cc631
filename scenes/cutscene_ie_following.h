// The opening's chase: the hero's friend climbs away first, the hero's
// ship streaks in after him, and the pursuers' bear-headed cruiser rises
// out of the lower left and slows behind them, the rumble growing.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/types.h"

namespace scenes::cutscene_ie_following {

extern const drune::scenes::SceneObj Cutscene_IE_following;

using drune::types::Vec2i;

// Afterburner places from each ship's top-left by the ship's frame (px).
extern const Vec2i cropAfterburner1Pos[9];
extern const Vec2i cropAfterburner2Pos[9];
extern const Vec2i maxAfterburnerPos[9];
inline constexpr Vec2i spaceBgOrigin = {128, 64};
inline constexpr Vec2i bearshipBgOrigin = {128, 128};

struct Body {
    Vec2i pos{};  // 24.8
    Vec2i vel{};  // 24.8 per frame
    bool operator==(const Body&) const = default;
};

struct State {
    Body deduver{}, rudodir{}, pursuer{};
    Vec2i drift{};  // 24.8
    int32_t flicker[3] = {};
    bool rudodirMoves = false, deduverMoves = false, braking = false;
    bool deduverShown = false;
    int rumble = -1;  // the rumble slot, -1 none
    drune::anims::AnimState rudodirAnim{}, deduverAnim{}, rudodirBurner{}, deduverBurner{};
    int rudodirTiles = -1, deduverTiles = -1, burnerTiles = -1;
    int rudodirBank = 0, deduverBank = 0, burnerBank = 0;
    int64_t frames = 0;
    bool operator==(const State&) const = default;
};
extern State state;

// The layer registers draw writes, by the state and the camera (centre +
// shake): BG3's offset, BG2's control, offset and window 1.
struct Layers {
    Vec2i space;
    uint16_t bearshipControl;
    Vec2i bearship;
    int32_t winLeft, winTop, winRight, winBottom;
    bool operator==(const Layers&) const = default;
};
Layers layersFor(const State& s, Vec2i view);

void moduleInit();

// The scene's script: the chase, then the next scene of the opening.
void Script_IE_following(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::cutscene_ie_following
