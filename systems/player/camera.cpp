// The player's camera focus (leading the running direction, looking round,
// absorbing floor steps, a vertical dead zone while jumping, a downward lead
// in long falls), the free-fall camera, the camera polyline, the world wrap
// and the rooms the player has entered.
#include <algorithm>
#include <cstdlib>

#include "drune/systems/camera.h"
#include "drune/systems/tileengine.h"
#include "gameinput.h"
#include "korri/bios.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace systems::player {

namespace {

namespace cam = drune::systems::camera;
namespace world = systems::world;

bool lookHeld() { return playerinput::kIsDown(gameinput::gkLook, 0); }

Vec2f bodyCentreFixed() { return {state.body.x + state.body.w * 128, state.body.y + state.body.h * 128}; }

// camSlideLerp (or the air one) follows its slide: a sixteenth of the
// distance plus 32 across and plus 64 up and down, never past it.
void follow(Vec2f& lerp, Vec2f slide) {
    lerp.x = approach(lerp.x, slide.x, std::abs(slide.x - lerp.x) / 16 + 32);
    lerp.y = approach(lerp.y, slide.y, std::abs(slide.y - lerp.y) / 16 + 64);
}

int32_t facing(int32_t v) { return state.hflip ? -v : v; }

void handOver() { cam::setCameraTarget({state.camPos.x, state.camPos.y + state.camSlideLerp.y}); }

void freeFallCamera(Vec2f base) {
    if (lookHeld()) {
        const uint8_t aim = state.aim;
        const int32_t wx = (aim == 1 || aim == 2) ? 0 : facing(8192);
        int32_t wy = 0;
        if (aim == 1 || aim == 3) wy = state.freefallSpeed > 0 ? -2304 : state.freefallSpeed < 0 ? 0 : -10240;
        if (aim == 2 || aim == 4) wy = state.freefallSpeed < 0 ? 2304 : state.freefallSpeed > 0 ? 0 : 10240;
        state.airCamSlide = {approach(state.airCamSlide.x, wx, 3072), approach(state.airCamSlide.y, wy, 3072)};
    } else {
        state.airCamSlide = {approach(state.airCamSlide.x, 0, 2048), approach(state.airCamSlide.y, 0, 2048)};
    }
    follow(state.airCamSlideLerp, state.airCamSlide);
    follow(state.camSlideLerp, state.camSlide);
    state.camTargetPos = {base.x + state.camSlideLerp.x, base.y};
    state.camPos = {state.camTargetPos.x + state.airCamSlideLerp.x, base.y + state.airCamSlideLerp.y};
    state.airCamPos = {state.camTargetPos.x, base.y + state.camSlideLerp.y};
    state.forceCamUpdate = false;
    handOver();
}

void shiftWorld(int64_t dx, int64_t dy) {
    const int32_t fx = static_cast<int32_t>(dx * 256), fy = static_cast<int32_t>(dy * 256);
    state.body.x += fx;
    state.body.y += fy;
    state.camPos.x += fx;
    state.camPos.y += fy;
    state.camTargetPos.x += fx;
    state.camTargetPos.y += fy;
    cam::secondaryFocus.x += fx;
    cam::secondaryFocus.y += fy;
    cam::oldSecondaryFocus.x += fx;
    cam::oldSecondaryFocus.y += fy;
    cam::cameraAccumulatedWrap.x -= static_cast<int32_t>(dx);
    cam::cameraAccumulatedWrap.y -= static_cast<int32_t>(dy);
    links::wrapEffects(dx, dy);
    drune::systems::tileengine::oldTileScroll.x += static_cast<int32_t>(dx / 8);
    drune::systems::tileengine::oldTileScroll.y += static_cast<int32_t>(dy / 8);
    for (actors::Actor* a = actors::firstActor(); a; a = actors::nextActor(a)) {
        if (!a->impl) continue;
        a->body.x += fx;
        a->body.y += fy;
        if (a->impl->wrap) a->impl->wrap(a, dx, dy);
    }
}

}  // namespace

