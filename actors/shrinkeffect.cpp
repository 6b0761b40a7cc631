/*
 * Plays the change from a big creature to its small form as one temporary actor.
 * createShrinkEffect fills it in, takes graphics for two white pictures and puts it in the spawner
 * record; update waits, shrinks the big picture and, once its scale reaches 0, destroys the effect
 * and has hatch build the small actor. Suspending gives the graphics back, so their ids and frames
 * stay in the actor's data for resume.
 */
#include "actors/shrinkeffect.h"

#include "actors/silhouette.h"
#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/div_lut.h"

namespace actors::shrinkeffect {

namespace {

namespace actorsys = systems::actors;
namespace white = actors::silhouette;
namespace gfx = korri::graphics;

ShrinkEffect& effectOf(Actor* a) { return actorsys::dataOf<ShrinkEffect>(a); }

uint16_t sizeCodeOf(uint16_t graphic) { return gfx::staticGfxData[graphic].sizeCode; }

const char* getName() { return "ShrinkEffect"; }

void create(Actor* a, uint32_t) {
    actorsys::startData<ShrinkEffect>(a);
    a->flags = actorsys::afNotObstacle;
    // Provisional: createShrinkEffect resizes the body to the big graphic through placeAround.
    a->body.w = a->body.h = 32;
}

void giveGraphics(ShrinkEffect& e) {
    white::give(e.big);
    white::give(e.small);
}

void takeGraphics(ShrinkEffect& e) {
    white::take(e.big, e.bigGraphic, static_cast<uint16_t>(e.bigFrame));
    white::take(e.small, e.smallGraphic, static_cast<uint16_t>(e.smallFrame));
}

void destroy(Actor* a) { giveGraphics(effectOf(a)); }
void suspend(Actor* a) { giveGraphics(effectOf(a)); }
void resume(Actor* a) { takeGraphics(effectOf(a)); }

// The small form in the effect's place, made by hand so that it takes the
// record before its create runs and updates once before it is linked.
void hatch(const drune::types::Body& body, Spawner* record, const ActorImpl* kind, uint32_t param) {
    Actor* small = actorsys::takeSlot(kind);
    if (!small) return;
    // Body sizes are pixels and positions 24.8, so w * 128 is half the width: 32 px gives 4096, or
    // 16 px. This recovers the centre that placeAround started from.
    small->body.x = body.x + body.w * 128;
    small->body.y = body.y + body.h * 128;
    if (record) {
        small->backRef = &record->actor;
        record->actor = small;
    }
    kind->create(small, param);
    kind->update(small);
    actorsys::linkActor(small);
}

void update(Actor* a) {
    ShrinkEffect& e = effectOf(a);
    if (e.delay > 0) {
        --e.delay;
        return;
    }
    // The scale is unsigned, so the test stops it at 0 instead of wrapping. From 256 it reaches 0
    // on the 16th step.
    e.bigScale = e.bigScale > kScaleStep ? e.bigScale - kScaleStep : 0;
    if (e.bigScale > 0) return;
    // Everything hatch needs is copied out first, because a and e must not be read after
    // destroyActor.
    const drune::types::Body body = a->body;
    Spawner* record = systems::spawners::spawnerOf(a);
    const ActorImpl* kind = e.smallKind;
    const uint32_t param = e.smallParam;
    actorsys::destroyActor(a);
    hatch(body, record, kind, param);
}

void draw(Actor* a) {
    ShrinkEffect& e = effectOf(a);
    const drune::types::Vec2i s = prop::screenOf(a);
    const int32_t w = a->body.w, h = a->body.h;
    if (s.x + w < 0 || s.y + h < 0 || s.x >= 320 || s.y >= 180) return;
    // This is scaleMatrix's own limit, so m cannot be -1 inside; with no matrix left the big
    // picture is skipped and the small one still drawn.
    if (drune::objs::objAffCount < drune::objs::kFreeAffines) {
        if (drune::objs::objNum <= 0) return;
        // The flip goes into the matrix because affine() overwrites the flip bits of attr1.
        const int64_t m = white::scaleMatrix(div_lut[e.bigScale] & 0xFFFF, e.big.attr1 & prop::kHFlip);
        prop::putSprite(white::affine(e.big, m), s.x, s.y);
    }
    const drune::types::Vec2i size = white::sizeOf(sizeCodeOf(e.smallGraphic));
    const int32_t x = ((2 * s.x + w) >> 1) - (size.x >> 1);
    const int32_t y = ((2 * s.y + h) >> 1) - (size.y >> 1);
    prop::SpriteWords small = e.small;
    if (e.smallScale != 256) {
        // An affine matrix holds the inverse of the size: a smallScale of 128 gives 0x1000000 /
        // 128 >> 8 = 512, drawn at half size. Zero takes the largest signed 16-bit value instead
        // of being divided by.
        const int32_t scale = e.smallScale ? (0x1000000 / static_cast<int32_t>(e.smallScale)) >> 8 : 32767;
        const int64_t m = white::scaleMatrix(scale, false);
        if (m >= 0) small = white::affine(small, m);
    }
    prop::putSprite(small, x, y);
}

}  // namespace

constexpr ActorImpl ShrinkEffectImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void createShrinkEffect(const Shrinking& s, Vec2f centre, uint16_t bigFrame, uint32_t smallParam, Spawner* record,
                        uint32_t smallScale) {
    Actor* a = actorsys::createImpl(&ShrinkEffectImpl, centre, 0);
    if (!a) return;
    ShrinkEffect& e = effectOf(a);
    e.smallKind = s.smallKind;
    e.smallParam = smallParam;
    const uint16_t bigCode = sizeCodeOf(s.bigGraphic);
    white::placeAround(a, centre, white::sizeOf(bigCode));
    const bool flip = smallParam & 1;
    e.big = white::words(bigCode, flip);
    e.small = white::words(sizeCodeOf(s.smallGraphic), flip);
    e.bigGraphic = s.bigGraphic;
    e.bigFrame = bigFrame;
    e.smallGraphic = s.smallGraphic;
    e.smallFrame = s.smallFrame;
    e.smallScale = smallScale;
    takeGraphics(e);
    white::jolt();
    // The record and the effect point at each other; hatch ties the same two links for the small
    // form.
    if (record) {
        record->actor = a;
        a->backRef = &record->actor;
    }
}

}  // namespace actors::shrinkeffect
