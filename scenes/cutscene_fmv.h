// The video cutscene scenes: each plays one video through the video player
// and adds its music, sound cues, rumble and the dimming of its bright
// frames for players who turned flashing off. Story scripts begin them as
// subscenes and replace the end procedure (a soft reset) with the end of the
// subscene one frame later; bearship_appear is a step of the new game's
// opening and goes on to the next scene by itself.
#pragma once

#include <cstdint>

#include "drune/scenes.h"

namespace scenes::cutscene_fmv {

extern const drune::scenes::SceneObj Cutscene_FMV_BeastDie;
extern const drune::scenes::SceneObj Cutscene_FMV_Appear;
extern const drune::scenes::SceneObj Cutscene_FMV_SeeDrill;
extern const drune::scenes::SceneObj Cutscene_FMV_Jailbreak;
extern const drune::scenes::SceneObj Cutscene_FMV_Space_Dogfight;
extern const drune::scenes::SceneObj Cutscene_FMV_IntroMechanic;
extern const drune::scenes::SceneObj Cutscene_FMV_Ensis;
extern const drune::scenes::SceneObj Cutscene_FMV_BearsFull;
extern const drune::scenes::SceneObj Cutscene_FMV_Mamacuda_Exit;
extern const drune::scenes::SceneObj Cutscene_FMV_Xeno;
extern const drune::scenes::SceneObj Cutscene_FMV_bearship_appear;

inline constexpr uint16_t kLayerGraphic = 996;  // 64 x 64, 4 bits, 8 colours
inline constexpr uint16_t kLayerPaletteId = 355;
inline constexpr uint16_t kLayerFirstTile = 736;

// Mamacuda_Exit's pattern that drifts behind the video and shows through
// its transparent pixels.
struct SpriteLayer {
    uint16_t attr0 = 0;
    uint16_t attr1 = 0xC000;  // 64 x 64
    uint32_t attr2 = 0;       // tile, priority 3, palette bank
    int32_t x = 0;            // 24.8
    int32_t y = 0;
    int32_t wobble = 0;       // 24.8, added to y when drawn
    int64_t counter = 0;
    bool shown = false;
    bool operator==(const SpriteLayer&) const = default;
};

struct State {
    uint16_t seeDrillFrames = 0;      // update frames since show
    int64_t dogfightFrames = 0;
    int64_t dogfightLastPosition = 0;  // the video position the previous draw saw
    uint16_t bearshipFrames = 0;
    SpriteLayer layer = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace scenes::cutscene_fmv
