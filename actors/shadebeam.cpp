/*
 * Draws light beams as columns of one shared translucent picture and runs their opening and
 * closing. The picture has to be opened before a beam can show; beams then draw from the template
 * it fills, each column using one affine matrix for its width. A beam left in the held state
 * changes only through the setters, while the other states pass from opening through open to
 * closing and end by destroying the actor. The blend registers are shared by everything on screen,
 * so they are written on creation and again on resume.
 */
#include "actors/shadebeam.h"

#include <algorithm>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace actors::shadebeam {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;

constexpr uint16_t kGraphic = gfx::gfxShadeBeam;
constexpr uint8_t kLayer = 60;
constexpr int kTiles = 16;
constexpr uint32_t kSemiTransparent = 0x400;
constexpr uint32_t kSize32 = 0x8000;
constexpr uint32_t kAffine = 0x100, kAffineModeMask = 0x300;
constexpr uint32_t kPriority2 = 0x1000;
// A beam that starts at its default width of 16 is full after 15 updates; closing from 256 takes
// 16.
constexpr int32_t kStep = 16;       // width a frame while opening or closing
constexpr int64_t kOpenFrames = 65;
constexpr int32_t kPiece = 32;
// A piece at row -30 still covers screen rows 0 and 1.
constexpr int32_t kLastRow = -30;   // pieces stop once they would start above this row
constexpr uint16_t kBlendControl = 0x3F40;  // alpha: the beams over every layer and the backdrop
constexpr uint16_t kBlendAlpha = 0x0A06;    // 6/16 of the beam, 10/16 of what is behind

struct ShadeBeam {
    static constexpr const ActorImpl* kind = &ShadeBeamImpl;

    uint8_t state = sbHeld;
    int64_t timer = kOpenFrames;
    int32_t width = 16;
    int64_t bottomY = 0;
};

ShadeBeam& beam(Actor* a) { return systems::actors::dataOf<ShadeBeam>(a); }

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }

// The horizontal scale's matrix entry: 256 / width in 8.8, rounded up.
int16_t squeeze(int32_t width) { return static_cast<int16_t>((65536 + width - 1) / width); }

const char* getName() { return "ShadeBeam"; }

void create(Actor* a, uint32_t) {
    systems::actors::startData<ShadeBeam>(a);
    a->layer = kLayer;
    a->flags = systems::actors::afNeverDespawn;
    setShadeBeamBlending();
}

void destroy(Actor*) {}
void suspend(Actor*) {}
void resume(Actor*) { setShadeBeamBlending(); }

void update(Actor* a) {
    ShadeBeam& b = beam(a);
    switch (b.state) {
    case sbOpening:
        b.width = std::min(b.width + kStep, kFullWidth);
        if (b.width == kFullWidth) b.state = sbOpen;
        break;
    case sbOpen:
        if (--b.timer <= 0) b.state = sbClosing;
        break;
    case sbClosing:
        b.width = std::max(b.width - kStep, 0);
        // The beam's data may go with the actor, so nothing reads it after this call.
        if (b.width == 0) systems::actors::destroyActor(a);
        break;
    default:
        break;
    }
}

void draw(Actor* a) {
    const ShadeBeam& b = beam(a);
    // The template keeps its old tile number after a close, so the flag is what stops a beam from
    // drawing tiles that may by then hold something else.
    if (state.shadeBeamsOpened) drawColumn(state.shadeBeamObj, a->body.x, b.bottomY, b.width);
}

}  // namespace

constexpr ActorImpl ShadeBeamImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

void openShadeBeams() { openShadeBeams(state.shadeBeamsOpened, state.shadeBeamObj); }
void closeShadeBeams() { closeShadeBeams(state.shadeBeamsOpened, state.shadeBeamObj); }

void openShadeBeams(bool& opened, prop::SpriteWords& tmpl) {
    // This is a flag and not a count: after two opens, the first close frees the picture for every
    // beam using it. The flag and the template have to stay paired, because close finds the tiles
    // through the template.
    if (opened) return;
    opened = true;
    const int tile = tiles::allocObjTiles(kTiles, 4);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[graphic().paletteId], gfx::paletteColours(graphic()),
                                        gfx::colourCountOf(graphic()));
    tmpl = {kSemiTransparent, kSize32, static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16 | kPriority2};
    korri::utils::memcpy32(tiles::objTileMem(tile), gfx::frameWords(graphic(), 0), graphic().frameSize);
}

void closeShadeBeams(bool& opened, const prop::SpriteWords& tmpl) {
    if (!opened) return;
    opened = false;
    tiles::freeObjTiles(prop::tileOf(tmpl));
    gfx::releaseObjPal(&gfx::palUsages[graphic().paletteId]);
}

void setShadeBeamBlending() {
    korri::reg16(hw::reg::BLDCNT) = kBlendControl;
    korri::reg16(hw::reg::BLDALPHA) = kBlendAlpha;
}

void setBottomY(Actor* a, int64_t y) { beam(a).bottomY = y; }
void setWidth(Actor* a, int32_t width) { beam(a).width = std::clamp(width, 0, kFullWidth); }
// Neither width nor timer is reset. A beam put back into the open state after its timer ran out
// starts closing on its next update.
void setState(Actor* a, uint8_t s) { beam(a).state = s; }

void drawColumn(const prop::SpriteWords& tmpl, int32_t centreX, int64_t footY, int32_t width) {
    // A foot below the screen is pulled up to row 180, so no pieces are spent out of sight. With
    // the foot at 300 and the camera at 200, the pieces start at rows 68, 36, 4 and -28.
    drawColumnFrom(tmpl, centreX, std::min<int64_t>(footY - drune::systems::camera::cameraOffset.y, 180) - kPiece, width);
}

void drawColumnFrom(const prop::SpriteWords& tmpl, int32_t centreX, int64_t firstY, int32_t width) {
    // A beam of no width shows nothing (and has no scale to draw it at).
    if (width <= 0 || drune::objs::objAffCount >= drune::objs::kFreeAffines) return;
    const int64_t m = drune::objs::objAffAlloc();
    OBJ_AFFINE& aff = korri::kit::affineMem()[m];
    // The matrix maps screen to picture, so a narrower beam needs a larger step: width 256 gives
    // 256, or 1.0, and width 128 gives 512, which skips every other column and shows 16 px. The
    // height stays at 1.0.
    aff.pa = squeeze(width);
    aff.pb = aff.pc = 0;
    aff.pd = 256;
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    // The hardware scales a sprite about its centre, so the left edge is always half a piece from
    // the beam's centre, whatever the width.
    const int32_t x = (centreX >> 8) - cam.x - kPiece / 2;
    // The matrix number goes into a copy, since the template is shared by beams of different
    // widths.
    prop::SpriteWords w = tmpl;
    w.attr0 = (w.attr0 & ~kAffineModeMask) | kAffine;
    w.attr1 = (w.attr1 & ~ATTR1_MATRIX_MASK) | static_cast<uint32_t>(m) << ATTR1_MATRIX_SHIFT;
    for (int64_t y = firstY; y >= kLastRow; y -= kPiece)
        prop::putSprite(w, x, static_cast<int32_t>(y));
}

View view(Actor* a) {
    const ShadeBeam& b = beam(a);
    return {b.state, b.timer, b.width, b.bottomY};
}

void moduleInit() { state = {}; }
WENDLE_MODULE(570, actors_shadebeam, moduleInit)
WENDLE_MODULE_STATE(actors_shadebeam, state)

}  // namespace actors::shadebeam
