/*
 * Uploads the current animation frame into a sprite's own tiles and, when a surface line is given,
 * blanks the rows of those tiles from that line down.
 */
#include "actors/cutline.h"

#include "korri/graphics/gfxdata.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/tte/surface.h"

namespace actors::cutline {

void clearBelow(const prop::SpriteWords& w, uint16_t graphic, int64_t row) {
    const korri::graphics::GfxData& g = korri::graphics::staticGfxData[graphic];
    if (row < 1 || row >= g.height) return;
    TSurface srf{};
    srf_init(&srf, SRF_CHR4R, korri::kit::obj_tile_manager::objTileMem(prop::tileOf(w)), g.width, g.height, 4,
             nullptr);
    schr4r_rect(&srf, 0, static_cast<int>(row), g.width, g.height, 0);
}

void upload(const prop::SpriteWords& w, uint16_t graphic, const drune::anims::AnimState& anim, int64_t spriteTop,
            int64_t cutLine) {
    if (cutLine == kNone) {
        prop::copyFrameWhenStarted(w, graphic, anim);
        return;
    }
    // The fresh copy brings back rows cleared in the last draw, so the line may move down as well
    // as up.
    prop::copyFrame(w, graphic, prop::graphicFrame(anim));
    clearBelow(w, graphic, cutLine - spriteTop);
}

}  // namespace actors::cutline