void positionCamera() {
    // Floor steps, spread over four frames.
    for (int i = 3; i > 0; --i) state.camSlopeYPush[i] = state.camSlopeYPush[i - 1];
    state.camSlopeYPush[0] = state.onFloor ? state.camSlopeStep : 0;
    const int32_t step =
        (state.camSlopeYPush[0] + state.camSlopeYPush[1] + state.camSlopeYPush[2] + state.camSlopeYPush[3]) >> 2;
    state.camPos.y += step;
    state.camTargetPos.y += step;

    const int32_t wantX = state.camCenterActiveDisplacement.x + state.camCenterDisplacement.x;
    state.camCenterDisplacementXLerp += (wantX - state.camCenterDisplacementXLerp) >> 5;
    const Vec2f centre = bodyCentreFixed();
    Vec2f base = {centre.x + state.camCenterDisplacementXLerp + state.drawOffset.x * 256,
                  centre.y + state.camCenterActiveDisplacement.y + state.camCenterDisplacement.y - 512};

    if (state.flags & pfFreeFall) {
        freeFallCamera(base);
        return;
    }
    if (state.teleportLerp && state.teleportTimer >= 13) {
        if (cam::freezeTimer > 0) return;
        base = state.teleportDestination;
    }

    const bool looking = state.onFloor && lookHeld();
    if (looking) {
        const uint8_t aim = state.aim;
        const int32_t wx = (aim == 1 || aim == 2) ? 0 : facing(13312);
        const int32_t wy = (aim == 1 || aim == 3) ? -12288 : (aim == 2 || aim == 4) ? 10240 : 0;
        state.camSlide = {approach(state.camSlide.x, wx, 3072), approach(state.camSlide.y, wy, 3072)};
    } else {
        state.camSlide.x = std::clamp(state.camSlide.x + state.vel.x / 2, -5120, 5120);
        state.camSlide.y = 0;
    }
    follow(state.camSlideLerp, state.camSlide);
    state.camTargetPos.x = base.x + state.camSlideLerp.x;

    const bool landed = state.onFloor && !state.wasOnFloor;
    if (looking || landed || state.ride || state.forceCamUpdate) {
        state.forceCamUpdate = false;
        state.camTargetPos.y = base.y + 2048;
    } else {
        const int32_t d = base.y - state.camTargetPos.y;
        const int32_t speed = std::abs(state.vel.y);
        if (d < -5120)
            state.camTargetPos.y = approach(state.camTargetPos.y, base.y, -5120 - d + 2 * speed);
        else if (d >= 2561)
            state.camTargetPos.y =
                approach(state.camTargetPos.y, base.y, static_cast<int32_t>((int64_t{speed} * d) >> 11));
    }

    if (cam::secondaryMixTarget == 0) {
        if (state.teleportLerp) {
            const int32_t dx = state.camTargetPos.x - state.camPos.x, dy = state.camTargetPos.y - state.camPos.y;
            state.camPos.x = approach(state.camPos.x, state.camTargetPos.x, std::min(std::abs(dx) / 8, 4096));
            state.camPos.y = approach(state.camPos.y, state.camTargetPos.y, std::min(std::abs(dy) / 8, 2048));
            if (std::abs(dx) + std::abs(dy) < 256) state.teleportLerp = false;
        } else {
            state.camPos.x = state.camTargetPos.x;
            const int32_t dy = state.camTargetPos.y - state.camPos.y;
            state.camPos.y = approach(state.camPos.y, state.camTargetPos.y, std::abs(dy) / 16 + (state.onFloor ? 51 : 0));
        }
        if (state.ride) {
            state.camPos.y += links::rideVelY();
            state.camTargetPos.y += links::rideVelY();
        }
        if ((state.mode == pmLaunched || state.mode == pmInGeyser) && state.vel.y < 0)
            state.camPos.y += state.vel.y * 192 / 256;
        if (state.fallingTime > 4)
            state.camPos.y += static_cast<int32_t>(std::min<int64_t>(((state.fallingTime - 4) >> 3) * 256, 1536));
    }
    handOver();
}

void resetCamera() {
    for (int32_t& s : state.camSlopeYPush) s = 0;
    state.camCenterDisplacementXLerp = 0;
    state.camSlide.x = state.camSlideLerp.x = 0;
    const Vec2f centre = bodyCentreFixed();
    state.camPos = state.camTargetPos = {centre.x + state.drawOffset.x * 256,
                                         centre.y + state.camCenterDisplacement.y + 1536};
    handOver();
    cam::update();
}

void positionCameraMultiplayer() {
    int64_t sx = 0, sy = 0, weights = 0;
    for (int i = 0; i < 2; ++i) {
        const links::CameraPoint p = links::mplayerCameraPoint(i);
        const int64_t w = p.weight / 4;
        sx += int64_t{p.point.x} * w;
        sy += int64_t{p.point.y} * w;
        weights += w;
    }
    if (weights >= 1) {
        // Whole pixels, rounded down.
        const int64_t x = sx / weights, y = sy / weights;
        state.camPos = {static_cast<int32_t>((x >> 8) << 8), static_cast<int32_t>((y >> 8) << 8)};
    }
    handOver();
}

