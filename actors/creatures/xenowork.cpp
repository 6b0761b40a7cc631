/*
 * Drives a xeno's body through light-shy hunting, with the differences between kinds passed in as
 * Rules. updateCollisions leaves light and obstruction results in Body; the pattern functions read
 * them, steer vel.x, and change x.pattern to hand over to one another. physics then turns vel into
 * a move, and chooseAnim reads the speed and floor flag that move left. Positions and speeds are
 * 24.8 fixed point, while cell and sprite work uses whole pixels. Tiles and palettes taken by
 * takeGraphics or resumeGraphics must be given back by giveGraphics.
 */
#include "actors/creatures/xenowork.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "actors/creatures/xeno.h"
#include "actors/cutline.h"
#include "actors/xenolight.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/capture.h"
#include "systems/cellflags.h"
#include "systems/debris.h"
#include "systems/dustfx.h"
#include "systems/player.h"
#include "systems/visuals/vis_xenolith.h"

namespace actors::xeno::work {

namespace {

namespace gfx = korri::graphics;
namespace sa = systems::actors;
namespace world = systems::world;
namespace player = systems::player;
namespace capture = systems::capture;
namespace cam = drune::systems::camera;
namespace tiles = korri::kit::obj_tile_manager;

constexpr int kMainShift = 6;   // 64 tiles, aligned to 64
constexpr int kExtraShift = 5;  // 32 tiles, aligned to 32
constexpr int32_t kAccel = 76;
constexpr int32_t kBrake = 51;
constexpr int32_t kGravity = 89;
constexpr int32_t kPounceSpeed = 896;
// One unit under 70 px (70 * 256 = 17920), so the <= test in chaseOnGround means nearer than 70
// px.
constexpr int32_t kPounceReach = 17919;
constexpr int32_t kFarBehind = 64000;  // 250 px
constexpr int32_t kLurkReach = 23039;  // about 90 px
constexpr int16_t kTurnTime = 50;
constexpr int32_t kSinkSpeed = 38;
constexpr int kSfxLand = 82;
constexpr int32_t kHardLanding = 769;
constexpr uint32_t kPriorityMask = 0x1800;

int sign(int64_t v) { return (v > 0) - (v < 0); }
int64_t bottom(const Actor* a) { return int64_t{a->body.y} + a->body.h * 256; }
int64_t playerBottom() { return int64_t{player::state.body.y} + player::state.body.h * 256; }
world::CellKind kindAtPixel(int64_t x, int64_t y) { return world::cellAt(x >> 4, y >> 4); }

// Samples the pixel row just under the feet at three columns: one pixel outside each side, and the
// centre. With x at 100 px and w 20 those are 99, 120 and 110, so a slope is noticed as soon as
// either edge reaches it.
bool slopeUnder(const Actor* a) {
    const int64_t row = bottom(a) >> 8;
    const int64_t l = (a->body.x >> 8) - 1, r = (a->body.x >> 8) + a->body.w, c = centreX(a) >> 8;
    for (const int64_t px : {l, r, c})
        if (world::cellFlags[kindAtPixel(px, row)] & world::cfSlope) return true;
    return false;
}

// Acquires a palette user for the graphic, to be balanced by one releasePalette with the same
// graphic.
uint32_t paletteBank(uint16_t graphic) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    return static_cast<uint32_t>(
        gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
}

void releasePalette(uint16_t graphic) { gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[graphic].paletteId]); }

void takeTiles(Body& x) {
    prop::setTile(x.main, tiles::allocObjTiles(64, kMainShift));
    prop::setTile(x.extra, tiles::allocObjTiles(32, kExtraShift));
}

}  // namespace

