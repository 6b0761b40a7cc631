/*
 * Shows a single graphic through one hardware sprite entry. setUp takes tiles and a palette user
 * and packs where they are into the record's attributes; setFrame and destroy read the tile number
 * back from there. draw has to be called for every frame in which the sprite should appear.
 */
#include "drune/systems/onegraphic.h"

#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/objframes.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"

namespace drune::systems::onegraphic {

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

constexpr int32_t kScreenW = 320, kScreenH = 180;

const gfx::GfxData& graphicOf(const Sprite* s) { return gfx::staticGfxData[s->graphic]; }
int firstTile(const Sprite* s) { return static_cast<int>(s->attr2 & 0x7FF); }

// Rounds down: 4 gives 2, 6 also gives 2, and 0 gives 0.
int log2Of(int n) {
    int shift = 0;
    while ((1 << (shift + 1)) <= n) ++shift;
    return shift;
}

}  // namespace

void setUp(Sprite* s, uint16_t graphic, int32_t x, int32_t y, unsigned priority) {
    // Must come before the record is overwritten, as the old tiles and palette are found through
    // its attr2 and graphic.
    destroy(s);
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    const int count = static_cast<int>(g.frameSize / 8);  // words to tiles
    const int tile = tiles::allocObjTiles(count, log2Of(count));
    const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    *s = {};
    s->active = 1;
    s->graphic = graphic;
    s->x = x;
    s->y = y;
    // sizeCode holds the shape above its two size bits: 6 gives shape 1, size 2.
    s->attr0 = static_cast<uint32_t>(g.sizeCode >> 2) << 14;
    s->attr1 = static_cast<uint32_t>(g.sizeCode & 3) << 14;
    s->attr2 = static_cast<uint32_t>(tile & 0x7FF) | (priority & 3) << 11 | static_cast<uint32_t>(bank) << 16;
    gfx::copyObjFrame(g, 0, tile);
}

void setFrame(const Sprite* s, uint32_t frame) {
    if (s->active) gfx::copyObjFrame(graphicOf(s), frame, firstTile(s));
}

void draw(const Sprite* s) {
    if (!s->active || drune::objs::objNum <= 0) return;
    const gfx::GfxData& g = graphicOf(s);
    // The position is the top left corner, so a sprite 16 wide is gone at x = -16 but still shows
    // one column at -15.
    if (s->x >= kScreenW || s->y >= kScreenH || s->x + g.width <= 0 || s->y + g.height <= 0) return;
    OBJ_ATTR& e = korri::kit::oamMem()[drune::objs::objAlloc()];
    e.attr0 = (s->attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(s->y)) << 16;
    e.attr1 = (s->attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(s->x)) << 16;
    e.attr2 = s->attr2;
}

void destroy(Sprite* s) {
    // Makes a second call harmless. A copied record shares the same tiles, so only one of the
    // copies may be destroyed.
    if (!s->active) return;
    tiles::freeObjTiles(firstTile(s));
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(s).paletteId]);
    s->active = 0;
}

}  // namespace drune::systems::onegraphic
