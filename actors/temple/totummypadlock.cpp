/*
 * Hangs still until detach gives it a launch speed and starts a short count; update advances the
 * count and then hands over to fall, which spins and moves it each frame. draw follows the same
 * count, switching from a plain sprite to a rotated one. Removal is left to update, either on
 * request or once the fall is fast enough.
 */
#include "actors/temple/totummypadlock.h"

#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"

namespace actors::totummypadlock {

namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxTemplePadlock;
constexpr uint16_t kHanging = 0, kKnockedOff = 1;  // animations: frame 0, frame 1
constexpr uint8_t kLayer = 50;
constexpr int64_t kFalling = 5;
// About 21 degrees, so a full turn takes a little over 17 frames.
constexpr int64_t kSpin = 3822;        // of 0x10000 a turn, each frame
constexpr int32_t kGravity = 32;
constexpr int32_t kDrag = 2;
// Falling this fast it is thousands of pixels below anything on screen: it
// goes rather than fall on until its position no longer fits.
constexpr int32_t kGoneSpeed = 32 * 256;

struct TotummyPadlock {
    static constexpr const ActorImpl* kind = &TotummyPadlockImpl;

    int32_t vx = 0, vy = 0;
    prop::SpriteWords sprite{};
    Vec2i drawOffset{};
    int64_t angle = 0;
    // The matrix in 1/256 units; 256, 0, 0, 256 is no rotation.
    int32_t pa = 256, pb = 0, pc = 0, pd = 256;
    prop::AnimState anim{};
    bool destroyRequested = false;
    int64_t detachStep = 0;
};

TotummyPadlock& lockOf(Actor* a) { return dataOf<TotummyPadlock>(a); }

const char* getName() { return "TotummyPadlock"; }

void create(Actor* actor, uint32_t) {
    TotummyPadlock& l = systems::actors::startData<TotummyPadlock>(actor);
    actor->flags = systems::actors::afNotObstacle;
    actor->layer = kLayer;
    actor->body.w = 16;
    actor->body.h = 32;
    actor->body.x -= 8 * 256;
    actor->body.y -= 16 * 256;
    prop::startAnim(l.anim, kHanging);
    l.sprite = prop::spriteWords(kGraphic, 2);
    prop::takeGraphicsShowing(l.sprite, kGraphic, 3, l.anim);
}

void destroy(Actor* actor) { prop::giveGraphics(lockOf(actor).sprite, kGraphic); }

void fall(Actor* actor, TotummyPadlock& l) {
    // A double-size sprite is drawn in a box twice as large, 32 x 64 here, so moving it back by
    // half of 16 x 32 keeps the lock's centre in place.
    l.drawOffset = {-8, -16};
    l.angle += kSpin;
    const auto a = static_cast<uint32_t>(l.angle);
    const int32_t s = korri::kit::lu_sin(a), c = korri::kit::lu_cos(a);
    // The sine table's full scale is 4096 and the matrix's is 256, hence the division by 16.
    l.pa = l.pd = c / 16;
    l.pb = -s / 16;
    l.pc = s / 16;
    l.vy += kGravity;
    // Inside the drag's own size the speed snaps to 0, or it would swing back and forth about it.
    l.vx = l.vx > kDrag ? l.vx - kDrag : l.vx < -kDrag ? l.vx + kDrag : 0;
    actor->body.x += l.vx;
    actor->body.y += l.vy;
}

void update(Actor* actor) {
    TotummyPadlock& l = lockOf(actor);
    // Checked first, and followed by a return, because the lock's data must not be touched once
    // the actor is destroyed.
    if (l.destroyRequested || l.vy > kGoneSpeed) {
        systems::actors::destroyActor(actor);
        return;
    }
    // detach sets 1 and the fourth update after it reaches 5, so fall already runs in that same
    // update.
    if (l.detachStep >= 1 && l.detachStep <= 4) ++l.detachStep;
    if (l.detachStep > 4) fall(actor, l);
    drune::anims::update(l.anim);
}

void draw(Actor* actor) {
    TotummyPadlock& l = lockOf(actor);
    // Done before the off-screen return, so a picture change that happens out of view is not
    // missed.
    prop::copyFrameWhenStarted(l.sprite, kGraphic, l.anim);
    const Vec2i s = prop::screenOf(actor);
    const int32_t x = s.x + l.drawOffset.x, y = s.y + l.drawOffset.y;
    if (x < -16 || x > 319 || y < -32 || y > 179) return;
    if (l.detachStep < kFalling) {
        prop::putSprite(l.sprite, x, y);
        return;
    }
    // Works on a copy, so the affine flag never gets into the stored words.
    prop::SpriteWords w = l.sprite;
    w.attr0 |= prop::kAffineDoubleSize;
    const int32_t m[4] = {l.pa, l.pb, l.pc, l.pd};
    prop::putAffineSprite(w, x, y, m);
}

void suspend(Actor* actor) { prop::giveGraphics(lockOf(actor).sprite, kGraphic); }

void resume(Actor* actor) {
    TotummyPadlock& l = lockOf(actor);
    prop::takeGraphicsShowing(l.sprite, kGraphic, 3, l.anim);
}

}  // namespace

constexpr ActorImpl TotummyPadlockImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// Only stores the launch, 1.5 pixels a frame right and 4 up; nothing moves until fall applies it.
// The rise lasts 32 frames and gains 62 pixels.
void detach(Actor* padlock) {
    TotummyPadlock& l = lockOf(padlock);
    l.vx = 384;
    l.vy = -1024;
    l.detachStep = 1;
    prop::startAnim(l.anim, kKnockedOff);
}

void requestDestroy(Actor* padlock) { lockOf(padlock).destroyRequested = true; }

Padlock padlockOf(Actor* padlock) {
    const TotummyPadlock& l = lockOf(padlock);
    return {l.detachStep, l.vx, l.vy, l.angle, l.pa, l.pb, l.pc, l.pd};
}

}  // namespace actors::totummypadlock