// The main sprite's flip bit is the sole record of the facing, so whatever flips it must flip the
// extra sprite too.
int facing(const Body& x) { return (x.main.attr1 & prop::kHFlip) ? -1 : 1; }
bool has(const Body& x, uint16_t f) { return x.flags & f; }
void set(Body& x, uint16_t f, bool on) { x.flags = on ? (x.flags | f) : (x.flags & ~f); }
uint16_t playing(const Body& x) { return prop::animId(x.anim); }
void play(Body& x, uint16_t anim) { prop::startAnim(x.anim, anim); }
uint16_t frameOf(const Body& x) { return prop::graphicFrame(x.anim); }
void accelerate(Body& x, int32_t v) { x.vel.x = systems::visuals::stepToward(x.vel.x, v, kAccel); }
void brake(Body& x) { x.vel.x = systems::visuals::stepToward(x.vel.x, 0, kBrake); }
int64_t centreX(const Actor* a) { return int64_t{a->body.x} + a->body.w * 128; }
int64_t playerCentreX() { return int64_t{player::state.body.x} + player::state.body.w * 128; }
bool playerDead() { return player::state.mode == player::pmDead; }

// The uninterruptable flag keeps chooseAnim off the turn animation until it ends. The cooldown is
// set here but not tested; callers that must respect it check turnTimer first.
void turn(Body& x) {
    x.main.attr1 ^= prop::kHFlip;
    x.extra.attr1 ^= prop::kHFlip;
    play(x, gfx::animXenoTurn);
    set(x, xfAnimUninterruptable, true);
    x.turnTimer = kTurnTime;
}

// Clearing the uninterruptable flag matters for the way down: physics calls land only when it is
// off, and chooseAnim needs it off to show the apex and the fall.
void jump(Body& x, int32_t vy) {
    x.vel.y = vy;
    play(x, gfx::animXenoJump);
    set(x, xfOnFloor | xfAnimUninterruptable, false);
}

void land(Actor* a, Body& x, int32_t vy) {
    set(x, xfOnFloor | xfAnimUninterruptable, true);
    play(x, gfx::animXenoLand);
    // Falling from rest gains 89 a frame: touching down on the 8th frame (712) is soft, on the 9th
    // (801) hard.
    if (vy < kHardLanding) return;
    drune::audio::playSound(kSfxLand);
    systems::dustfx::create({static_cast<int32_t>(centreX(a) >> 8), (a->body.y >> 8) + a->body.h / 2}, 2);
    cam::shakeAmount = 1024;
    cam::shakeDecay = 64;
    cam::shakeRepeats = 1;
    cam::shakeTimer = 0;
    cam::shakeTarget = 0;
}

// A solid cell is not enough: the probed pixel must lie inside the cell's hitbox, whose right and
// bottom edges are exclusive, so a partly filled cell blocks just where it is filled.
bool wallAhead(const Actor* a, const Body& x, int64_t h) {
    const int64_t px = (centreX(a) >> 8) + facing(x) * 33, py = (a->body.y >> 8) + h;
    const world::CellKind kind = world::cellAt(px >> 4, py >> 4);
    if (!(world::cellFlags[kind] & world::cfSolid)) return false;
    const world::PixelRect r = world::getCellHitbox(px >> 4, py >> 4, px, kind);
    return px >= r.left && px < r.right && py >= r.top && py < r.bottom;
}

