/*
 * Draws the angler's shadow on the pier as six sprites in a row of fixed height: two move with him
 * and four stay in place. resume takes the tiles and palette and loads all six frames at once, so
 * draw just positions them. holding records that the graphics are held; without it draw and
 * destroy do nothing.
 */
#include "minigames/fishinggame/fishing_deduver_shadow.h"

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "minigames/fishinggame/fishing_constants.h"

namespace minigames::fishinggame::fishing_deduver_shadow {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace tiles = korri::kit::obj_tile_manager;

constexpr int kPieces = 6;
constexpr int kTilesPerPiece = 8;
constexpr int32_t kY = 168;
// The four pieces along the pier, world x (the first two follow the angler).
constexpr int32_t kPierX[4] = {135, 167, 265, 297};

const gfx::GfxData& graphic() { return gfx::staticGfxData[gfxFishingShadow]; }
gfx::PalUsage* usage() { return &gfx::palUsages[graphic().paletteId]; }

// Falling or in the water he casts no shadow on the pier.
bool onThePier(uint8_t state) {
    return state == mwIdle || state == mwCast || state == mwWait || state == mwFinale || state == mwCatch;
}

}  // namespace

void init(DeduverShadow* s) {
    *s = {};
    s->sprite = prop::spriteWords(gfxFishingShadow, 2);
    resume(s);
}

void resume(DeduverShadow* s) {
    // One block of 48 tiles; piece k starts at first + 8 * k.
    const int first = tiles::allocObjTiles(kPieces * kTilesPerPiece, 3);
    prop::setTile(s->sprite, first);
    prop::setBank(s->sprite, gfx::acquireObjPal(usage(), gfx::paletteColours(graphic()), gfx::colourCountOf(graphic())));
    for (int k = 0; k < kPieces; ++k) {
        // Works on a copy, so s->sprite keeps the block's first tile, which draw and destroy read
        // back.
        SpriteWords piece = s->sprite;
        prop::setTile(piece, first + k * kTilesPerPiece);
        prop::copyFrame(piece, gfxFishingShadow, static_cast<uint16_t>(k));
    }
    s->holding = 1;
}

// Taken by value: the loop's setTile changes would otherwise lose the first tile that destroy must
// free.
void draw(DeduverShadow s) {
    const FishingDeduver& d = game->deduver;
    if (!s.holding || !onThePier(d.state)) return;
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t dx = d.pos.x >> 8;
    const int32_t left = dx - 32 - cam.x, top = kY - cam.y;
    // The six pieces are put together or not at all, so the shadow does not appear in part when
    // objNum is below six.
    if (left < -32 || left > 319 || top < -16 || top > 179 || drune::objs::objNum < kPieces) return;
    const int32_t xs[kPieces] = {dx - 32, dx, kPierX[0], kPierX[1], kPierX[2], kPierX[3]};
    const int first = prop::tileOf(s.sprite);
    for (int k = 0; k < kPieces; ++k) {
        prop::setTile(s.sprite, first + k * kTilesPerPiece);
        prop::putSprite(s.sprite, xs[k] - cam.x, top);
    }
}

void destroy(DeduverShadow* s) {
    // Keeps a second destroy from freeing the tiles or releasing the palette twice.
    if (!s->holding) return;
    tiles::freeObjTiles(prop::tileOf(s->sprite));
    gfx::releaseObjPal(usage());
    s->holding = 0;
}

}  // namespace minigames::fishinggame::fishing_deduver_shadow
