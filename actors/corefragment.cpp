/*
 * Moves and draws a spinning, bobbing fragment whose motion a script sets through fragmentOf.
 * update turns the angle into a matrix through rotation, then glides and bobs the fragment
 * according to mode; draw reads that matrix, along with the bob, to place an affine sprite. Tiles
 * taken by create or resume go back through destroy, which also serves as suspend.
 */
#include "actors/corefragment.h"

#include <algorithm>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"

namespace actors::corefragment {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;

constexpr uint16_t kGraphic = gfx::gfxCoreFragment;
constexpr int kAlignShift = 2;
constexpr uint8_t kLayer = 150;
constexpr uint32_t kAffineDouble = 0x300;

// Clamped at 0, so a speed of 20 with step 32 stops instead of reversing.
void moveToward0(int32_t& v, int32_t step) { v = v < 0 ? std::min(v + step, 0) : std::max(v - step, 0); }

const char* getName() { return "CoreFragment"; }

void create(Actor* actor, uint32_t) {
    CoreFragment& f = actorsys::startData<CoreFragment>(actor);
    actor->body.x -= 8 * 256;
    actor->body.y -= 13 * 256;
    actor->body.w = 16;
    actor->body.h = 16;
    actor->layer = kLayer;
    f.words = prop::spriteWords(kGraphic, 2);
    f.words.attr0 |= kAffineDouble;
    prop::startAnim(f.anim, 0);
    prop::takeGraphics(f.words, kGraphic, kAlignShift);
    prop::copyFrame(f.words, kGraphic, prop::graphicFrame(f.anim));
}

void destroy(Actor* actor) { prop::giveGraphics(fragmentOf(actor).words, kGraphic); }

void update(Actor* actor) {
    CoreFragment& f = fragmentOf(actor);
    f.angle = static_cast<int16_t>(f.angle + f.spin);
    // Outside the mode test, so a frozen fragment still turns while spin is set.
    rotation(static_cast<uint16_t>(f.angle), f.matrix);
    if (f.mode == 0) {
        actor->body.x += f.vx;
        actor->body.y += f.vy;
        moveToward0(f.vx, 32);
        moveToward0(f.vy, 32);
        // A constant pull of 14 toward 0: from 512 the speed grows negative until the offset
        // passes 0, then the pull reverses and the bob swings back.
        f.bobVelocity += f.bobOffset <= 0 ? 14 : -14;
        f.bobOffset += f.bobVelocity;
        drune::anims::update(f.anim);
    } else if (f.mode == 1) {
        drune::anims::update(f.anim);
    }
}

void draw(Actor* actor) {
    CoreFragment& f = fragmentOf(actor);
    prop::copyFrameWhenStarted(f.words, kGraphic, f.anim);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>((actor->body.x >> 8) + actor->body.w / 2) - camera.x;
    const int32_t cy = static_cast<int32_t>((actor->body.y >> 8) + actor->body.h / 2) - camera.y + (f.bobOffset >> 8);
    if (cx < -8 || cx > 327 || cy - 8 < -16 || cy - 8 > 179) return;
    if ((f.words.attr0 & kAffineDouble) != kAffineDouble) {
        prop::putSprite(f.words, cx - 8, cy - 8);
        return;
    }
    // With the affine slots used up, or objNum below 1, the fragment isn't drawn this frame.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum < 1) return;
    const int64_t m = drune::objs::objAffAlloc();
    OBJ_AFFINE& a = korri::kit::affineMem()[m];
    a.pa = f.matrix[0];
    a.pb = f.matrix[1];
    a.pc = f.matrix[2];
    a.pd = f.matrix[3];
    prop::SpriteWords w = f.words;
    // Works on a copy: bits 8 to 13 are cleared for the matrix number, so 5 puts in 0x500.
    w.attr1 = (w.attr1 & 0xC0FF) | static_cast<uint32_t>(m) << 8;
    // The double-size flag doubles the 16-pixel box to 32, hence 16 to the centre and not 8.
    prop::putSprite(w, cx - 16, cy - 16);
}

void resume(Actor* actor) {
    CoreFragment& f = fragmentOf(actor);
    prop::takeGraphics(f.words, kGraphic, kAlignShift);
    prop::copyFrame(f.words, kGraphic, prop::graphicFrame(f.anim));
}

}  // namespace

// Suspend and resume hand the tiles back and take them again, as every prop
// does while a menu covers the level.
constexpr ActorImpl CoreFragmentImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
};

CoreFragment& fragmentOf(Actor* actor) { return actorsys::dataOf<CoreFragment>(actor); }

void rotation(uint16_t angle, int32_t (&m)[4]) {
    // 128 angle units per table entry: 0x4000 gives entry 128, a quarter turn, where 4096 >> 4
    // makes 256, or 1.0 in 8.8.
    const uint32_t a = static_cast<uint32_t>(angle) >> 7;
    const int32_t s = sin_lut[a & 511] >> 4;
    const int32_t c = sin_lut[(a + 128) & 511] >> 4;
    m[0] = c;
    m[1] = -s;
    m[2] = s;
    m[3] = c;
}

}  // namespace actors::corefragment