// Last frame's results are wiped first, so a light that went out or an actor that moved off stops
// counting at once.
void updateCollisions(Actor* a, Body& x) {
    x.lightDirection = 0;
    set(x, xfInLightNear | xfInLightFar | xfPlayerInLight | xfObstructed, false);
    const int64_t xc = centreX(a);
    const int64_t cx = xc >> 8, cy = (int64_t{a->body.y} >> 8) + a->body.h / 2;
    int64_t nearest = INT64_MAX;
    for (Actor* o = sa::firstActor(); o; o = sa::nextActor(o)) {
        if (o == a || !o->impl) continue;
        const int64_t ox = (o->body.x >> 8) + o->body.w / 2, oy = (o->body.y >> 8) + o->body.h / 2;
        if (xenolight::isXenoLight(o)) {
            if (!xenolight::isLit(o)) continue;
            // The glow radius in 24.8. With a glowSize of 512 it is 16384, or 64 px, which puts
            // the three rings below at 139, 124 and 74 px. They nest, so a xeno in an inner ring
            // has the outer flags as well.
            const int64_t r = 32 * int64_t{xenolight::glowSize(o)};
            const int64_t d2 = (ox - cx) * (ox - cx) + (oy - cy) * (oy - cy);
            auto within = [&](int64_t add) { return d2 <= ((r + add) >> 8) * ((r + add) >> 8); };
            if (within(19200)) set(x, xfInLightFar, true);
            if (within(15360)) set(x, xfInLightNear, true);
            // Measured from this actor's own centre like the other two rings; the player's
            // position plays no part.
            if (within(2560)) set(x, xfPlayerInLight, true);
            const int64_t ocx = int64_t{o->body.x} + o->body.w * 128;
            // The nearest light is picked by horizontal distance alone and at any range, so
            // lightDirection can be set with no ring flag on. A tie keeps the light found first,
            // and equal centres count as right.
            if (std::abs(ocx - xc) < nearest) {
                nearest = std::abs(ocx - xc);
                x.lightDirection = static_cast<int8_t>(ocx - xc >= 0 ? 1 : -1);
            }
            continue;
        }
        if (!(o->flags & sa::afObstructive)) continue;
        const int64_t ocx = int64_t{o->body.x} + o->body.w * 128;
        // Only an actor on the side it faces obstructs it; one with exactly the same centre gives
        // sign 0 and is passed over.
        if (sign(ocx - xc) == facing(x) && prop::overlapsExactly(o->body, a->body)) {
            set(x, xfObstructed, true);
            return;  // lights later in the list wait for the next frame
        }
    }
}

// The full forward speed of 3.5 px a frame is set at once, without the ramp of accelerate. Since y
// grows downward, pounceVy has to be negative to leave the ground.
void pounce(Body& x, const Rules& r) {
    x.vel.x = facing(x) * kPounceSpeed;
    jump(x, r.pounceVy);
}

bool playerOnFloorAbove(const Actor* a, int64_t by) { return player::state.onFloor && bottom(a) - playerBottom() > by; }

// The distance runs from the leading edge, not the centre, so a player level with the body counts
// as behind. Facing right with x at 100 px and w 20, the edge is 120; a player centred at 110
// gives -10 px and makes it brake.
bool chaseOnGround(const Actor* a, Body& x, const Rules& r, bool ready) {
    const int f = facing(x);
    const int64_t edge = f < 0 ? int64_t{a->body.x} : int64_t{a->body.x} + a->body.w * 256;
    const int64_t d = playerCentreX() - edge;
    if (sign(d) == f) {
        accelerate(x, sign(d) * r.speed());
        if (ready && std::abs(d) <= kPounceReach && !has(x, xfAnimUninterruptable)) {
            pounce(x, r);
            return true;
        }
        return false;
    }
    brake(x);
    // It turns only from a standstill, with the cooldown over, and for a player more than 5 px
    // behind the edge, which stops it flipping to and fro over small distances.
    if (std::abs(d) > 1280 && x.vel.x == 0 && x.turnTimer == 0 && !has(x, xfAnimUninterruptable)) turn(x);
    return false;
}

// In the air nothing is steered, so a pounce keeps its speed. On the ground the order is a
// priority: a near light ahead beats an obstruction, which beats the player. The first two turn it
// even during the cooldown.
void chase(Actor* a, Body& x, const Rules& r) {
    if (!has(x, xfOnFloor)) return;
    const int f = facing(x);
    if (has(x, xfInLightNear) && x.lightDirection == f) {
        turn(x);
        x.pattern = xpFleeLight;
    } else if (has(x, xfObstructed)) {
        turn(x);
    } else if (playerDead()) {
        brake(x);
        if (sign(playerCentreX() - centreX(a)) == -f && x.turnTimer == 0) turn(x);
    } else {
        chaseOnGround(a, x, r, playerOnFloorAbove(a, 3840));
    }
}

