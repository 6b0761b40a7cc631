// The chasing laser drill: the row of its phase table chosen by the player's
// depth (never going back), what each sub-state does, the side limits that
// squeeze the player, the push out of its body and the crush.
#include <algorithm>

#include "actors/laserdrillboss/drill_internal.h"
#include "actors/shardrock/shardrock.h"
#include "drune/systems/camera.h"
#include "savedata.h"
#include "systems/cellflags.h"
#include "systems/player.h"
#include "systems/visuals/framework.h"
#include "systems/world.h"

namespace actors::laserdrillboss {

namespace {

namespace camera = drune::systems::camera;
namespace player = systems::player;
namespace world = systems::world;
using systems::visuals::stepToward;

// Runs the drill that hunts the player. Each frame update picks a table row from the player's
// depth, lets the current sub-state choose target, speed and whether to walk, then settles side
// limits, player collision, mouth and camera bounds, all of which read the position the walk left.
// The sub-states share DrillFields: setPhase starts a travel, and its end leads into the row's
// chase, descent, path or rest. The mouth is a separate actor, steered through its state.
// Positions and speeds are 24.8 fixed point, so 48 pixels are 12288.
constexpr int32_t px(int32_t pixels) { return pixels * 256; }
constexpr int32_t kMinChase = px(48);
constexpr int32_t kDefaultChase = px(128);
constexpr int32_t kFireReach = 1024;  // the player within 4 pixels of the drill's centre line
constexpr int32_t kLimitStep = px(2), kRelaxStep = px(4);
constexpr int32_t kBodyPushStep = px(2);
constexpr uint8_t kCrushed = 2;
constexpr int32_t kDisplacementY = px(-30);

}  // namespace

// clang-format off
const Phase LDB_Phases[kPhaseRows] = {
    {px(432),  0,       px(432),  1, 1, 0, 25,  px(128)},
    {px(609),  0,       px(680),  2, 1, 0, 0,   px(128)},
    {px(817),  0,       px(817),  3, 1, 0, 25,  px(128)},
    {px(1201), 0,       px(1201), 3, 1, 1, 25,  px(128)},
    {px(1457), 0,       px(1457), 3, 1, 2, 64,  px(128)},
    {px(1729), 0,       px(1729), 3, 3, 3, 0,   px(128)},
    {px(2032), px(112), px(1968), 3, 1, 4, 128, px(128)},
    {px(2272), 0,       px(2272), 1, 1, 0, 76,  px(128)},
    {px(2562), 0,       px(2562), 3, 1, 5, 51,  px(128)},
    {px(3136), 0,       px(3136), 1, 1, 0, 51,  px(200)},
    {px(3429), 0,       px(3429), 0, 0, 0, 51,  px(128)},
};
// clang-format on

namespace {

// Null when no level is loaded or the row's path index is outside the level's polylines; callers
// must treat that like an empty path.
const systems::levels::Polyline* pathOf(const DrillFields& d) {
    const systems::levels::LevelData* level = world::state.level;
    const int64_t path = LDB_Phases[d.phase].path;
    if (!level || path < 0 || path >= level->polylineCount) return nullptr;
    return &level->polylines[path];
}

Vec2f pointOf(const systems::levels::Polyline& line, int64_t i) {
    return {static_cast<int32_t>(line.points[i].x * 256), static_cast<int32_t>(line.points[i].y * 256)};
}

// Goes from 24.8 to pixels to 16-pixel cells: x = 10240 is pixel 40 in cell 2. A solid cell need
// not fill its square, so the point is also tested against the cell's hitbox at that pixel column,
// right and bottom edges excluded.
bool pointInSolid(Vec2f p) {
    const int64_t x = p.x >> 8, y = p.y >> 8;
    const int64_t cx = x >> 4, cy = y >> 4;
    const world::CellKind kind = world::cellAt(cx, cy);
    if (!(world::cellFlags[kind] & world::cfSolid)) return false;
    const world::PixelRect box = world::getCellHitbox(cx, cy, x, kind);
    return x >= box.left && x < box.right && y >= box.top && y < box.bottom;
}

const drune::types::Body& playerBody() { return player::state.body; }
// Body widths are whole pixels while positions are 24.8, so half a width is w * 128.
int32_t playerCentreX() { return playerBody().x + playerBody().w * 128; }
int32_t playerBottom() { return playerBody().y + playerBody().h * 256; }

// A drill without a mouth reads as idle, which lets the sub-states run on without a null test
// here; they still test before giving orders.
uint8_t mouthState(Actor* m) { return m ? mouthView(m).state : static_cast<uint8_t>(msIdle); }
bool mouthBusy(Actor* m) { return mouthState(m) == msCharging || mouthState(m) == msFiring; }

void stopMouth(Actor* m) {
    if (m && mouthBusy(m)) stopLaser(m);
}

// A path needs its first point as target before the next frame; the chases set their own target
// each frame, and a rest keeps the one it has.
void enterAfter(Actor* a, DrillFields& d, uint8_t next) {
    d.subState = next;
    if (next == dsPath) setToPolyLineFollow(a);
}

// From 128 pixels (32768) at 25 a frame, the 48-pixel floor (12288) is reached after 820 calls. An
// approach of 0 keeps the distance.
void shrinkChase(DrillFields& d) {
    d.chaseDistance = std::max(d.chaseDistance - LDB_Phases[d.phase].approach, kMinChase);
}

// Sub-state 1: the chase, firing when lined up over an open column.
bool chase(Actor* a, DrillFields& d, Actor* m, int32_t dx) {
    // The target is where the drill's bottom should be: the chase distance above the player's
    // feet.
    d.target = {playerCentreX(), playerBottom() - d.chaseDistance};
    aimVelocity(d, getSurface(a), 512, 512);
    const uint8_t ms = mouthState(m);
    if (ms == msIdle || ms == msStopping) {
        const Vec2f s = getSurface(a);
        // Open means the drill's bottom is out of the rock and no solid cell lies between it and
        // the player's top. One-way floors do not count here.
        const bool open = !pointInSolid(s) &&
                          !(world::intersectWorldVertical(s.x >> 8, s.y >> 8, playerBody().y >> 8, world::cfSolid).flags &
                            world::cfSolid);
        if (m && std::abs(dx) <= kFireReach && open) {
            chargeAndFire(m, 30, 120, false);
            return false;
        }
        shrinkChase(d);
        return true;
    }
    // Standing still skips walk, which would otherwise slow the drill, so the sideways speed is
    // cleared by hand and the next step starts from rest.
    if (ms == msFiring) d.vel.x = 0;
    return false;
}

// Sub-state 2: the descending chase, firing whenever out of the rock, with
// the warning's arrow pointing at the player.
bool descend(Actor* a, DrillFields& d, Actor* m, int32_t dx) {
    d.target = {playerCentreX(), playerBottom() - d.chaseDistance};
    const Vec2f s = getSurface(a);
    aimVelocity(d, s, 512, 512);
    // Replaces the vertical aim: with the target level or above, the speed fades to 0 instead of
    // driving the drill back up.
    d.velocityTarget.y = d.target.y > s.y ? 512 : 0;
    const uint8_t direction = dx < 0 ? 1 : 0;
    const uint8_t ms = mouthState(m);
    if (ms == msCharging || ms == msFiring) {
        warnDirection(m, direction);
        return ms == msFiring;
    }
    if (m && !pointInSolid(s)) {
        // Frames of fire, longer from difficulty 1 upward.
        const uint16_t fire = savedata::opts.difficulty >= 1 ? 150 : 100;
        chargeAndFire(m, 60, fire, false);
        // Must follow chargeAndFire, which resets the sign to the one without an arrow.
        warnDirection(m, direction);
        return false;
    }
    shrinkChase(d);
    return true;
}

// Sub-state 3: the row's path, firing from its first point until its end.
bool followPath(Actor* a, DrillFields& d, Actor* m) {
    const systems::levels::Polyline* line = pathOf(d);
    // A missing or empty path counts as finished at once, so the drill cannot get stuck waiting
    // for a point.
    if (!line || line->count == 0) {
        enterAfter(a, d, LDB_Phases[d.phase].afterPath);
        return false;
    }
    // Up to 8 pixels a frame on the way to the first point, 4 along the rest.
    const int32_t speed = d.pathPoint == 0 ? 2048 : 1024;
    const Vec2f s = getSurface(a);
    aimVelocity(d, s, speed, speed);
    if (arrived(d, s)) {
        // Held fire ignores its fire time of 0 and lasts until stopMouth at the path's end or in a
        // travel. It comes before the arrow is chosen below, since charging resets the arrow.
        if (d.pathPoint == 0 && m) chargeAndFire(m, 60, 0, true);
        const int64_t next = d.pathPoint + 1;
        if (next >= line->count) {
            stopMouth(m);
            // Row 5 names the path itself as its follow-up, so it starts over from point 0 until
            // the player reaches row 6.
            enterAfter(a, d, LDB_Phases[d.phase].afterPath);
            return false;
        }
        const Vec2f from = pointOf(*line, d.pathPoint);
        d.pathPoint = static_cast<int16_t>(next);
        d.target = pointOf(*line, next);
        if (m) {
            // A vertical stretch shows the plain sign; otherwise 1 points left and 0 right.
            if (d.target.x == from.x) warnNoDirection(m);
            else warnDirection(m, d.target.x < from.x ? 1 : 0);
        }
    }
    // The drill waits at the first point while the mouth charges, then walks with the beam on.
    return mouthState(m) != msCharging;
}

// Sub-state 5: the travel to the row's home.
bool travel(Actor* a, DrillFields& d, Actor* m) {
    stopMouth(m);
    const Vec2f s = getSurface(a);
    aimVelocity(d, s, 1280, 2560);
    // The height alone ends the travel: a drill already at or below its home goes on at once,
    // wherever its x is.
    if (d.target.y <= s.y) {
        enterAfter(a, d, LDB_Phases[d.phase].afterTravel);
        return false;
    }
    return true;
}

// A move of the player that did not go the whole way.
bool movePlayerX(int32_t dx) {
    // Nothing to move counts as success, so a zero push can never crush.
    if (dx == 0) return true;
    drune::types::Body& b = player::state.body;
    const int32_t before = b.x;
    world::moveX(b, dx, world::cfSolid);
    return b.x - before == dx;
}

bool movePlayerY(int32_t dy) {
    if (dy == 0) return true;
    drune::types::Body& b = player::state.body;
    const int32_t before = b.y;
    world::moveY(b, dy, world::cfSolid | world::cfOneWay);
    return b.y - before == dy;
}

void crush(Actor* a) {
    if (player::isAffectable()) player::die(kCrushed, a);
}

// The squeeze: both limits follow the drill, a screen's width apart, and
// push the player in; a limit that advances onto a player who cannot give
// way crushes.
void squeeze(Actor* a, DrillFields& d) {
    const int32_t cx = getSurface(a).x;
    const int32_t oldLeft = d.leftLimit, oldRight = d.rightLimit;
    // With the drill's centre at 256 pixels the limits head for 96 and 416; at 100 they head for 0
    // and 320. The clamps keep the pair inside the 512-pixel shaft.
    d.leftLimit = stepToward(d.leftLimit, std::clamp(cx - px(160), 0, px(192)), kLimitStep);
    d.rightLimit = stepToward(d.rightLimit, std::clamp(cx + px(160), px(320), px(512)), kLimitStep);
    if (!player::isAffectable()) return;
    const drune::types::Body& b = playerBody();
    if (b.x < d.leftLimit) {
        // A blocked push is deadly just when the limit moved inward this frame; a limit standing
        // still or drawing back spares the player.
        if (!movePlayerX(d.leftLimit - b.x) && d.leftLimit > oldLeft) crush(a);
    } else if (b.x + b.w * 256 > d.rightLimit) {
        if (!movePlayerX(d.rightLimit - (b.x + b.w * 256)) && d.rightLimit < oldRight) crush(a);
    }
}

void relax(DrillFields& d) {
    d.leftLimit = stepToward(d.leftLimit, 0, kRelaxStep);
    d.rightLimit = stepToward(d.rightLimit, px(512), kRelaxStep);
}

const char* getName() { return "LaserDrillBoss"; }

void create(Actor* a, uint32_t) { createDrill(a, true); }

void update(Actor* a) {
    DrillFields& d = drillOf(a);
    const int16_t deepest = playerPosPhase();
    // Row 0 is also the answer for a player above row 1, so it is never entered here: the new
    // drill rests on its spawn point until the player's feet reach 609 pixels.
    if (deepest > d.phase) setPhase(a, deepest);
    Actor* m = d.mouth.get();
    const int32_t dx = playerCentreX() - getSurface(a).x;
    bool moves = false;
    switch (d.subState) {
    case dsRest:
        aimVelocity(d, getSurface(a), 512, 512);
        moves = !arrived(d, getSurface(a));
        break;
    case dsChase: moves = chase(a, d, m, dx); break;
    case dsDescend: moves = descend(a, d, m, dx); break;
    case dsPath: moves = followPath(a, d, m); break;
    case dsTravel: moves = travel(a, d, m); break;
    default: break;
    }
    if (moves) walk(a, d);
    // While a resting drill still walks to its target, the limits neither close nor open.
    if (d.subState == dsRest && !moves) relax(d);
    else if (d.subState != dsRest) squeeze(a, d);
    playerCollisionChecks(a);
    placeMouth(a, d);
    player::state.camCenterDisplacement.y = kDisplacementY;
    camera::cameraBounds.top = (getSurface(a).y >> 8) - kHeight + shakePixels();
    camera::cameraBounds.left = d.leftLimit >> 8;
    camera::cameraBounds.right = d.rightLimit >> 8;
    const int32_t bottom = getSurface(a).y;
    // Repeated each frame, so that rocks the drill passes on its way down are caught too.
    for (Actor* r = systems::actors::firstActor(); r; r = systems::actors::nextActor(r))
        if (r->impl == &shardrock::ShardrockImpl && r->body.y < bottom) shardrock::pushToBack(r);
}

}  // namespace

constexpr ActorImpl LaserDrillBossImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroyDrill,
    .update = update,
    .draw = drawDrill,
    .suspend = suspendDrill,
    .resume = resumeDrill,
};

