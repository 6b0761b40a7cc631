/*
 * Handles a figure made of two sprites, a head and a body, and keeps their words, tiles and
 * palette users in step. A figure starts as bare words; take gives both sprites tiles and
 * palettes, copyPictures fills the tiles, and give hands everything back. The caller has to pass
 * give the same colouring it passed take, since the body's palette is looked up from it again.
 */
#include "actors/councilfigure.h"

#include <bit>

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"

namespace actors::councilfigure {

const Offset bodyOffsets[kBodyPictures] = {
    {0, 33},   {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},  {-1, 32},
    {-1, 32},  {-45, -1}, {-45, -1}, {-45, -1}, {-45, -1}, {-45, -1}, {-29, 8},  {-29, 8},  {-29, 8},
    {-29, 8},  {-2, 23},  {-2, 23},  {-19, 11}, {-19, 11}, {-25, 8},  {-25, 8},  {-29, 10}, {-29, 10},
    {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10}, {-29, 10},
};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

constexpr uint16_t kHead = gfx::gfxCouncilHead;
constexpr uint16_t kBody = gfx::gfxCouncilBody;

const gfx::GfxData& graphicOf(uint16_t id) { return gfx::staticGfxData[id]; }
uint16_t colours(uint8_t colouring) { return static_cast<uint16_t>(kBody + colouring); }

// One sprite's tiles (from the image graphic) and palette (from the colour
// graphic); false when no run of tiles is left.
bool takeOne(prop::SpriteWords& w, uint16_t image, uint16_t colourGraphic) {
    const int count = graphicOf(image).frameSize / 8;
    // The alignment is passed as a power of two: 64 tiles give 6.
    const int tile = tiles::tryAllocObjTiles(count, std::countr_zero(static_cast<unsigned>(count)));
    const gfx::GfxData& c = graphicOf(colourGraphic);
    // The palette user is taken before the tile result is tested, so a sprite without tiles still
    // counts as one; giveOne relies on this and releases the palette whether or not there are
    // tiles.
    prop::setBank(w, gfx::acquireObjPal(&gfx::palUsages[c.paletteId], gfx::paletteColours(c), gfx::colourCountOf(c)));
    if (tile < 0) return false;
    prop::setTile(w, tile);
    return true;
}

void giveOne(prop::SpriteWords& w, bool& hasTiles, uint16_t colourGraphic) {
    if (hasTiles) tiles::freeObjTiles(prop::tileOf(w));
    hasTiles = false;
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(colourGraphic).paletteId]);
}

}  // namespace

Figure figureWords(bool flip) {
    return {.head = prop::spriteWords(kHead, 2, flip), .body = prop::spriteWords(kBody, 2, flip)};
}

void take(Figure& f, uint8_t colouring) {
    f.headTiles = takeOne(f.head, kHead, kHead);
    f.bodyTiles = takeOne(f.body, kBody, colours(colouring));
}

void give(Figure& f, uint8_t colouring) {
    giveOne(f.head, f.headTiles, kHead);
    giveOne(f.body, f.bodyTiles, colours(colouring));
}

void copyPictures(const Figure& f, uint16_t p) {
    if (p >= kBodyPictures) p = 0;
    // The head has no pictures past 29, so body picture 32 goes with head picture 27; 35 and up
    // have already become 0 for both.
    if (f.headTiles) prop::copyFrame(f.head, kHead, p >= kHeadPictures ? static_cast<uint16_t>(p - 5) : p);
    if (f.bodyTiles) prop::copyFrame(f.body, kBody, p);
}

Offset bodyOffset(uint16_t p, bool flip) {
    const Offset o = bodyOffsets[p < kBodyPictures ? p : 0];
    return {static_cast<int8_t>(flip ? -o.dx : o.dx), o.dy};
}

void setFlip(Figure& f, bool flip) {
    for (prop::SpriteWords* w : {&f.head, &f.body}) {
        if (flip) w->attr1 |= prop::kHFlip;
        else w->attr1 &= ~prop::kHFlip;
    }
}

}  // namespace actors::councilfigure