void wander(Actor* a, Body& x, const Rules& r, bool seen) {
    const int f = facing(x);
    if (has(x, xfInLightFar)) {
        x.pattern = xpFleeLight;
        if (x.lightDirection == f) turn(x);
    } else if (seen) {
        x.pattern = xpChase;
        set(x, xfWaiting, false);
    } else if (!has(x, xfWaiting)) {
        if (has(x, xfOnFloor)) accelerate(x, f * r.speed());
        // Multiplying by the facing makes one test serve both ways: facing right with the player
        // 300 px to the left gives -76800, below -64000, so it turns back.
        const bool farBehind = f * (playerCentreX() - centreX(a)) < -kFarBehind;
        if (x.turnTimer == 0 && (wallAhead(a, x, 0) || farBehind)) {
            turn(x);
            set(x, xfCanTurnRandomly, false);
        } else if (--x.waitTimer <= 0) {
            x.waitTimer = static_cast<int16_t>(40 + korri::utils::randomBelow(31));
            set(x, xfWaiting, true);
            if (has(x, xfCanTurnRandomly)) {
                if (korri::utils::prngStep() & 1) turn(x);
            } else {
                set(x, xfCanTurnRandomly, true);
            }
        }
    } else {
        brake(x);
        if (--x.waitTimer <= 0) {
            set(x, xfWaiting, false);
            x.waitTimer = static_cast<int16_t>(40 + korri::utils::randomBelow(31));
        }
    }
}

void fleeLight(Actor* a, Body& x, const Rules& r) {
    const int f = facing(x);
    const bool playerAhead = sign(playerCentreX() - centreX(a)) == f;
    // A slide marker pointing its way takes precedence over light and walls: it keeps running
    // until off the marker.
    if (x.rampDirection == f) {
        accelerate(x, f * r.speed());
    } else if (!has(x, xfInLightFar)) {
        brake(x);
        // Out of the light it settles into lurking facing the player: at once if the player is
        // ahead, otherwise after stopping and turning.
        if (playerAhead) {
            x.pattern = xpLurk;
        } else if (x.vel.x == 0 && !has(x, xfAnimUninterruptable) && x.turnTimer == 0) {
            turn(x);
            x.pattern = xpLurk;
        }
    } else {
        accelerate(x, f * r.speed());
        // In the innermost ring with the player behind, a light ahead does not turn it, so it runs
        // on through the light rather than back at the player.
        const bool towardLight = x.lightDirection == f && (!has(x, xfPlayerInLight) || playerAhead);
        if (x.turnTimer == 0 && (wallAhead(a, x, 8) || towardLight)) turn(x);
    }
}

void lurk(Actor* a, Body& x, const Rules& r) {
    if (has(x, xfInLightNear)) {
        x.pattern = xpFleeLight;
        return;
    }
    brake(x);
    const int64_t dx = playerCentreX() - centreX(a);
    const int p = sign(dx);
    // The nearest light is not on the player's side, or none is lit, so the way is open and it
    // attacks. Otherwise it holds still and pounces once the player comes within about 90 px.
    if (x.lightDirection != p) {
        if (p == facing(x)) {
            x.pattern = xpChase;
        } else {
            turn(x);
            x.pattern = std::abs(dx) < kFarBehind ? xpChase : xpWander;
        }
    } else if (std::abs(dx) <= kLurkReach && !has(x, xfAnimUninterruptable)) {
        pounce(x, r);
        x.pattern = xpChase;
    }
}

