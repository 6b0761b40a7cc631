/*
 * Simulates one thrown rod under gravity and drag, and draws it turned in quarter steps. The
 * active flag governs everything: graphics are taken by activate and given back by deactivate, and
 * the other calls do nothing without it. The turn itself comes from an affine matrix, not from the
 * frames.
 */
#include "minigames/fishinggame/fishing_failure_rod.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "minigames/fishinggame/fishing_deduver.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::fishinggame::fishing_failure_rod {

namespace {

namespace prop = actors::prop;
namespace anims = drune::anims;

using general::anim_sprite::entry;
constexpr uint32_t kSpin[] = {entry(0, 1), entry(1, 1), entry(2, 1), entry(3, 1)};
constexpr anims::AnimData kSpinAnim = {kSpin, 4, true};

bool flipped(const FailureRod* rod) { return rod->sprite.attr1 & prop::kHFlip; }

void take(FailureRod* rod) {
    prop::takeGraphics(rod->sprite, gfxFishingFlyingRod, 6);
    rod->shownFrame = -1;
}

}  // namespace

void activate(FailureRod* rod, Vec2f position, Vec2f velocity) {
    // A rod still in flight gives its graphics back first, or they would be taken twice and
    // returned once.
    if (rod->active) deactivate(rod);
    rod->pos = position;
    rod->vel = velocity;
    anims::restart(rod->anim, &kSpinAnim);
    rod->sprite = prop::spriteWords(gfxFishingFlyingRod, 1, velocity.x > 0);
    take(rod);
    rod->spin = 0;
    rod->active = 1;
    anims::update(rod->anim);
}

void deactivate(FailureRod* rod) {
    if (!rod->active) return;
    prop::giveGraphics(rod->sprite, gfxFishingFlyingRod);
    rod->active = 0;
}

void update(FailureRod* rod) {
    if (!rod->active) return;
    // Speed grows by 51/256, about a fifth of a pixel, per update.
    rod->vel.y += 51;
    rod->pos.y += rod->vel.y;
    // Drag keeps 243/256 of the sideways speed: 256 becomes 243, then 230.
    rod->vel.x = rod->vel.x * 243 >> 8;
    rod->pos.x += rod->vel.x;
    // Adding 3 under the mask is one step back, so an unflipped rod goes 0, 3, 2, 1 and a flipped
    // one 0, 1, 2, 3.
    if (anims::ended(rod->anim)) rod->spin = (rod->spin + (flipped(rod) ? 1 : 3)) & 3;
    anims::update(rod->anim);
}

void draw(FailureRod* rod) {
    if (!rod->active) return;
    const uint16_t frame = prop::graphicFrame(rod->anim);
    if (frame != rod->shownFrame) {
        prop::copyFrame(rod->sprite, gfxFishingFlyingRod, frame);
        rod->shownFrame = static_cast<int16_t>(frame);
    }
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t left = (rod->pos.x >> 8) - 32 - cam.x, top = (rod->pos.y >> 8) - 32 - cam.y;
    if (left < -64 || left > 319 || top < -64 || top >= 180) return;
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return;
    int32_t m[4];
    fishing_deduver::quarterTurnMatrix(rod->spin, flipped(rod), m);
    prop::putAffineSprite(rod->sprite, left, top, m);
}

void suspend(FailureRod* rod) {
    // The active flag stays set, which is how resume knows to take the graphics again.
    if (rod->active) prop::giveGraphics(rod->sprite, gfxFishingFlyingRod);
}

void resume(FailureRod* rod) {
    if (rod->active) take(rod);
}

}  // namespace minigames::fishinggame::fishing_failure_rod
