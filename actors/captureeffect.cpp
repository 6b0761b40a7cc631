/*
 * Shows a white picture that waits, then rises and shrinks away, made of one sprite or of two side
 * by side. The create functions place the actor, fill in its sprite words and take its tiles. From
 * then on update moves the scale and draw turns it into a matrix, until the scale reaches 0 and
 * the actor destroys itself. Suspending gives the graphics back and resuming takes them again from
 * the stored graphic and frame numbers.
 */
#include "actors/captureeffect.h"

#include "actors/silhouette.h"
#include "drune/objs.h"
#include "drune/utils.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/div_lut.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace actors::captureeffect {

namespace {

namespace actorsys = systems::actors;
namespace white = actors::silhouette;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

constexpr int32_t kSparkleSpeed = -256;  // 1 px a frame upward
constexpr uint16_t kWideSizeCodes[2] = {3, 11};  // 64 x 64, then 32 x 64
constexpr int kWideTiles[2] = {64, 32};

CaptureEffect& effectOf(Actor* a) { return actorsys::dataOf<CaptureEffect>(a); }

const char* getName() { return "CaptureEffect"; }

void create(Actor* a, uint32_t) {
    actorsys::startData<CaptureEffect>(a);
    a->flags = actorsys::afNotObstacle;
    a->body.w = a->body.h = 32;
}

// secondTile keeps its old number after the tiles are freed: resume reads it only as the sign of
// the wide form, and takeSecond then replaces it.
void giveGraphics(CaptureEffect& e) {
    white::give(e.words);
    if (e.secondTile >= 0) tiles::freeObjTiles(e.secondTile);
}

void destroy(Actor* a) { giveGraphics(effectOf(a)); }
void suspend(Actor* a) { giveGraphics(effectOf(a)); }

// Copies the first sprite's words and changes only the tile, so it runs after white::take in both
// places that call it.
void takeSecond(CaptureEffect& e) {
    e.secondTile = tiles::allocObjTiles(kWideTiles[1], 5);
    prop::SpriteWords second = e.words;
    prop::setTile(second, e.secondTile);
    prop::copyFrame(second, e.secondGraphic, static_cast<uint16_t>(e.frame));
}

void resume(Actor* a) {
    CaptureEffect& e = effectOf(a);
    white::take(e.words, e.graphic, static_cast<uint16_t>(e.frame));
    if (e.secondTile >= 0) takeSecond(e);
}

void sparkle(const Actor* a) {
    const int32_t cx = a->body.x + a->body.w * 128, cy = a->body.y + a->body.h * 128;
    const int32_t x = cx - 14 * 256 + 4 * 256 * drune::utils::nextNoise8();
    const int32_t y = cy - 12 * 256 + korri::utils::randomBelow(13) * 256;
    systems::debris::createTeleportEffectDebris({x, y}, kSparkleSpeed);
}

void update(Actor* a) {
    CaptureEffect& e = effectOf(a);
    if ((systems::world::state.globalTimer & 1) == 0) sparkle(a);
    if (e.delay > 0) {
        --e.delay;
        return;
    }
    // Speed grows before the move, so the first step is half a pixel, the second a whole one. The
    // scale falls 256, 235, 214 and so on to 4 after 12 steps; 4 is not above 21, so the 13th
    // gives 0 instead of wrapping below it.
    e.vy -= kRise;
    a->body.y += e.vy;
    e.scale = e.scale > kScaleStep ? e.scale - kScaleStep : 0;
    if (e.scale == 0) actorsys::destroyActor(a);
}

void draw(Actor* a) {
    CaptureEffect& e = effectOf(a);
    const drune::types::Vec2i s = prop::screenOf(a);
    if (prop::offScreen(s.x, s.y, a->body.w, a->body.h)) return;
    const bool flip = e.words.attr1 & prop::kHFlip;
    const int64_t m = white::scaleMatrix(div_lut[e.scale] & 0xFFFF, flip);
    // Without a matrix the picture is left out for this frame.
    if (m < 0) return;
    const prop::SpriteWords first = white::affine(e.words, m);
    if (e.secondTile < 0) {
        prop::putSprite(first, s.x, s.y);
        return;
    }
    // Both halves or neither: one free object would show half a picture.
    if (drune::objs::objNum < 2) return;
    // The two parts close in on the middle of the picture as it shrinks.
    const int32_t w1 = white::sizeOf(e.sizeCodes[0]).x, w2 = white::sizeOf(e.sizeCodes[1]).x;
    // Each sprite shrinks around its own middle, so the two must also move together. At scale 128
    // shrink is 128: unflipped, the 64 wide part moves 8 pixels right and the 32 wide part 16
    // left, from 63 to 47. The one pixel of overlap hides a seam.
    const int32_t shrink = 256 - static_cast<int32_t>(e.scale);
    const int32_t x1 = flip ? s.x + w2 - ((w2 / 2 * shrink) >> 8) : s.x + ((w2 / 2 * shrink) >> 8);
    const int32_t x2 = flip ? s.x + 1 + ((w1 / 2 * shrink) >> 8) : s.x + w1 - 1 - ((w1 / 2 * shrink) >> 8);
    prop::SpriteWords second = first;
    second.attr0 = (first.attr0 & ~0xC000u) | prop::shapeBits(e.sizeCodes[1]);
    second.attr1 = (first.attr1 & 0x3FFFu) | prop::sizeBits(e.sizeCodes[1]);
    prop::setTile(second, e.secondTile);
    prop::putSprite(second, x2, s.y);
    prop::putSprite(first, x1, s.y);
}

// Steps 1 and 2 of both forms: the actor, its body w x h around the centre.
Actor* start(Vec2f centre, drune::types::Vec2i size) {
    Actor* a = actorsys::createImpl(&CaptureEffectImpl, centre, 0);
    if (a) white::placeAround(a, centre, size);
    return a;
}

}  // namespace

constexpr ActorImpl CaptureEffectImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void createCaptureEffect(uint16_t graphic, Vec2f centre, uint16_t frame, bool hflip) {
    const uint16_t code = gfx::staticGfxData[graphic].sizeCode;
    Actor* a = start(centre, white::sizeOf(code));
    if (!a) return;
    CaptureEffect& e = effectOf(a);
    e.words = white::words(code, hflip);
    e.graphic = graphic;
    e.frame = frame;
    white::take(e.words, graphic, frame);
    white::jolt();
}

void createWideCaptureEffect(Vec2f centre, uint16_t frame, bool hflip) {
    Actor* a = start(centre, {96, 64});
    if (!a) return;
    CaptureEffect& e = effectOf(a);
    e.words = white::words(kWideSizeCodes[0], hflip);
    e.words.attr0 = 0;
    e.sizeCodes[0] = kWideSizeCodes[0];
    e.sizeCodes[1] = kWideSizeCodes[1];
    e.graphic = kWideFirst;
    e.secondGraphic = kWideSecond;
    e.frame = frame;
    white::take(e.words, kWideFirst, frame);
    // Setting secondTile is what makes draw, giveGraphics and resume treat the actor as the wide
    // form.
    takeSecond(e);
    white::jolt();
}

}  // namespace actors::captureeffect
