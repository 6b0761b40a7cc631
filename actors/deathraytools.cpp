/*
 * Builds laser beams out of mirrored sprite pieces and ends them with an animated flare whose
 * tiles and palette are shared through counted slots. The beam calls turn a world origin into
 * screen coordinates and lay 32-pixel pieces from the far end back to the origin; pieces go out
 * through prop::putSprite, flares through the delayed-draw queue. A flare needs its record taken
 * with init before it can show, and given back with destroy. Within a frame update comes before
 * draw, since draw copies the new tiles and lets the next update through.
 */
#include "actors/deathraytools.h"

#include <bit>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/delaydraw.h"

namespace actors::deathraytools {

constinit State state;

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace anims = drune::anims;

constexpr uint32_t kHFlip = 0x1000;
constexpr uint32_t kVFlip = 0x2000;
constexpr uint32_t kPriority1 = 0x800;
constexpr uint32_t kTileMask = 0x7FF;
constexpr int32_t kPiece = 32;       // pixels along the beam per piece
constexpr int32_t kHalfWidth = 8;    // a piece is two mirrored halves of 8
constexpr int32_t kFlareHalf = 32;   // a flare is two mirrored halves of 32
constexpr int32_t kFlareDepth = 16;  // how far a flare reaches back along the beam

const gfx::GfxData& graphicOf(const BeamImpact& r) { return gfx::staticGfxData[r.graphic]; }
int firstTile(const BeamImpact& r) { return static_cast<int>(r.attr2 & kTileMask); }

void copyCurrentFrame(const BeamImpact& r) {
    const gfx::GfxData& g = graphicOf(r);
    korri::utils::memcpy32(tiles::objTileMem(firstTile(r)), gfx::frameWords(g, anims::frameNumber(anims::currentEntry(r.anim))),
                           g.frameSize);
}

// Claims the first slot without users, or returns null when none is free; the null ends up in the
// holder, so the next init tries again.
BeamImpact* newRecord(uint16_t graphic) {
    for (BeamImpact& r : state.slots) {
        if (r.users > 0) continue;
        const gfx::GfxData& g = gfx::staticGfxData[graphic];
        r = {};
        r.graphic = graphic;
        r.users = 1;
        anims::restart(r.anim, &zudoAnimData[gfx::animBeamImpact]);
        const int count = g.frameSize / 8;
        // The shift is the exponent of the count rounded up to a power of two: 8 tiles give 3, 12
        // give 4. From 256 tiles on, 8 is added to it.
        const int shift = std::countr_zero(static_cast<unsigned>(std::bit_ceil(static_cast<unsigned>(count)))) +
                          (count >= 256 ? 8 : 0);
        const int tile = tiles::allocObjTiles(count, shift);
        const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
        r.attr0 = prop::shapeBits(g.sizeCode);
        r.attr1 = prop::sizeBits(g.sizeCode);
        r.attr2 = static_cast<uint32_t>(tile) | static_cast<uint32_t>(bank) << 16 | kPriority1;
        copyCurrentFrame(r);
        return &r;
    }
    korri::logf("Beam flares: all %d records are in use; graphic %d gets none.", kImpactSlots, graphic);
    return nullptr;
}

bool queueHasRoom(int64_t entries) {
    return systems::delaydraw::delayedObjs.count + entries <= systems::delaydraw::kQueueSize;
}

// Lays the pieces of a beam along one axis and draws its flare. `along` is
// the origin's screen coordinate along the beam, `across` the other one.
void drawBeam(const prop::SpriteWords& t, Vec2i origin, int32_t length, bool withImpact, bool vertical) {
    const Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t sx = origin.x - cam.x, sy = origin.y - cam.y;
    const int32_t along = vertical ? sy : sx, across = vertical ? sx : sy;
    const int32_t limit = vertical ? 180 : 320;
    // A piece covers across - 8 to across + 7, so at -7 its last pixel still shows at 0, and at
    // 327 on the 320 side its first shows at 319.
    const bool acrossOnScreen = across >= -(kHalfWidth - 1) && across < (vertical ? 320 : 180) + kHalfWidth;
    const bool backwards = t.attr1 & (vertical ? kVFlip : kHFlip);
    // Rounds up: 70 pixels need 3 pieces, and the surplus 26 pixels run past the origin, not past
    // the far end.
    const int32_t pieces = (length + kPiece - 1) / kPiece;
    auto piece = [&](int32_t p) {
        if (vertical) drawBeamSegmentVertical(t, {across, p});
        else drawBeamSegmentHorizontal(t, {p, across});
    };
    int32_t flare;
    if (backwards) {
        // From the far end back to the origin, while on the screen.
        const int32_t first = along - length + 1;
        // With along 100 and length 70 the beam covers 31 to 100: pieces start at 31, 63 and 95,
        // and the flare starts at 31.
        flare = first;
        if (acrossOnScreen && length >= 1 && first < limit)
            for (int32_t k = 0; k < pieces; ++k) {
                const int32_t p = first + kPiece * k;
                if (p >= limit) break;
                if (p > -kPiece) piece(p);
            }
    } else {
        // From the far end (its last piece flush with it) back to the origin.
        const int32_t last = along + length - kPiece;
        // With along 100 and length 70 the last pixel is 169: pieces start at 138, 106 and 74, and
        // the 16-pixel flare at 154 ends on 169 too.
        flare = along + length - kFlareDepth;
        if (acrossOnScreen && length >= 1 && last > -kPiece)
            for (int32_t k = 0; k < pieces; ++k) {
                const int32_t p = last - kPiece * k;
                if (p <= -kPiece) break;
                if (p < limit) piece(p);
            }
    }
    if (!withImpact) return;
    if (vertical) drawImpactVertical({across, flare}, backwards);
    else drawImpactHorizontal({flare, across}, backwards);
}

void putPiece(const prop::SpriteWords& t, Vec2i pos, uint32_t mirror) {
    prop::SpriteWords w = t;
    // The mirror goes into a copy and on the axis across the beam, so the caller's template and
    // its direction flip stay as they are.
    w.attr1 |= mirror;
    prop::putSprite(w, pos.x, pos.y);
}

}  // namespace

