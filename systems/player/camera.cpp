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
#include "systems/player/anyplayer.h"
#include "systems/player/links.h"
#include "systems/player/motion.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace systems::player {

namespace {

namespace cam = drune::systems::camera;
namespace world = systems::world;

Vec2f bodyCentreFixed(const State& p) { return {p.body.x + p.body.w * 128, p.body.y + p.body.h * 128}; }

// camSlideLerp (or the air one) follows its slide: a sixteenth of the
// distance plus 32 across and plus 64 up and down, never past it.
void follow(Vec2f& lerp, Vec2f slide) {
    // A gap of 1600 closes by 1600 / 16 + 32 = 132. The constant part keeps the last stretch
    // moving, where the division alone would give zero and stall.
    lerp.x = approach(lerp.x, slide.x, std::abs(slide.x - lerp.x) / 16 + 32);
    lerp.y = approach(lerp.y, slide.y, std::abs(slide.y - lerp.y) / 16 + 64);
}

int32_t facing(const State& p, int32_t v) { return p.hflip ? -v : v; }

void handOver() { cam::setCameraTarget(cameraFinalPoint(state)); }

// In free fall the look offset lives in airCamSlide and goes straight into camPos, without a dead
// zone. camSlide keeps the value it had, and its smoothed height is left out of camPos.y because
// cameraFinalPoint adds it.
void freeFallCamera(State& p, Vec2f base, bool look) {
    if (look) {
        const uint8_t aim = p.aim;
        const int32_t wx = (aim == 1 || aim == 2) ? 0 : facing(p, 8192);
        int32_t wy = 0;
        if (aim == 1 || aim == 3) wy = p.freefallSpeed > 0 ? -2304 : p.freefallSpeed < 0 ? 0 : -10240;
        if (aim == 2 || aim == 4) wy = p.freefallSpeed < 0 ? 2304 : p.freefallSpeed > 0 ? 0 : 10240;
        p.airCamSlide = {approach(p.airCamSlide.x, wx, 3072), approach(p.airCamSlide.y, wy, 3072)};
    } else {
        p.airCamSlide = {approach(p.airCamSlide.x, 0, 2048), approach(p.airCamSlide.y, 0, 2048)};
    }
    follow(p.airCamSlideLerp, p.airCamSlide);
    follow(p.camSlideLerp, p.camSlide);
    p.camTargetPos = {base.x + p.camSlideLerp.x, base.y};
    p.camPos = {p.camTargetPos.x + p.airCamSlideLerp.x, base.y + p.airCamSlideLerp.y};
    p.airCamPos = {p.camTargetPos.x, base.y + p.camSlideLerp.y};
    p.forceCamUpdate = false;
}

}  // namespace

// camPos.x already contains the sideways slide by way of camTargetPos.x, but camPos.y leaves the
// vertical one out. Adding it to camPos.y anywhere else would count it twice.
Vec2f cameraFinalPoint(const State& p) { return {p.camPos.x, p.camPos.y + p.camSlideLerp.y}; }

