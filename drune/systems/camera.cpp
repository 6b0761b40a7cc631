/*
 * Turns the focus points into a screen position once per update: shake and mix advance first, then
 * the foci are blended, pinned to the bounds and offset by the shake, and last the freeze and
 * flash timers count down. The look, shake and flash procedures mostly just write the shared state
 * for the next update to use; the instant looks run that update themselves. Flashes reach the
 * palette and the display bits only in draw, which compares this frame's flag with the last one's.
 */
#include "drune/systems/camera.h"

#include <algorithm>
#include <cstdlib>

#include "drune/easelut.h"
#include "drune/scenes.h"
#include "drune/systems/camera_options.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace drune::systems::camera {

constinit CameraState state;

// stepShake advances the index before reading, so writing 0 to bounceFrame starts at the entry 5;
// the index then rests on the last entry, 0, which adds nothing.
const int64_t bounceFrames[kBounceLength] = {2, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0, -1, -2, -2, -1, 0, 1, 1, 0, -1, 0, 0};

namespace {

uint16_t& backdrop() { return korri::kit::pal_manager::colorBuf[0]; }

// Callers skip this while isFlashing is set, or the flash colour would be saved as the one to
// restore.
void startFlash() {
    isFlashing = true;
    oldBgColor = backdrop();
}

// Opening the system starts every field afresh but the running bounce.
void resetState() {
    CameraState fresh;
    fresh.cameraSys = state.cameraSys;
    fresh.bounceFrame = state.bounceFrame;
    state = fresh;
}

// Random offset in −a..a from the shared generator.
int32_t shakeComponent(int32_t a) {
    const uint32_t r = korri::utils::prngStep();
    return static_cast<int32_t>((static_cast<int64_t>(r & 0x7FFF) * (2 * static_cast<int64_t>(a) + 1)) >> 15) - a;
}

void stepShake() {
    // A new offset is made once every shakeRepeats + 1 updates and held in between; the bounce
    // advances at the same rate.
    if (shakeTimer == 0) {
        shakeAmount = std::max(shakeAmount - shakeDecay, shakeTarget);
        // Only a negative decay can grow past the ceiling, and a ceiling of 0 sets no limit.
        if (shakeDecay < 0 && shakeCeiling > 0) shakeAmount = std::min(shakeAmount, shakeCeiling);
        const int32_t a = shakeAmount >> 8;
        if (bounceFrame <= 20) ++bounceFrame;
        const int32_t rx = shakeComponent(a);
        const int32_t ry = shakeComponent(a);
        const int64_t b = bounceFrames[std::clamp<int16_t>(bounceFrame, 0, kBounceLength - 1)];
        cameraShakeOffset = {static_cast<int32_t>(bounceAmount.x * b + rx), static_cast<int32_t>(bounceAmount.y * b + ry)};
    }
    if (++shakeTimer > shakeRepeats) shakeTimer = 0;
}

// Moves by the speed but stops exactly on the target; the 64-bit sum keeps a huge distance speed
// from overflowing.
void stepMix() {
    if (secondaryMix < secondaryMixTarget)
        secondaryMix = static_cast<int32_t>(std::min<int64_t>(int64_t{secondaryMix} + secondaryMixSpeed, secondaryMixTarget));
    else
        secondaryMix = static_cast<int32_t>(std::max<int64_t>(int64_t{secondaryMix} - secondaryMixSpeed, secondaryMixTarget));
}

// One axis of the blend, widened to 64 bits so that far foci do not wrap.
int64_t blendAxis(int64_t secondary, int64_t from, int64_t t) {
    return ((((secondary * 4 - from * 4) * t) >> 10) + from * 4) >> 2;
}

int64_t customAxis(int64_t p, int64_t custom, int64_t mix) { return p + (((custom - p) * mix) >> 8); }

// Keeps the screen inside [low, high]; when the bounds are narrower than the
// screen the low limit wins, whichever side the focus is on.
int32_t pin(int64_t centre, int64_t low, int64_t high, int32_t half) {
    // With bounds 0 to 1000 and half 160, a centre of 950 becomes 840 and one of 100 becomes 160.
    // The low test runs last, which is why it wins.
    if (low == high) return static_cast<int32_t>(centre);
    if (high <= centre + half) centre = high - half;
    if (low > centre - half) centre = low + half;
    return static_cast<int32_t>(centre);
}

void stepFreeze() {
    // Unpauses only on the change from 1 to 0, once for the pause hitStop took.
    if (freezeTimer > 0 && --freezeTimer == 0) systems::unpause();
}

void stepFlash() {
    if (flashPreTimer > 0) {
        // The option is read again because it may have changed during the delay. The duration
        // starts counting on the following update.
        if (--flashPreTimer == 0 && flashingAllowed() && !isFlashing) startFlash();
    } else if (flashTimer > 0) {
        if (--flashTimer == 0) isFlashing = false;
    }
}

// If a look already shows, the new one starts from the present centre: mix 2048 stands for the old
// centre and falls to 1024. From mix 0 the blend rises from the primary focus instead.
void restartFromCentre() {
    if (secondaryMix > 0) {
        secondaryMix = 2048;
        oldSecondaryFocus = {cameraCenter.x * 256, cameraCenter.y * 256};
    }
}

void look(Vec2f point, int64_t speed, const uint16_t* lut) {
    secondaryMixTarget = 1024;
    secondaryFocus = point;
    secondaryMixSpeed = static_cast<int32_t>(speed);
    secondaryMixLut = lut;
    restartFromCentre();
}

const uint16_t* easing(bool ease) { return ease ? utils::lutEaseInOutQuad.data() : nullptr; }
Vec2f fromPixels(int32_t x, int32_t y) { return {x * 256, y * 256}; }

void sysUpdate(System*) { update(); }
void sysDraw(System*) { draw(); }
void sysClose(System* sys) {
    // Gives back the pause of a running freeze, as no later update would count it down.
    if (freezeTimer > 0) systems::unpause();
    sys->procs = nullptr;
    cameraSys = nullptr;
}
const char* getName() { return "cameraSys"; }
constexpr SystemProcs cameraSys_Procs = {.draw = sysDraw, .update = sysUpdate, .close = sysClose, .getName = getName};

}  // namespace