void init(BeamImpact** holder, uint16_t graphic) {
    if (*holder) ++(*holder)->users;
    else *holder = newRecord(graphic);
}

void initDeathRayImpactHorizontal() { init(&state.deathRayImpactHorizontal, gfx::gfxImpactFlareHorizontal); }
void initDeathRayImpactVertical() { init(&state.deathRayImpactVertical, gfx::gfxImpactFlareVertical); }

void destroy(BeamImpact** holder) {
    BeamImpact* r = *holder;
    if (!r) return;
    if (--r->users > 0) return;
    // Palette and tile numbers are read from the record, so both go back before it is cleared,
    // which also frees the slot.
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(*r).paletteId]);
    tiles::freeObjTiles(firstTile(*r));
    *r = {};
    *holder = nullptr;
}

void update(BeamImpact* r) {
    // The flag holds off further calls until a draw clears it: two users do not double the speed,
    // and no new frame starts before the last one's tiles were copied.
    if (!r || r->updated) return;
    anims::update(r->anim);
    r->updated = true;
}

void draw(BeamImpact* r, Vec2i pos, bool hflip, bool vflip) {
    if (!r) return;
    // Done before the clipping test, so a flare off the screen keeps animating. The second half
    // drawn in the same frame finds the flag clear and copies nothing.
    if (r->updated) {
        if (anims::frameStarts(r->anim)) copyCurrentFrame(*r);
        r->updated = false;
    }
    const gfx::GfxData& g = graphicOf(*r);
    if (pos.x + g.width < 0 || pos.y + g.height < 0 || pos.x >= 320 || pos.y >= 180) return;
    if (!queueHasRoom(1)) return;
    OBJ_ATTR* e = systems::delaydraw::getDelayedObj();
    e->attr0 = static_cast<uint32_t>(static_cast<uint16_t>(pos.y)) << 16 | (r->attr0 & 0xFFFF);
    e->attr1 = static_cast<uint32_t>(static_cast<uint16_t>(pos.x)) << 16 | (r->attr1 & 0xFFFF) | (hflip ? kHFlip : 0) |
               (vflip ? kVFlip : 0);
    e->attr2 = r->attr2;
}

void drawImpactHorizontal(Vec2i pos, bool hflip) {
    if (!queueHasRoom(2)) return;
    draw(state.deathRayImpactHorizontal, pos, hflip, true);
    draw(state.deathRayImpactHorizontal, {pos.x, pos.y - kFlareHalf}, hflip, false);
}

void drawImpactVertical(Vec2i pos, bool vflip) {
    if (!queueHasRoom(2)) return;
    draw(state.deathRayImpactVertical, pos, true, vflip);
    draw(state.deathRayImpactVertical, {pos.x - kFlareHalf, pos.y}, false, vflip);
}

void drawBeamSegmentHorizontal(const prop::SpriteWords& t, Vec2i pos) {
    putPiece(t, pos, kVFlip);
    putPiece(t, {pos.x, pos.y - kHalfWidth}, 0);
}

void drawBeamSegmentVertical(const prop::SpriteWords& t, Vec2i pos) {
    putPiece(t, pos, kHFlip);
    putPiece(t, {pos.x - kHalfWidth, pos.y}, 0);
}

void drawBeamHorizontal(const prop::SpriteWords& t, Vec2i origin, int32_t length, bool withImpact) {
    drawBeam(t, origin, length, withImpact, false);
}

void drawBeamVertical(const prop::SpriteWords& t, Vec2i origin, int32_t length, bool withImpact) {
    drawBeam(t, origin, length, withImpact, true);
}

// Clears holders and slots together, so no holder is left pointing at an emptied record.
void moduleInit() { state = {}; }
WENDLE_MODULE(560, actors_deathraytools, moduleInit)
WENDLE_MODULE_STATE(actors_deathraytools, state)

}  // namespace actors::deathraytools
