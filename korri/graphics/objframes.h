// Copying a frame of a sprite graphic into the sprite tiles that show it.
#pragma once

#include <cstdint>

#include "korri/graphics/gfxdata.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"

namespace korri::graphics {

// Frame `frame` of the graphic into the tiles from `tile` on (frame size
// words); a frame the graphic does not have copies nothing.
inline void copyObjFrame(const GfxData& g, uint32_t frame, int tile) {
    if (frame < g.frameCount)
        korri::utils::memcpy32(korri::kit::obj_tile_manager::objTileMem(tile), frameWords(g, frame), g.frameSize);
}

}  // namespace korri::graphics