bool positionCamera(State& p, int input) {
    // Floor steps, spread over four frames.
    for (int i = 3; i > 0; --i) p.camSlopeYPush[i] = p.camSlopeYPush[i - 1];
    p.camSlopeYPush[0] = p.onFloor ? p.camSlopeStep : 0;
    const int32_t step = (p.camSlopeYPush[0] + p.camSlopeYPush[1] + p.camSlopeYPush[2] + p.camSlopeYPush[3]) >> 2;
    p.camPos.y += step;
    p.camTargetPos.y += step;

    const int32_t wantX = p.camCenterActiveDisplacement.x + p.camCenterDisplacement.x;
    // Shifting rounds down, so a falling value arrives exactly while a rising one stops up to 31
    // units short: 31 >> 5 is 0, but -1 >> 5 is -1.
    p.camCenterDisplacementXLerp += (wantX - p.camCenterDisplacementXLerp) >> 5;
    const Vec2f centre = bodyCentreFixed(p);
    Vec2f base = {centre.x + p.camCenterDisplacementXLerp + p.drawOffset.x * 256,
                  centre.y + p.camCenterActiveDisplacement.y + p.camCenterDisplacement.y - 512};

    const bool lookHeld = playerinput::kIsDown(gameinput::gkLook, input);
    if (p.flags & pfFreeFall) {
        freeFallCamera(p, base, lookHeld);
        return true;
    }
    // Once teleportTimer reaches 13 the camera heads for the destination instead of the body.
    // While freezeTimer runs this returns false, and the wrapper then leaves the engine's target
    // as it was.
    if (p.teleportLerp && p.teleportTimer >= 13) {
        if (cam::freezeTimer > 0) return false;
        base = p.teleportDestination;
    }

    const bool looking = p.onFloor && lookHeld;
    if (looking) {
        const uint8_t aim = p.aim;
        const int32_t wx = (aim == 1 || aim == 2) ? 0 : facing(p, 13312);
        const int32_t wy = (aim == 1 || aim == 3) ? -12288 : (aim == 2 || aim == 4) ? 10240 : 0;
        p.camSlide = {approach(p.camSlide.x, wx, 3072), approach(p.camSlide.y, wy, 3072)};
    } else {
        // The lead builds up from speed and isn't pulled back when the player stops: at a speed of
        // 512 it grows by 256 a call and reaches its limit of 20 pixels after 20 calls.
        p.camSlide.x = std::clamp(p.camSlide.x + p.vel.x / 2, -5120, 5120);
        p.camSlide.y = 0;
    }
    follow(p.camSlideLerp, p.camSlide);
    p.camTargetPos.x = base.x + p.camSlideLerp.x;

    const bool landed = p.onFloor && !p.wasOnFloor;
    if (looking || landed || p.ride || p.forceCamUpdate) {
        p.forceCamUpdate = false;
        // These cases skip the dead zone. The 2048 added here and the 512 taken off base come to
        // the 1536 that resetCamera uses, so without an active displacement both give the same
        // height.
        p.camTargetPos.y = base.y + 2048;
    } else {
        // The target rests while base.y is at most 20 pixels above it or 10 below. With no speed,
        // d = -6000 moves it by 880, just back to the edge at -5120.
        const int32_t d = base.y - p.camTargetPos.y;
        const int32_t speed = std::abs(p.vel.y);
        if (d < -5120)
            p.camTargetPos.y = approach(p.camTargetPos.y, base.y, -5120 - d + 2 * speed);
        else if (d >= 2561)
            p.camTargetPos.y = approach(p.camTargetPos.y, base.y, static_cast<int32_t>((int64_t{speed} * d) >> 11));
    }

    if (cam::secondaryMixTarget == 0) {
        if (p.teleportLerp) {
            const int32_t dx = p.camTargetPos.x - p.camPos.x, dy = p.camTargetPos.y - p.camPos.y;
            p.camPos.x = approach(p.camPos.x, p.camTargetPos.x, std::min(std::abs(dx) / 8, 4096));
            p.camPos.y = approach(p.camPos.y, p.camTargetPos.y, std::min(std::abs(dy) / 8, 2048));
            if (std::abs(dx) + std::abs(dy) < 256) p.teleportLerp = false;
        } else {
            p.camPos.x = p.camTargetPos.x;
            const int32_t dy = p.camTargetPos.y - p.camPos.y;
            p.camPos.y = approach(p.camPos.y, p.camTargetPos.y, std::abs(dy) / 16 + (p.onFloor ? 51 : 0));
        }
        if (p.ride) {
            p.camPos.y += rideVelY(p);
            p.camTargetPos.y += rideVelY(p);
        }
        if ((p.mode == pmLaunched || p.mode == pmInGeyser) && p.vel.y < 0) p.camPos.y += p.vel.y * 192 / 256;
        // The lead starts at a fallingTime of 12 with one pixel a call and gains one for every
        // eight counts, up to six from 52 on.
        if (p.fallingTime > 4)
            p.camPos.y += static_cast<int32_t>(std::min<int64_t>(((p.fallingTime - 4) >> 3) * 256, 1536));
    }
    return true;
}

void resetCamera(State& p) {
    for (int32_t& s : p.camSlopeYPush) s = 0;
    p.camCenterDisplacementXLerp = 0;
    p.camSlide.x = p.camSlideLerp.x = 0;
    const Vec2f centre = bodyCentreFixed(p);
    p.camPos = p.camTargetPos = {centre.x + p.drawOffset.x * 256, centre.y + p.camCenterDisplacement.y + 1536};
}