void setCameraTarget(Vec2f position) { primaryFocus = position; }

int64_t distanceSpeed(Vec2f point, int32_t extra) {
    // Horizontal plus vertical distance in pixels. The cap of 255 keeps the quotient below at 1 or
    // more, so a far look with extra 0 still moves.
    const int64_t d = std::clamp<int64_t>(std::llabs(int64_t{cameraCenter.x} - point.x / 256) +
                                              std::llabs(int64_t{cameraCenter.y} - point.y / 256),
                                          0, 255);
    // Rounded up: d = 100 gives 656, then (656 >> 8) * 4 = 8, so the look takes 128 updates. At d
    // = 0 the speed is large enough to arrive in one step.
    const int64_t D = d == 0 ? 0x7FFFFFFF : (65536 + d - 1) / d;
    return ((D >> 8) + extra) * 4;
}

void lookAt(Vec2f point, int32_t extra, bool ease) { look(point, distanceSpeed(point, extra), easing(ease)); }
void lookAt(int32_t x, int32_t y, int32_t extra, bool ease) { lookAt(fromPixels(x, y), extra, ease); }
void lookAtWithSpeed(Vec2f point, int32_t n, bool ease) { look(point, int64_t{n} * 4, easing(ease)); }
void lookAtWithSpeed(int32_t x, int32_t y, int32_t n, bool ease) { lookAtWithSpeed(fromPixels(x, y), n, ease); }
void smoothLook(Vec2f point, int32_t n) { look(point, int64_t{n} * 4, easing(true)); }
void smoothLook(int32_t x, int32_t y, int32_t n) { smoothLook(fromPixels(x, y), n); }
void smoothLookRaw(Vec2f point, int32_t s) { look(point, s, easing(true)); }
void smoothLookRaw(int32_t x, int32_t y, int32_t s) { smoothLookRaw(fromPixels(x, y), s); }

void instantLookAt(Vec2f point) {
    secondaryMixTarget = 1024;
    secondaryFocus = point;
    secondaryMixSpeed = 1024;
    secondaryMix = 1024;
    // A complete update, so the shake, freeze and flash timers also advance by one.
    update();
}
void instantLookAt(int32_t x, int32_t y) { instantLookAt(fromPixels(x, y)); }

