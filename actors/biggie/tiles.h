// The sprite tiles and the shared palette the boss's larger parts hold while
// resumed: one block of tiles for their picture (more than one frame of the
// graphic: a spike's two halves, a layer of 64) under one user of the
// graphic's palette, and for the two-piece parts a second block beside it.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"

namespace actors::biggie {

// `tiles` tiles aligned to 2^shift into the words, and a palette user.
inline void takeTiles(prop::SpriteWords& w, uint16_t graphic, int tiles, int shift) {
    namespace gfx = korri::graphics;
    const gfx::GfxData& g = gfx::staticGfxData[graphic];
    prop::setTile(w, korri::kit::obj_tile_manager::allocObjTiles(tiles, shift));
    prop::setBank(w, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
}

inline void giveTiles(const prop::SpriteWords& w, uint16_t graphic) {
    namespace gfx = korri::graphics;
    korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(w));
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[graphic].paletteId]);
}

// A part of two 64-tile pictures: the first in the words, the second's first tile.
inline void takeTwoPictures(prop::SpriteWords& w, int32_t& second, uint16_t graphic) {
    takeTiles(w, graphic, 64, 6);
    second = korri::kit::obj_tile_manager::allocObjTiles(64, 6);
}

inline void giveTwoPictures(const prop::SpriteWords& w, int32_t second, uint16_t graphic) {
    korri::kit::obj_tile_manager::freeObjTiles(second);
    giveTiles(w, graphic);
}

}  // namespace actors::biggie