// A false result means the actor has been destroyed, and the caller must not touch it or its Body
// again. waitTimer has to hold the sinking time before the first call.
bool sink(Actor* a, Body& x, const Rules& r) {
    const int64_t top = a->body.y >> 8;
    const world::ColumnHit hit = world::intersectWorldVertical(centreX(a) >> 8, top - 10, top + 54, world::cfLiquid);
    if (!(hit.flags & world::cfLiquid)) {
        x.surfaceLine = kNoSurface;
        sa::destroyActor(a);
        return false;
    }
    x.surfaceLine = hit.y - 1;
    if (x.surfaceLine == kNoSurface) {
        sa::destroyActor(a);
        return false;
    }
    x.vel = {0, kSinkSpeed};
    // The body is moved directly, past the collision code, about 0.15 px a frame; 300 frames come
    // to some 44 px.
    a->body.y += kSinkSpeed;
    drune::anims::update(x.anim);
    const int64_t now = world::state.globalTimer;
    if (now % 16 == 0 && (korri::utils::prngStep() & 1)) {
        play(x, playing(x) == gfx::animXenoSinkingA ? gfx::animXenoSinkingB : gfx::animXenoSinkingA);
        if (r.mayCapture()) {
            const int64_t bank = capture::makeCapturable(a);
            // The sprites now use the capture bank, so their own two palette users are released
            // here. giveGraphics relies on this and does not release them again for the capturable
            // actor.
            if (bank >= 0) {
                prop::setBank(x.main, static_cast<int>(bank));
                prop::setBank(x.extra, static_cast<int>(bank));
                releasePalette(gfx::gfxXeno);
                releasePalette(gfx::gfxXenoExtra);
            }
        }
    }
    if (now % 8 == 0) {
        const int32_t dx = korri::utils::randomBelow(61) - 30;
        const int32_t dy = korri::utils::randomBelow(7) - 4;
        systems::debris::createMiniSplat({static_cast<int32_t>(centreX(a) + dx * 256),
                                          static_cast<int32_t>((x.surfaceLine + dy) * 256)});
    }
    // Gone once its top is more than 10 px under the surface line: with the line at 200, that is a
    // top of 211.
    if ((a->body.y >> 8) - 10 > x.surfaceLine || x.waitTimer <= 0) {
        sa::destroyActor(a);
        return false;
    }
    --x.waitTimer;
    return true;
}

// Moves across first, then down. A liquid ends the call early, leaving speed and floor flag as
// they were, since the caller takes over with the sinking.
bool physics(Actor* a, Body& x, const Rules& r) {
    x.vel.y += kGravity;
    // Pressed onto the floor (harder on slopes), or falling capped.
    if (has(x, xfOnFloor))
        x.vel.y = slopeUnder(a) ? 1024 : 768;
    else
        x.vel.y = std::min(x.vel.y, 1280);
    const world::CellFlags fx = world::moveX(a->body, x.vel.x, r.wallMask);
    const world::CellFlags fy = world::moveY(a->body, x.vel.y, r.floorMask);
    if (fy & world::cfLiquid) return true;
    if (r.layered) {
        const uint32_t priority = prop::priorityBits((fy & world::cfBehindForeground) ? 3 : 2);
        x.main.attr2 = (x.main.attr2 & ~kPriorityMask) | priority;
        x.extra.attr2 = (x.extra.attr2 & ~kPriorityMask) | priority;
    }
    x.rampDirection = (fy & world::cfHuntMarker) ? static_cast<int8_t>((fy & world::cfMirrored) ? -1 : 1) : 0;
    if (fx & r.wallMask) x.vel.x = 0;
    if (fy & (r.wallMask | world::cfOneWay)) {
        if (x.vel.y > 0) {
            // land gets the falling speed before it is zeroed below. A xeno already on the floor,
            // or in an uninterruptable animation, just has its floor flag set, so the landing does
            // not restart. Hitting something while rising only stops the rise.
            if (!has(x, xfOnFloor) && !has(x, xfAnimUninterruptable))
                land(a, x, x.vel.y);
            else
                set(x, xfOnFloor, true);
        }
        x.vel.y = 0;
    } else {
        set(x, xfOnFloor, false);
    }
    return false;
}

