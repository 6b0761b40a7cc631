/*
 * Moves a fish between random points and draws it with its own sprite code. Each update either
 * lingers, braking until a timer picks the next target, or swims toward that target until it is
 * near it horizontally; the speed is then added straight to the position. Turning is an animation
 * that runs beside the swimming and flips the sprite halfway. Targets are kept as level positions
 * built from origin, so wrap has to shift both.
 */
#include "actors/zootel/zoo_fish.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

#include "actors/creature.h"
#include "actors/zootel/zootel_world.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "minigames/fishinggame/fishing_constants.h"

namespace actors::zoo_fish {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace fishing = minigames::fishinggame;
using creature::approach;

constexpr uint8_t kLayer = 40;

// fishKind indexes the fishing tables directly, so it has to stay below kFishKindCount; create
// clamps it.
uint16_t graphicOf(const ZooFishData& f) { return fishing::fishKindGraphics[f.fishKind]; }
bool facingLeft(const ZooFishData& f) { return f.words.attr1 & prop::kHFlip; }
// The power of two in an eighth of the frame size: 512 gives 64 and so 6.
int alignOf(uint16_t graphic) { return std::countr_zero(static_cast<unsigned>(gfx::staticGfxData[graphic].frameSize / 8)); }

void swim(Actor* a, ZooFishData& f) {
    // Facing is checked once per target, since newTarget is cleared below; drifting past the
    // target later starts no turn.
    if (f.newTarget && (facingLeft(f) ? f.target.x >= a->body.x : f.target.x < a->body.x)) {
        f.turning = 1;
        prop::startAnim(f.anim, gfx::animFishTurn);
    }
    f.newTarget = 0;
    const int64_t dy = int64_t{f.target.y} - a->body.y, dx = int64_t{f.target.x} - a->body.x;
    // More than 8 px off it speeds up by 25 a frame toward 1 px a frame; nearer than that it
    // brakes twice as hard.
    f.vel.y = std::llabs(dy) > kNear ? approach(f.vel.y, dy > 0 ? kTopSpeed : -kTopSpeed, 25) : approach(f.vel.y, 0, 51);
    if (std::llabs(dx) > kNear) {
        f.vel.x = approach(f.vel.x, dx > 0 ? kTopSpeed : -kTopSpeed, 25);
    } else {
        // Only the horizontal distance ends the swim, so the fish may linger above or below the
        // target's height.
        f.lingering = 1;
        f.timer = kLingerTime;
    }
}

void linger(ZooFishData& f) {
    if (--f.timer < 1) {
        const drune::types::Vec2f to = newTargetPos();
        f.target = {f.origin.x + to.x, f.origin.y + to.y};
        f.timer = kLingerTime;
        f.newTarget = 1;
        f.lingering = 0;
    }
    f.vel.x = approach(f.vel.x, 0, 51);
    f.vel.y = approach(f.vel.y, 0, 51);
}

const char* getName() { return "ZooFish"; }

void create(Actor* a, uint32_t param) {
    ZooFishData& f = af::startData<ZooFishData>(a);
    a->layer = kLayer;
    // A kind past the twelve never spawns (canSpawn); one made by hand is read as the last.
    f.fishKind = static_cast<uint8_t>(std::min<uint32_t>(zootel_world::fishKindOf(param), fishing::kFishKindCount - 1));
    // A random first wait of 0 to 60 frames, so fish made together do not all set out at once.
    f.timer = korri::utils::randomBelow(61);
    a->body.w = a->body.h = 0;
    const systems::levels::SpawnInfo* info = prop::spawnInfoOf(a);
    const int32_t ex = info ? static_cast<int32_t>(info->x * 256) : a->body.x;
    const int32_t ey = info ? static_cast<int32_t>(info->y * 256) : a->body.y;
    // How far the body lies from its spawn entry, plus 1 px. An entry at 300 px with the body at
    // 1300 gives an origin of 1001 px; without an entry it is 1 px.
    f.origin = {a->body.x - ex + 256, a->body.y - ey + 256};
    const uint16_t graphic = graphicOf(f);
    f.words = prop::spriteWords(graphic, 3, korri::utils::prngStep() & 1);
    // Taken here and in resume, given back in suspend, which destroy also runs.
    prop::takeGraphics(f.words, graphic, alignOf(graphic));
    prop::startAnim(f.anim, gfx::animFishSwim);
}

void update(Actor* a) {
    ZooFishData& f = dataOf(a);
    if (f.lingering)
        linger(f);
    else
        swim(a, f);
    a->body.x += f.vel.x;
    a->body.y += f.vel.y;
    if (f.turning && prop::animFinished(f.anim)) {
        if (prop::animId(f.anim) == gfx::animFishTurn) {
            // The flip falls between the two halves of the turn, and the second half brings the
            // fish back to its swimming animation.
            f.words.attr1 ^= prop::kHFlip;
            prop::startAnim(f.anim, gfx::animFishTurnBack);
        } else {
            f.turning = 0;
            prop::startAnim(f.anim, gfx::animFishSwim);
        }
    }
    drune::anims::update(f.anim);
}

void draw(Actor* a) {
    ZooFishData& f = dataOf(a);
    const uint16_t graphic = graphicOf(f);
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    const drune::types::Vec2i off = fishing::fishKindSpriteOffsets[f.fishKind];
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t sx = (a->body.x >> 8) - cam.x - off.x, sy = (a->body.y >> 8) - cam.y - off.y;
    // Tiles are copied only when the frame changes. This comes before the screen test, so a fish
    // swimming into view already shows the right frame.
    if (f.repaint || drune::anims::frameStarts(f.anim)) {
        f.repaint = 0;
        prop::copyFrame(f.words, graphic, prop::graphicFrame(f.anim));
    }
    if (sx + g.width >= 0 && sy + g.height >= 0 && sx < 320 && sy < 180) prop::putSprite(f.words, sx, sy);
}

void suspend(Actor* a) {
    ZooFishData& f = dataOf(a);
    prop::giveGraphics(f.words, graphicOf(f));
}

void resume(Actor* a) {
    ZooFishData& f = dataOf(a);
    prop::takeGraphics(f.words, graphicOf(f), alignOf(graphicOf(f)));
    // The graphics were taken anew, so the current frame must be copied again even if the
    // animation has not moved on.
    f.repaint = 1;
}

void destroy(Actor* a) { suspend(a); }

// dx and dy are whole pixels. Without this shift the fish would set off across the level toward
// its old target.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    ZooFishData& f = dataOf(a);
    for (drune::types::Vec2f* p : {&f.target, &f.origin}) {
        p->x += static_cast<int32_t>(dx * 256);
        p->y += static_cast<int32_t>(dy * 256);
    }
}

}  // namespace

constexpr ActorImpl ZooFishImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .wrap = wrap,
    .canSpawn = zootel_world::canSpawnFish,
};

ZooFishData& dataOf(Actor* fish) { return af::dataOf<ZooFishData>(fish); }

drune::types::Vec2f newTargetPos() {
    // Drawn in a statement of its own before y; swapping the two would change which random number
    // each one gets.
    const int32_t x = (128 + korri::utils::randomBelow(769)) * 256;
    const int32_t y = (96 + korri::utils::randomBelow(321)) * 256;
    return {x, y};
}

}  // namespace actors::zoo_fish