// The look point is kept, because the blend back to the primary focus still starts from it.
void stopLooking(int32_t n) {
    secondaryMixTarget = 0;
    secondaryMixSpeed = n * 4;
}
void stopLooking(int32_t n, bool ease) {
    stopLooking(n);
    secondaryMixLut = easing(ease);
}
void stopLookingRaw(int32_t s) {
    secondaryMixTarget = 0;
    secondaryMixSpeed = s;
}
void instantStopLooking() {
    secondaryMixTarget = secondaryMix = 0;
    update();
}

void bgFlash(uint16_t color, int64_t delay, int64_t duration, uint32_t layers) {
    if (!flashingAllowed()) return;
    flashColor = color;
    flashPreTimer = delay;
    flashTimer = duration;
    if (delay == 0 && !isFlashing) startFlash();
    flashLayers = layers;
}

// Sets no timer: with both timers at 0, stepFlash leaves the flash on.
void holdFlash(uint16_t color, uint32_t layers) {
    if (!flashingAllowed()) return;
    if (!isFlashing) startFlash();
    flashColor = color;
    flashLayers = layers;
}

void endFlash() { isFlashing = false; }

void hitStop(int64_t frames) {
    if (frames < 1) return;
    // Pauses only when no freeze is running, so overlapping freezes share one pause and one
    // unpause.
    if (freezeTimer < 1) systems::pause();
    freezeTimer = std::max(freezeTimer, frames);
}

void shake(int32_t amount, int32_t decay) {
    shakeAmount = amount;
    shakeDecay = decay;
    shakeRepeats = 0;
    shakeTimer = 0;
    shakeTarget = 0;
    shakeCeiling = 0;
}

void growingShake(int32_t amount, int32_t growth, int32_t ceiling) {
    shake(amount, -growth);
    // Must follow the call to shake, which clears the ceiling.
    shakeCeiling = ceiling;
}

void update() {
    stepShake();
    stepMix();

    int64_t t;
    Vec2f from;
    if (secondaryMix <= 1024) {
        t = secondaryMix;
        from = primaryFocus;
    } else {
        // Above 1024 the mix runs downwards, so t still rises from 0 to 1024 as the view leaves
        // the old centre.
        t = 2048 - secondaryMix;
        from = oldSecondaryFocus;
    }
    if (secondaryMixLut) t = secondaryMixLut[std::clamp<int64_t>(t, 0, 1024)] >> 5;
    const int64_t px = blendAxis(secondaryFocus.x, from.x, t);
    const int64_t py = blendAxis(secondaryFocus.y, from.y, t);
    const int64_t qx = customAxis(px, customFocus.x, customMix.x);
    const int64_t qy = customAxis(py, customFocus.y, customMix.y);

    const int64_t cx = qx >> 8;
    const int64_t cy = qy >> 8;
    cameraCenter.x = pin(cx, cameraBounds.left, cameraBounds.right, kHalfWidth);
    cameraCenter.y = pin(cy, cameraBounds.top, cameraBounds.bottom, kHalfHeight);
    // The shake is added after pinning, so it can push the view past the bounds.
    cameraOffset = {cameraCenter.x - kHalfWidth + cameraShakeOffset.x, cameraCenter.y - kHalfHeight + cameraShakeOffset.y};

    stepFreeze();
    stepFlash();
}

void draw() {
    // Flash bits 0 to 4 become display bits 8 to 12; 0x11 turns into 0x1100.
    const auto layerBits = static_cast<uint16_t>((flashLayers & 0x1F) << 8);
    if (isFlashing && !wasFlashing) {
        backdrop() = flashColor;
        // Only the layers that were showing come back: a layer the scene
        // keeps off holds nothing worth showing.
        state.flashHidden = scenes::display & layerBits;
        scenes::display &= static_cast<uint16_t>(~layerBits);
    } else if (wasFlashing && !isFlashing) {
        backdrop() = oldBgColor;
        scenes::display |= state.flashHidden;
        state.flashHidden = 0;
    }
    wasFlashing = isFlashing;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(260, drune_systems_camera, moduleInit)
WENDLE_MODULE_STATE(drune_systems_camera, state)

}  // namespace drune::systems::camera

void openCameraSys() {
    using namespace drune::systems;
    System* sys = newSystem<System>(&camera::cameraSys_Procs);
    sys->order = 130;
    // Not pausable, since update must keep running during a freeze to count it down.
    sys->flags = sfSuspendable;
    // Clears bounds, foci and mixes too, so a scene must set them after opening.
    camera::resetState();
    camera::cameraSys = sys;
    addSystem(sys);
}