// The row must be 0 to 10, as it is not checked. A row without homeY uses its depth; row 6 asks
// for x 112 and a bottom at 1968, 64 pixels above its depth. The velocity is kept, so the travel
// starts from the current speed.
void setPhase(Actor* a, int16_t row) {
    DrillFields& d = drillOf(a);
    const Phase& p = LDB_Phases[row];
    d.phase = row;
    d.subState = dsTravel;
    d.target.y = p.homeY ? p.homeY : p.depth;
    if (p.homeX) d.target.x = p.homeX;
    d.pathPoint = 0;
    d.chaseDistance = p.chaseDistance ? p.chaseDistance : kDefaultChase;
}

// Searching from the deepest row gives the right one when several are reached: feet at 900 pixels
// pass rows 1 and 2 and give 2. Rows may be skipped by a fast fall.
int16_t playerPosPhase() {
    const int32_t bottom = playerBottom();
    for (int16_t row = kPhaseRows - 1; row >= 1; --row)
        if (bottom >= LDB_Phases[row].depth) return row;
    return 0;
}

void setToPolyLineFollow(Actor* a) {
    DrillFields& d = drillOf(a);
    d.pathPoint = 0;
    if (const systems::levels::Polyline* line = pathOf(d); line && line->count > 0) d.target = pointOf(*line, 0);
}

