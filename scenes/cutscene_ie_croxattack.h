// The enemy's attack after the laser-drill fight: the attacking ship
// drifting over speedlines in two alternating pictures, its near part as a
// large sprite sweeping past, the screen shaking and rumbling. Story
// scripts and the credits begin it as a subscene; it fades out after 200
// frames and then ends the subscene itself. Entered as a plain scene it
// stays on its last, faded picture.
#pragma once

#include <cstdint>

#include "drune/scenes.h"

namespace scenes::cutscene_ie_croxattack {

extern const drune::scenes::SceneObj Cutscene_IE_Croxattack;

inline constexpr uint16_t kNearGraphic = 995;  // four 64 x 64 frames: one 128 x 128 picture
inline constexpr int64_t kFadeOutAt = 200;

struct State {
    int32_t speedlineX = 0;  // BG1 offset, pixels
    int32_t speedlineY = 0;
    int64_t t = 0;
    int32_t shakeX = 0;  // -1..1
    int32_t shakeY = 0;
    int tile = -1;       // the near part's run of sprite tiles (tiles +0, +64, +128, +192: top left, top right, bottom left, bottom right)
    int bank = 0;        // its sprite palette bank
    bool operator==(const State&) const = default;
};
extern State state;

}  // namespace scenes::cutscene_ie_croxattack
