// The camera: once per frame it blends the primary focus (the player) with a
// look-at focus and a custom focus, pins the centre inside the level's
// bounds, adds the shake and publishes cameraOffset, the world pixel at the
// screen's top-left. It also runs the freeze-frame timer and the background
// flash. Game code writes the shake, bounds, custom focus and freeze fields
// directly; looks go through the procedures below.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"

namespace drune::systems::camera {

using types::Vec2f;
using types::Vec2i;

inline constexpr int32_t kHalfWidth = 160;
inline constexpr int32_t kHalfHeight = 90;
inline constexpr int kBounceLength = 22;
inline constexpr int16_t kBounceIdle = 21;

struct Bounds {
    int64_t left, top, right, bottom;  // left == right: no horizontal pinning; top == bottom: no vertical
};

extern System* cameraSys;

extern Vec2i cameraOffset;  // screen top-left in the world, pixels
extern Vec2i cameraCenter;  // blended and pinned centre before the shake, pixels
extern Bounds cameraBounds;
extern Vec2i cameraAccumulatedWrap;

extern Vec2f primaryFocus;
extern Vec2f secondaryFocus;
extern Vec2f oldSecondaryFocus;
extern int32_t secondaryMix;  // 0 primary .. 1024 look-at .. 2048 old centre
extern int32_t secondaryMixTarget;
extern int32_t secondaryMixSpeed;
extern const uint16_t* secondaryMixLut;  // easing of the blend, or none for linear
extern Vec2f customFocus;
extern Vec2i customMix;  // per axis, 0..256

extern int32_t shakeAmount;  // 24.8 pixels
extern int32_t shakeDecay;
extern int32_t shakeTarget;
extern uint8_t shakeRepeats;
extern uint8_t shakeTimer;
extern Vec2i cameraShakeOffset;
extern Vec2i bounceAmount;
extern int16_t bounceFrame;  // writing 0 starts a bounce
extern const int64_t bounceFrames[kBounceLength];

extern int64_t freezeTimer;
extern int64_t flashPreTimer;
extern int64_t flashTimer;
extern uint16_t flashColor;
extern uint16_t oldBgColor;
extern uint32_t flashLayers;  // bit 0..3 BG0..BG3, bit 4 OBJ
extern bool isFlashing;
extern bool wasFlashing;

void setCameraTarget(Vec2f position);

// Looks whose speed comes from the distance: far looks travel slowly, near
// ones fast. extra is added to the distance-derived speed.
void lookAt(Vec2f point, int32_t extra, bool ease);
void lookAt(int32_t x, int32_t y, int32_t extra, bool ease);
// Looks at n × 4 per frame.
void lookAtWithSpeed(Vec2f point, int32_t n, bool ease);
void lookAtWithSpeed(int32_t x, int32_t y, int32_t n, bool ease);
// Eased looks at n × 4 per frame, or at a raw speed s.
void smoothLook(int32_t x, int32_t y, int32_t n);
void smoothLook(Vec2f point, int32_t n);
void smoothLookRaw(int32_t x, int32_t y, int32_t s);
void smoothLookRaw(Vec2f point, int32_t s);
// Shows the point in this very frame (runs one complete camera update).
void instantLookAt(Vec2f point);
void instantLookAt(int32_t x, int32_t y);

void stopLooking(int32_t n);             // table unchanged
void stopLooking(int32_t n, bool ease);  // table or none
void stopLookingRaw(int32_t s);          // raw speed, table unchanged
void instantStopLooking();

void bgFlash(uint16_t color, int64_t delay, int64_t duration, uint32_t layers);

// Mix speed of a distance look at a point (24.8), extra speed 0 included.
int64_t distanceSpeed(Vec2f point, int32_t extra);

// The system's update and draw, also run by the instant looks.
void update();
void draw();

// Module start: the bounce idles.
void moduleInit();

}  // namespace drune::systems::camera

void openCameraSys();