// The player is pushed out of the body: sideways a little a frame, then out
// by the separation; a push into a wall crushes.
void playerCollisionChecks(Actor* a) {
    if (!player::isAffectable()) return;
    const drune::types::Body& p = playerBody();
    if (!prop::overlaps(p, a->body)) return;
    const int32_t pCentre = p.x + p.w * 128, dCentre = a->body.x + a->body.w * 128;
    const bool toRight = pCentre >= dCentre;
    // How far the player must go to clear the near side. For a player at x 100 and a drill
    // spanning 60 to 124 it is 24 pixels, of which 2 are taken now.
    const int32_t overlap = toRight ? (a->body.x + a->body.w * 256) - p.x : (p.x + p.w * 256) - a->body.x;
    const int32_t step = std::min(overlap, kBodyPushStep);
    if (toRight && player::state.vel.x < 0) player::state.vel.x = 0;
    if (!toRight && player::state.vel.x > 0) player::state.vel.x = 0;
    if (!movePlayerX(toRight ? step : -step)) {
        crush(a);
        return;
    }
    // Measured anew because the sideways step has already moved the player.
    const drune::types::Vec2i sep = drune::types::getSeparation(playerBody(), a->body);
    bool ok = true;
    if (sep.x) ok = movePlayerX(sep.x);
    else if (sep.y) ok = movePlayerY(sep.y);
    // A player still reaching above the drill's top is moved down until both tops are level, so
    // nobody rides on it.
    if (ok && playerBody().y < a->body.y) ok = movePlayerY(a->body.y - playerBody().y);
    if (!ok) crush(a);
}

}  // namespace actors::laserdrillboss