// ---------------------------------------------------------------- camera polyline

void initCamPoly(int64_t polyline) {
    state.polyTargetIndex = 0;
    state.polyProgress = 0;
    state.camTargetPos = state.polyLastNodePos = bodyCentreFixed();
    state.polyVel = {};
    state.polyId = polyline;
}

namespace {
const levels::Polyline* currentPolyline() {
    const levels::LevelData* level = world::state.level;
    if (!level || state.polyId < 0 || state.polyId >= level->polylineCount) return nullptr;
    const levels::Polyline& p = level->polylines[state.polyId];
    return p.count > 0 ? &p : nullptr;
}

Vec2f nodeNearBody(const levels::Polyline& p, int64_t index) {
    const levels::Polypoint& n = p.points[std::clamp<int64_t>(index, 0, p.count - 1)];
    Vec2f pos = {static_cast<int32_t>(n.x * 256), static_cast<int32_t>(n.y * 256)};
    world::moveToCorrectUniverse(pos, bodyCentreFixed());
    return pos;
}

int32_t damp(int32_t v) { return std::abs(v) >= 205 ? v * 153 / 256 : v; }
}  // namespace

void cameraFollowPolyline() {
    state.shieldRegenTimer = 10;
    if (const levels::Polyline* p = currentPolyline()) {
        Vec2f node = nodeNearBody(*p, state.polyTargetIndex);
        const int64_t ddx = (node.x - state.polyLastNodePos.x) >> 8, ddy = (node.y - state.polyLastNodePos.y) >> 8;
        const uint32_t length = std::max<uint32_t>(Sqrt(static_cast<uint32_t>(ddx * ddx + ddy * ddy)), 1);
        state.polyProgress += static_cast<int32_t>(81920 / length);
        if (state.polyProgress > 16383) {
            if (state.polyTargetIndex + 1 < p->count) {
                state.polyProgress -= 16384;
                ++state.polyTargetIndex;
                state.polyLastNodePos = node;
                node = nodeNearBody(*p, state.polyTargetIndex);
            } else {
                state.polyProgress = 16384;
            }
        }
        state.camTargetPos = {
            state.polyLastNodePos.x + static_cast<int32_t>((int64_t{node.x - state.polyLastNodePos.x} * state.polyProgress) >> 14),
            state.polyLastNodePos.y + static_cast<int32_t>((int64_t{node.y - state.polyLastNodePos.y} * state.polyProgress) >> 14)};
    }
    state.polyVel.x = damp(state.polyVel.x + (state.camTargetPos.x - state.camPos.x) * 8 / 256);
    state.polyVel.y = damp(state.polyVel.y + (state.camTargetPos.y - state.camPos.y) * 8 / 256);
    state.fallingTime = 0;
    state.camPos.x += state.polyVel.x;
    state.camPos.y += state.polyVel.y;
    state.camSlide = {};
    state.camSlideLerp.x = approach(state.camSlideLerp.x, 0, std::abs(state.camSlideLerp.x) / 16 + 32);
    state.camSlideLerp.y = approach(state.camSlideLerp.y, 0, std::abs(state.camSlideLerp.y) / 16 + 64);
    handOver();
}

bool finishedFollowingPolyline() {
    const levels::Polyline* p = currentPolyline();
    if (!p) return true;
    return state.polyTargetIndex == p->count - 1 && state.polyProgress == 16384 &&
           std::abs(state.camTargetPos.x - state.camPos.x) + std::abs(state.camTargetPos.y - state.camPos.y) < 1152;
}

// ---------------------------------------------------------------- wrap and rooms

void wrapAtLevelBounds() {
    const int64_t w = world::state.width * 16, h = world::state.height * 16;
    if (state.body.x > w * 256)
        shiftWorld(-w, 0);
    else if (state.body.x < 0)
        shiftWorld(w, 0);
    if (state.body.y > h * 256)
        shiftWorld(0, -h);
    else if (state.body.y < 0)
        shiftWorld(0, h);
}

void updateCenterAndRoomDiscovery() {
    state.center = bodyCenter(state.body);
    const int32_t level = world::state.currentLevelId;
    const int64_t cell = ((state.center.y >> 4) & world::state.yMask) * world::state.width +
                         ((state.center.x >> 4) & world::state.xMask);
    if (level < 0 || level >= levels::kLevelCount) return;
    const uint32_t before = savedata::sav.roomsDiscovered[level];
    links::setRoomDiscovered(level, cell);
    if (savedata::sav.roomsDiscovered[level] != before) links::checkMappingAchievements();
}

}  // namespace systems::player
