// The closing scene: a carnival of all planets drifts past under falling
// confetti while the credits scroll over it; once the credits are finished
// it fades to black and soft-resets the game. The credits replay cutscenes
// as subscenes over it, so it gives its sprites back while one runs and
// takes them again after.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/scenes.h"
#include "drune/types.h"

namespace scenes::cutscene_carnival {

extern const drune::scenes::SceneObj Cutscene_Carnival;

inline constexpr int kFigureCount = 22;
inline constexpr int kMaxParts = 5;
inline constexpr int kCrownFigure = 17;  // shown only at full completion
inline constexpr int kShipFigure = 18;
inline constexpr uint16_t kTintColour = 0x623F;
inline constexpr int32_t kTintMax = 128;
inline constexpr int64_t kTintFrom = 500;
inline constexpr int64_t kFadeOutAt = 60;   // frames after the credits finish
inline constexpr int64_t kResetAt = 400;
inline constexpr uint16_t kConfettiBg = 66;
inline constexpr uint16_t kGroundBg = 67;

struct Part {
    uint16_t gfx;
    int32_t dx, dy;  // pixels from the figure position
};

struct CrowdData {
    int32_t x, y;  // pixels, relative to the crowd offset
    uint16_t anim;
    int64_t partCount;
    const Part* parts;
    int32_t bobAmplitude;
    int64_t bobSpeed;
};
extern const CrowdData crowdData[kFigureCount];

// One graphic of each sprite palette the crowd uses: the tint fades them.
inline constexpr uint16_t gfxObjPaletteRepresentative[7] = {34, 941, 956, 968, 983, 987, 635};

struct Figure {
    uint8_t index;
    uint8_t partCount;
    uint32_t attr0[kMaxParts];  // shape
    uint32_t attr1[kMaxParts];  // size
    uint32_t attr2[kMaxParts];  // tile, priority 2, palette bank
    bool holding;               // tiles and palettes are taken
    drune::anims::AnimState anim;
    uint32_t phase;  // bob phase
    uint8_t index7;
    int32_t y;       // pixels, the record's y with the bob
    bool hidden;
    bool operator==(const Figure&) const = default;
};

struct Record {
    Figure figures[kFigureCount];
    int64_t t;
    int32_t crowdX, crowdY;  // 24.8
    drune::types::Vec2i cameraPoint;
    drune::types::Vec2i cameraExtra;
    int32_t tint, tintTarget;
    int64_t endCounter;
    bool operator==(const Record&) const = default;
};

struct State {
    bool shown = false;
    Record record = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace scenes::cutscene_carnival
