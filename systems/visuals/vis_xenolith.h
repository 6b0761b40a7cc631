// The dark planet: a darkness layer blended over the whole scene, a storm sky
// that lightning lights up, and circles of light cut into the darkness by
// the lamps, the player's gun and the xeno's eyes. The circles are
// object-window sprites; a circle larger than one sprite is drawn as
// quadrants, and the line-match interrupt turns each upper quadrant into the
// lower one on the line of the circle's centre.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_xenolith_sys();

namespace systems::visuals::vis_xenolith {

enum SkyState : uint8_t { xsRegular = 0, xsDark = 1, xsBigStrike = 2 };

inline constexpr int kLightningFadesCount = 149;
inline constexpr int kBigLightningFadesCount = 169;
inline constexpr int kLightningFadesReducedFlashingCount = kLightningFadesCount;
inline constexpr int kBigLightningFadesReducedFlashingCount = kBigLightningFadesCount;
extern const uint8_t lightningFades[kLightningFadesCount];
extern const uint8_t bigLightningFades[kBigLightningFadesCount];
extern const uint8_t lightningFadesReducedFlashing[kLightningFadesReducedFlashingCount];
extern const uint8_t bigLightningFadesReducedFlashing[kBigLightningFadesReducedFlashingCount];
// Frames before the next lightning sequence, one picked at random.
inline constexpr int64_t kLightningCountdowns[6] = {0, 40, 60, 100, 160, 240};
// The level's fixed lights (world pixels) the darkness also gives way to.
inline constexpr int kLightPoints = 11;
inline constexpr Vec2i lightPoints[kLightPoints] = {{720, 1552}, {496, 1568}, {272, 1632}, {1280, 1424},
                                                    {1424, 1664}, {1312, 1664}, {1360, 432}, {1232, 432},
                                                    {1104, 432}, {992, 432}, {896, 432}};
inline constexpr int kMaxLineEvents = 16;

// From this line on the entry draws its lower quadrant: attr0 replaced, the
// matrix's pd mirrored.
struct LineEvent {
    uint8_t line = 0;
    uint32_t attr0 = 0;
    int64_t entry = 0;
    bool operator==(const LineEvent&) const = default;
};

struct SpriteWords {
    uint32_t attr0 = 0;
    uint32_t attr1 = 0;
    uint32_t attr2 = 0;
    bool operator==(const SpriteWords&) const = default;
};

struct State {
    System* vis_xenolith_sys = nullptr;
    uint8_t xenolithSkyState = xsRegular;
    int64_t lightningIndex = 0;
    int32_t darknessAlpha = 240;
    int32_t darknessAlphaTarget = 240;
    int64_t lastY = 0;
    int64_t moveY = 0;
    int32_t illuminationScaleFlicker = 256;
    SpriteWords illuminationCircleObj = {0x0900, 0xC000, 0};
    SpriteWords illuminationCircleSegmentObj = {0x0900, 0xC000, 0};
    LineEvent lineEvents[kMaxLineEvents] = {};
    int64_t lineEventCount = 0;
    int64_t lineIndex = 0;
    int32_t circleTiles[2] = {-1, -1};  // the two circle graphics' tiles while set up
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_xenolith_sys_Procs;

// The sky for the scripts: random lightning, dark (no lightning, full
// darkness), one big strike now.
void setXenoRegular();
void setXenoDark();
void setXenoBigLightningStrike();

// The fade value 0..32 of this frame: how far the sky is lit.
uint8_t fadeValue();
// One circle of light this frame about a screen point; size 256 is the
// 64-pixel circle (both axes).
void xenolith_drawIllumination(Vec2i centre, Vec2i size);
void addLineEvent(int64_t line, int64_t entry, int32_t dy);

// The interrupt and vertical-blank halves of the quadrant mirroring.
void onVCount();
void onVBlank();

void moduleInit();

}  // namespace systems::visuals::vis_xenolith