void chooseAnim(Body& x) {
    if (has(x, xfAnimUninterruptable)) {
        if (!drune::anims::ended(x.anim)) return;
        set(x, xfAnimUninterruptable, false);
    }
    uint16_t want = playing(x);
    if (has(x, xfOnFloor)) {
        want = std::abs(x.vel.x) >= 256 ? gfx::animXenoRun : gfx::animXenoIdle;
    } else if (x.vel.y >= -255 && x.vel.y <= -1 && playing(x) != gfx::animXenoApex) {
        want = gfx::animXenoApex;
    } else if ((x.vel.y >= 1 && playing(x) != gfx::animXenoFall) ||
               (playing(x) == gfx::animXenoApex && x.anim.frame >= 2 && x.anim.timer <= 0)) {
        want = gfx::animXenoFall;
    }
    // Starting only on a change lets a running animation advance instead of going back to its
    // first frame.
    if (want != playing(x)) {
        play(x, want);
        set(x, xfAnimUninterruptable, false);
    }
}

void takeGraphics(Body& x, uint16_t main, uint16_t extra) {
    takeTiles(x);
    prop::setBank(x.main, static_cast<int>(paletteBank(main)));
    prop::setBank(x.extra, static_cast<int>(paletteBank(extra)));
}

void giveGraphics(Actor* a, Body& x, uint16_t main, uint16_t extra) {
    tiles::freeObjTiles(prop::tileOf(x.main));
    tiles::freeObjTiles(prop::tileOf(x.extra));
    if (capture::curCapturable() == a) {
        capture::clearCapturable(a);
        return;
    }
    releasePalette(main);
    releasePalette(extra);
}

void resumeGraphics(Actor* a, Body& x, uint16_t main, uint16_t extra) {
    takeTiles(x);
    // If capture no longer holds a bank for it, the claim is dropped first, so the branch below
    // acquires ordinary palettes.
    if (capture::curCapturable() == a && capture::captureBank() < 0) capture::clearCapturable(a);
    if (capture::curCapturable() == a) {
        prop::setBank(x.main, static_cast<int>(capture::captureBank()));
        prop::setBank(x.extra, static_cast<int>(capture::captureBank()));
    } else {
        prop::setBank(x.main, static_cast<int>(paletteBank(main)));
        prop::setBank(x.extra, static_cast<int>(paletteBank(extra)));
    }
    // The tiles are newly allocated and do not yet hold the current frame, so both sprites are
    // copied again.
    prop::copyFrame(x.main, main, frameOf(x));
    prop::copyFrame(x.extra, extra, frameOf(x));
}

void drawSprites(const Actor* a, const Body& x, uint16_t main, uint16_t extra) {
    const int32_t cx = static_cast<int32_t>(centreX(a) >> 8) - cam::cameraOffset.x;
    // Placed from the feet, so the sprites stand on the ground whatever the body's height.
    const int64_t top = (bottom(a) >> 8) - 60;
    const int32_t sy = static_cast<int32_t>(top) - cam::cameraOffset.y;
    actors::cutline::upload(x.main, main, x.anim, top, x.surfaceLine);
    actors::cutline::upload(x.extra, extra, x.anim, top, x.surfaceLine);
    const bool left = facing(x) < 0;
    // The 64 px and 32 px sprites together span cx - 48 to cx + 48 either way; facing left puts
    // the smaller one on the left.
    const int32_t mainX = left ? cx - 16 : cx - 48, extraX = left ? cx - 48 : cx + 16;
    if (sy < -64 || sy >= 180) return;
    if (mainX >= -64 && mainX < 320) prop::putSprite(x.main, mainX, sy);
    if (extraX >= -32 && extraX < 320) prop::putSprite(x.extra, extraX, sy);
}

}  // namespace actors::xeno::work
