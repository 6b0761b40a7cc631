// The burning ship's crash at the outpost: the ship in three flickering
// pictures of its flames over additive speedlines whose lit pair of
// colours walks along them, the view gliding across it while the screen
// shakes and rumbles harder as the fall goes on. Story scripts and the
// credits begin it as a subscene; after 220 frames it fades to black and
// ends the subscene itself, putting the level's camera back as it found
// it. Entered as a plain scene it stays on its last, black picture.
#pragma once

#include <cstdint>

#include "drune/scenes.h"
#include "drune/systems/camera.h"

namespace scenes::cutscene_ie_crashing {

extern const drune::scenes::SceneObj Cutscene_IE_Crashing;

inline constexpr int32_t kLength = 220;  // frames before the fade to black

struct State {
    int32_t pictureTimer = 0;  // counts 4 frames
    int32_t picture = 0;       // 0..2: the burning ship's picture shown
    int32_t countdown = 0;
    int32_t progress = 0;      // 0..4096 along the glide
    int32_t glowTimer = 0;     // counts 3 frames
    int32_t glow = 0;          // 0..6: the speedlines' lit pair
    int32_t fade = 0;          // 0..256 towards black
    // The level's camera as the scene found it, put back at hide.
    drune::systems::camera::CameraState savedCamera = {};
    bool operator==(const State&) const = default;
};
extern State state;

}  // namespace scenes::cutscene_ie_crashing