void positionCamera() {
    if (positionCamera(state, 0)) handOver();
}

void resetCamera() {
    resetCamera(state);
    handOver();
    cam::update();
}

void positionCameraMultiplayer() {
    int64_t sx = 0, sy = 0, weights = 0;
    // A weight below 4 counts as nothing, and with no weight at all camPos stays put. Points at x
    // 3000 and 6000 with weights 256 and 128 average to 4000, which becomes 3840, 15 whole pixels.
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

void initCamPoly(State& p, int64_t polyline) {
    p.polyTargetIndex = 0;
    p.polyProgress = 0;
    // The body's centre serves as the point before the first, so the first segment leads from the
    // player to point 0.
    p.camTargetPos = p.polyLastNodePos = bodyCentreFixed(p);
    p.polyVel = {};
    p.polyId = polyline;
}

void initCamPoly(int64_t polyline) { initCamPoly(state, polyline); }

namespace {
const levels::Polyline* polylineOf(const State& p) {
    const levels::LevelData* level = world::state.level;
    if (!level || p.polyId < 0 || p.polyId >= level->polylineCount) return nullptr;
    const levels::Polyline& line = level->polylines[p.polyId];
    return line.count > 0 ? &line : nullptr;
}

Vec2f storedNode(const levels::Polyline& line, int64_t index) {
    const levels::Polypoint& n = line.points[std::clamp<int64_t>(index, 0, line.count - 1)];
    return {static_cast<int32_t>(n.x * 256), static_cast<int32_t>(n.y * 256)};
}

// Point `index` of the polyline: moved by `offset`, or without one into the
// copy of a wrapping level nearest the body.
Vec2f nodeOf(const State& p, const levels::Polyline& line, int64_t index, const Vec2f* offset) {
    Vec2f pos = storedNode(line, index);
    if (offset) return {pos.x + offset->x, pos.y + offset->y};
    world::moveToCorrectUniverse(pos, bodyCentreFixed(p));
    return pos;
}

int32_t damp(int32_t v) { return std::abs(v) >= 205 ? v * 153 / 256 : v; }
}  // namespace

// One offset, taken from the first point, serves the whole line, so all its points stay in the
// same copy of the level; nodeOf without an offset picks the copy for each point separately.
Vec2f polylineOffset(const State& p, int64_t polyline) {
    const levels::LevelData* level = world::state.level;
    if (!level || polyline < 0 || polyline >= level->polylineCount || level->polylines[polyline].count <= 0) return {};
    const Vec2f stored = storedNode(level->polylines[polyline], 0);
    Vec2f moved = stored;
    world::moveToCorrectUniverse(moved, bodyCentreFixed(p));
    return {moved.x - stored.x, moved.y - stored.y};
}

void cameraFollowPolyline(State& p, const Vec2f* offset) {
    if (const levels::Polyline* line = polylineOf(p)) {
        Vec2f node = nodeOf(p, *line, p.polyTargetIndex, offset);
        const int64_t ddx = (node.x - p.polyLastNodePos.x) >> 8, ddy = (node.y - p.polyLastNodePos.y) >> 8;
        // polyProgress runs to 16384 along one segment, and 81920 / length makes that five pixels
        // a call: a segment of 100 pixels gains 819 each time and is done on the 21st call.
        const uint32_t length = Sqrt(static_cast<uint32_t>(ddx * ddx + ddy * ddy));
        // A segment without length is travelled at once.
        p.polyProgress = length == 0 ? std::max(p.polyProgress, 16384)
                                     : p.polyProgress + static_cast<int32_t>(81920 / length);
        if (p.polyProgress > 16383) {
            if (p.polyTargetIndex + 1 < line->count) {
                // The surplus carries over, so the pace doesn't hitch at a point: 21 * 819 - 16384
                // = 815 goes into the next segment.
                p.polyProgress = length == 0 ? 0 : p.polyProgress - 16384;
                ++p.polyTargetIndex;
                p.polyLastNodePos = node;
                node = nodeOf(p, *line, p.polyTargetIndex, offset);
            } else {
                p.polyProgress = 16384;
            }
        }
        p.camTargetPos = {
            p.polyLastNodePos.x + static_cast<int32_t>((int64_t{node.x - p.polyLastNodePos.x} * p.polyProgress) >> 14),
            p.polyLastNodePos.y + static_cast<int32_t>((int64_t{node.y - p.polyLastNodePos.y} * p.polyProgress) >> 14)};
    }
    p.polyVel.x = damp(p.polyVel.x + (p.camTargetPos.x - p.camPos.x) * 8 / 256);
    p.polyVel.y = damp(p.polyVel.y + (p.camTargetPos.y - p.camPos.y) * 8 / 256);
    p.fallingTime = 0;
    p.camPos.x += p.polyVel.x;
    p.camPos.y += p.polyVel.y;
    p.camSlide = {};
    // Fading the slide out instead of clearing it spares the view a jump, since cameraFinalPoint
    // still adds its height.
    p.camSlideLerp.x = approach(p.camSlideLerp.x, 0, std::abs(p.camSlideLerp.x) / 16 + 32);
    p.camSlideLerp.y = approach(p.camSlideLerp.y, 0, std::abs(p.camSlideLerp.y) / 16 + 64);
}

void cameraFollowPolyline() {
    // Set again on every call, this keeps the countdown in updateShield from running out while the
    // line is followed.
    state.shieldRegenTimer = 10;
    cameraFollowPolyline(state, nullptr);
    handOver();
}

bool finishedFollowingPolyline(const State& p) {
    // Without a line this reports finished, so a caller waiting on it goes on. Otherwise the
    // camera itself must also have arrived: its two gaps together have to be under 1152, four and
    // a half pixels.
    const levels::Polyline* line = polylineOf(p);
    if (!line) return true;
    return p.polyTargetIndex == line->count - 1 && p.polyProgress == 16384 &&
           std::abs(p.camTargetPos.x - p.camPos.x) + std::abs(p.camTargetPos.y - p.camPos.y) < 1152;
}

bool finishedFollowingPolyline() { return finishedFollowingPolyline(state); }

// ---------------------------------------------------------------- wrap and rooms

void shiftWorld(int64_t dx, int64_t dy) {
    // dx and dy are whole pixels. The player's body and camera are moved by shiftCamera, not here,
    // so both calls are needed with the same shift or the world slides against the player.
    const int32_t fx = static_cast<int32_t>(dx * 256), fy = static_cast<int32_t>(dy * 256);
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

void shiftCamera(State& p, int64_t dx, int64_t dy) {
    const int32_t fx = static_cast<int32_t>(dx * 256), fy = static_cast<int32_t>(dy * 256);
    p.body.x += fx;
    p.body.y += fy;
    p.camPos.x += fx;
    p.camPos.y += fy;
    p.camTargetPos.x += fx;
    p.camTargetPos.y += fy;
}

// In a level 40 cells wide, 640 pixels, an x above 163840 gives -640 and one below 0 gives 640;
// exactly on either edge nothing happens.
Vec2i wrapShift(const Body& b) {
    const int64_t w = world::state.width * 16, h = world::state.height * 16;
    const auto along = [](int32_t v, int64_t size) -> int32_t {
        if (v > size * 256) return static_cast<int32_t>(-size);
        if (v < 0) return static_cast<int32_t>(size);
        return 0;
    };
    return {along(b.x, w), along(b.y, h)};
}

void wrapAtLevelBounds() {
    const Vec2i d = wrapShift(state.body);
    for (const Vec2i step : {Vec2i{d.x, 0}, Vec2i{0, d.y}}) {
        if (step.x == 0 && step.y == 0) continue;
        shiftCamera(state, step.x, step.y);
        shiftWorld(step.x, step.y);
    }
}

void updateCenterAndRoomDiscovery() {
    state.center = bodyCenter(state.body);
    const int32_t level = world::state.currentLevelId;
    // The masks bring a centre outside the level back in: with a mask of 63, column -1 becomes 63.
    const int64_t cell = ((state.center.y >> 4) & world::state.yMask) * world::state.width +
                         ((state.center.x >> 4) & world::state.xMask);
    if (level < 0 || level >= levels::kLevelCount) return;
    const uint32_t before = savedata::sav.roomsDiscovered[level];
    links::setRoomDiscovered(level, cell);
    if (savedata::sav.roomsDiscovered[level] != before) links::checkMappingAchievements();
}

}  // namespace systems::player
