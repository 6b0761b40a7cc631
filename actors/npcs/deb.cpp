/*
 * Moves Deb by the speeds that scripts set and picks her animation from the motion that results.
 * Each update first nears the target speed and adds gravity, then moves her against the level's
 * cells and probes for a floor. chooseAnim works from those results and from the animation now
 * playing, which serves as its state. Creating, drawing and the graphics come from NpcProcs.
 */
#include "actors/npcs/deb.h"

#include <algorithm>

#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/dustfx.h"
#include "systems/world.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;

constexpr int32_t kGravity = 24;      // 24.8 per frame, each frame
constexpr int32_t kWalkSpeed = 25;    // faster than this (either way) she walks
constexpr int64_t kFidgetAfter = 200; // standing frames (from the random start) before she fidgets
constexpr int64_t kIdleStarts[4] = {0, 40, 80, 160};
constexpr drune::audio::Sfx kHopSound = 130, kLandSound = 83;

enum DebAnim : uint16_t {
    aStand = gfx::animNpcDebStand,
    aFidget = gfx::animNpcDebFidget,
    aWalk = gfx::animNpcDebWalk,
    aRise = gfx::animNpcDebRise,
    aFallStart = gfx::animNpcDebFallStart,
    aFall = gfx::animNpcDebFall,
    aLand = gfx::animNpcDebLand,
};

constexpr NpcKind kDeb = {.impl = &DebImpl, .name = "Deb", .graphic = gfx::gfxNpcDeb, .anim = aStand,
                          .bodyW = 16, .bodyH = 16, .bodyX = -8, .bodyY = -4, .spriteX = -8, .spriteY = -15,
                          .arrowX = 0, .arrowY = 0, .layer = 101, .copy = FrameCopy::whenFrameStarts,
                          .talkers = Talkers::singlePlayerOnly};

using P = NpcProcs<DebFields, kDeb>;

void play(DebFields& d, uint16_t anim) { prop::startAnim(d.anim, anim); }

// Standing again: from a random point of the wait before the next fidget.
void stand(DebFields& d) {
    play(d, aStand);
    // Two random bits pick the start, so the fidget comes after 201 updates from 0 but after only
    // 41 from 160.
    d.idleCounter = kIdleStarts[korri::utils::prngStep() >> 13 & 3];
}

void chooseAnim(Actor* a, DebFields& d) {
    const uint16_t now = prop::animId(d.anim);
    const bool finished = prop::animFinished(d.anim);
    const bool walking = d.vx < -kWalkSpeed || d.vx > kWalkSpeed;
    if (!d.onFloor) {
        // A speed of 0 in the air still counts as rising. A jump set to -384 reaches 0 after 16
        // updates, and the next one starts the fall.
        if (d.vy <= 0) {
            if (now != aRise) {
                play(d, aRise);
                drune::audio::playSound(kHopSound, 1024, 256, 128);
            }
        } else if (now == aFallStart) {
            if (finished) play(d, aFall);
        } else if (now != aFall) {
            play(d, aFallStart);
        }
        return;
    }
    // Only the full fall ends in a landing with sound and dust. A drop that ends during aFallStart
    // goes straight to walking or standing.
    if (now == aFall) {
        play(d, aLand);
        drune::audio::playSound(kLandSound, 1024, 256, 128);
        systems::dustfx::create({static_cast<int32_t>((a->body.x >> 8) + a->body.w / 2),
                                 static_cast<int32_t>((a->body.y >> 8) + a->body.h / 2 - 7)},
                                0);
    } else if (now == aLand) {
        // The landing plays to its end even if she is already moving.
        if (!finished) return;
        if (walking)
            play(d, aWalk);
        else
            stand(d);
    } else if (walking) {
        if (now != aWalk) play(d, aWalk);
    } else if (now == aFidget) {
        if (finished) stand(d);
    } else if (now == aStand) {
        if (d.idleCounter > kFidgetAfter) play(d, aFidget);
    } else {
        stand(d);
    }
}

void update(Actor* a) {
    DebFields& d = P::of(a);
    // The clamp stops her exactly at the target: from 0 towards 100 with a step of 32 she goes 32,
    // 64, 96, 100.
    d.vx = d.targetSpeed > d.vx ? std::min(d.vx + d.acceleration, d.targetSpeed)
                                : std::max(d.vx - d.acceleration, d.targetSpeed);
    d.vy += kGravity;
    if (systems::world::moveX(a->body, d.vx, 1) & 1) d.vx = 0;
    if (systems::world::moveY(a->body, d.vy, 3) & 3) d.vy = 0;
    // Probed one pixel down after the move, so chooseAnim sees where she stands now.
    d.onFloor = (systems::world::collideY(a->body, 256) & 3) != 0;
    ++d.idleCounter;
    chooseAnim(a, d);
    drune::anims::update(d.anim);
}

}  // namespace

constexpr ActorImpl DebImpl = {
    .getName = P::getName,
    .create = P::create,
    .destroy = P::destroy,
    .update = update,
    .draw = P::draw,
    .suspend = P::suspend,
    .resume = P::resume,
    .canSpawn = prop::canSpawnByGuard,
};

DebFields& debOf(Actor* deb) { return P::of(deb); }

void deb::faceRight(Actor* deb) { P::of(deb).obj.attr1 |= prop::kHFlip; }

}  // namespace actors::npcs
