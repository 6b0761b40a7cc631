/*
 * Makes and draws a white copy of one graphic frame. words builds the sprite words, take adds
 * tiles and a palette bank and copies the frame, and give undoes take, so each take needs exactly
 * one give. For scaling, scaleMatrix reserves a matrix whose number affine then writes into a copy
 * of the words.
 */
#include "actors/silhouette.h"

#include <bit>

#include "drune/labels.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/video.h"

namespace actors::silhouette {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

// Palette id 1 sits at byte 32 of the sprite palette data.
constexpr int kWhiteColoursAt = 32 / 2;
constexpr OBJ_AFFINE kMirror = {.pa = -256, .pb = 0, .pc = 0, .pd = 256};

}  // namespace

SpriteWords words(uint16_t sizeCode, bool hflip) {
    return {prop::shapeBits(sizeCode), prop::sizeBits(sizeCode) | (hflip ? prop::kHFlip : 0u),
            prop::priorityBits(kPriority)};
}

void take(SpriteWords& w, uint16_t graphic, uint16_t frame) {
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    // A 16-colour tile is 8 words: a frame of 128 words is 16 tiles, and countr_zero(16) = 4 asks
    // for alignment to 16.
    const int n = g.frameSize / 8;
    prop::setTile(w, tiles::allocObjTiles(n, std::countr_zero(static_cast<unsigned>(n))));
    prop::setBank(w, gfx::acquireObjPal(&gfx::palUsages[kWhitePalette], korriGfxPalData + kWhiteColoursAt, 16));
    prop::copyFrame(w, graphic, frame);
}

void give(const SpriteWords& w) {
    tiles::freeObjTiles(prop::tileOf(w));
    gfx::releaseObjPal(&gfx::palUsages[kWhitePalette]);
}

drune::types::Vec2i sizeOf(uint16_t sizeCode) {
    const auto& s = drune::labels::oamSizes[sizeCode % 12];
    return {s.width, s.height};
}

void placeAround(systems::actors::Actor* a, drune::types::Vec2f centre, drune::types::Vec2i size) {
    a->body = {centre.x - size.x * 128, centre.y - size.y * 128, size.x, size.y};
}

int64_t scaleMatrix(int32_t scale, bool hflip) {
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines) return -1;
    const int64_t m = drune::objs::objAffAlloc();
    OBJ_AFFINE& a = korri::kit::affineMem()[m];
    // The matrix maps screen to picture, so a larger value draws smaller: 512 halves the size.
    a.pa = a.pd = scale;
    a.pb = a.pc = 0;
    if (hflip) korri::video::premul(a, kMirror);
    return m;
}

SpriteWords affine(SpriteWords w, int64_t matrix) {
    w.attr0 = (w.attr0 & ~0x300u) | 0x100u;
    // Bits 14-15, the size, survive. The mask turns -1 into 63, so callers must check
    // scaleMatrix's result first.
    w.attr1 = (w.attr1 & 0xC0FFu) | static_cast<uint32_t>(matrix & 63) << 8;
    return w;
}

void jolt() {
    drune::systems::camera::hitStop(kFreezeFrames);
    drune::systems::camera::shake(kShake, kShakeDecay);
}

}  // namespace actors::silhouette
