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
    bool operator==(const Bounds&) const = default;
};

struct CameraState {
    System* cameraSys = nullptr;

    Vec2i cameraOffset{};  // screen top-left in the world, pixels
    Vec2i cameraCenter{};  // blended and pinned centre before the shake, pixels
    Bounds cameraBounds{};
    Vec2i cameraAccumulatedWrap{};

    Vec2f primaryFocus{};
    Vec2f secondaryFocus{};
    Vec2f oldSecondaryFocus{};
    int32_t secondaryMix = 0;  // 0 primary .. 1024 look-at .. 2048 old centre
    int32_t secondaryMixTarget = 0;
    int32_t secondaryMixSpeed = 0;
    const uint16_t* secondaryMixLut = nullptr;  // easing of the blend, or none for linear
    Vec2f customFocus{};
    Vec2i customMix{};  // per axis, 0..256

    int32_t shakeAmount = 0;  // 24.8 pixels
    int32_t shakeDecay = 0;
    int32_t shakeTarget = 0;
    int32_t shakeCeiling = 0;  // a growing shake (negative decay) stops here; 0: no limit
    uint8_t shakeRepeats = 0;
    uint8_t shakeTimer = 0;
    Vec2i cameraShakeOffset{};
    Vec2i bounceAmount{};
    int16_t bounceFrame = kBounceIdle;  // writing 0 starts a bounce

    int64_t freezeTimer = 0;
    int64_t flashPreTimer = 0;
    int64_t flashTimer = 0;
    uint16_t flashColor = 0;
    uint16_t oldBgColor = 0;
    uint32_t flashLayers = 0;  // bit 0..3 BG0..BG3, bit 4 OBJ
    uint16_t flashHidden = 0;  // the display bits the running flash turned off
    bool isFlashing = false;
    bool wasFlashing = false;

    bool operator==(const CameraState&) const = default;
};
extern CameraState state;

inline constexpr auto& cameraSys = state.cameraSys;
inline constexpr auto& cameraOffset = state.cameraOffset;
inline constexpr auto& cameraCenter = state.cameraCenter;
inline constexpr auto& cameraBounds = state.cameraBounds;
inline constexpr auto& cameraAccumulatedWrap = state.cameraAccumulatedWrap;
inline constexpr auto& primaryFocus = state.primaryFocus;
inline constexpr auto& secondaryFocus = state.secondaryFocus;
inline constexpr auto& oldSecondaryFocus = state.oldSecondaryFocus;
inline constexpr auto& secondaryMix = state.secondaryMix;
inline constexpr auto& secondaryMixTarget = state.secondaryMixTarget;
inline constexpr auto& secondaryMixSpeed = state.secondaryMixSpeed;
inline constexpr auto& secondaryMixLut = state.secondaryMixLut;
inline constexpr auto& customFocus = state.customFocus;
inline constexpr auto& customMix = state.customMix;
inline constexpr auto& shakeAmount = state.shakeAmount;
inline constexpr auto& shakeDecay = state.shakeDecay;
inline constexpr auto& shakeTarget = state.shakeTarget;
inline constexpr auto& shakeCeiling = state.shakeCeiling;
inline constexpr auto& shakeRepeats = state.shakeRepeats;
inline constexpr auto& shakeTimer = state.shakeTimer;
inline constexpr auto& cameraShakeOffset = state.cameraShakeOffset;
inline constexpr auto& bounceAmount = state.bounceAmount;
inline constexpr auto& bounceFrame = state.bounceFrame;
inline constexpr auto& freezeTimer = state.freezeTimer;
inline constexpr auto& flashPreTimer = state.flashPreTimer;
inline constexpr auto& flashTimer = state.flashTimer;
inline constexpr auto& flashColor = state.flashColor;
inline constexpr auto& oldBgColor = state.oldBgColor;
inline constexpr auto& flashLayers = state.flashLayers;
inline constexpr auto& isFlashing = state.isFlashing;
inline constexpr auto& wasFlashing = state.wasFlashing;

extern const int64_t bounceFrames[kBounceLength];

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
// A flash held until endFlash: the backdrop takes the colour and the layers
// go dark (only where the options allow flashing).
void holdFlash(uint16_t color, uint32_t layers);
// Ends any flash, whatever the options say.
void endFlash();

// Hit-stop: the pausable systems stand still for `frames` frames; of
// freezes that overlap, the longest wins. A freeze of no frames freezes
// nothing (a pause taken with nothing left to count down would never be
// given back).
void hitStop(int64_t frames);
// Starts a shake of `amount` (24.8 pixels) falling by `decay` a frame.
void shake(int32_t amount, int32_t decay);
// Starts a shake of `amount` that grows by `growth` a frame up to `ceiling`
// and stays there until another shake replaces it.
void growingShake(int32_t amount, int32_t growth, int32_t ceiling);

// Mix speed of a distance look at a point (24.8), extra speed 0 included.
int64_t distanceSpeed(Vec2f point, int32_t extra);

// The system's update and draw, also run by the instant looks.
void update();
void draw();

void moduleInit();

}  // namespace drune::systems::camera

void openCameraSys();
