/*
 * Builds sprite attribute words, loads their tiles and palettes, and writes finished entries to
 * sprite memory. A template from makeObj carries no position; put adds it, so one template can
 * serve several sprites in a frame.
 */
#include "scenes/pda/sprite_parts.h"

#include <cstring>

#include "drune/objs.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"

namespace scenes::pda::parts {

namespace {
const korri::graphics::GfxData& gfx(uint16_t graphic) { return korri::graphics::staticGfxData[graphic]; }
}  // namespace

OBJ_ATTR makeObj(uint32_t shape, uint32_t size, int tile, int bank, int priority) {
    // Tile in bits 0 to 10, priority in 11 and 12, bank from 16 on: tile 100, priority 1 and bank
    // 3 give 0x30864.
    return {shape, (size & 3) << 14,
            static_cast<uint32_t>(tile & 0x7FF) | static_cast<uint32_t>(priority & 3) << 11 |
                static_cast<uint32_t>(bank & 0x1F) << 16,
            0};
}

int acquirePal(uint16_t graphic) {
    const auto& g = gfx(graphic);
    return korri::graphics::acquireObjPal(&korri::graphics::palUsages[g.paletteId], korri::graphics::paletteColours(g),
                                          korri::graphics::colourCountOf(g));
}

// Must be matched one to one with acquirePal, as users are counted per palette and not per
// graphic.
void releasePal(uint16_t graphic) { korri::graphics::releaseObjPal(&korri::graphics::palUsages[gfx(graphic).paletteId]); }

void copyImage(int tile, uint16_t graphic, uint32_t offset, uint32_t bytes) {
    const auto& g = gfx(graphic);
    // Sizes are stored in units of four bytes, offsets here are in bytes.
    const uint32_t size = g.imageSize * 4;
    if (offset >= size) return;
    // Cut at the image's end: 512 bytes from offset 896 of a 1024-byte image copy 128, and the
    // remaining tiles keep their old content.
    if (bytes > size - offset) bytes = size - offset;
    std::memcpy(korri::kit::obj_tile_manager::objTileMem(tile), korriGfxImgData + g.imageOffset + offset, bytes);
}

void copyFrame(int tile, uint16_t graphic, int frame) {
    const auto& g = gfx(graphic);
    copyImage(tile, graphic, static_cast<uint32_t>(frame) * g.frameSize * 4, g.frameSize * 4u);
}

bool put(const OBJ_ATTR& tpl, int32_t x, int32_t y) {
    if (drune::objs::objNum <= 0) return false;
    OBJ_ATTR& slot = korri::kit::oamMem()[drune::objs::objAlloc()];
    // Coordinates are cut to 16 bits, so a negative one is kept in two's complement.
    slot.attr0 = withHigh(tpl.attr0, y);
    slot.attr1 = withHigh(tpl.attr1, x);
    slot.attr2 = tpl.attr2;
    return true;
}

}  // namespace scenes::pda::parts
