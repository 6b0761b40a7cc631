/*
 * Keeps a small pool of splashes packed at the front of an array, each playing its animation once
 * and then giving its graphics back. Setup must come before any splash can appear, since the other
 * calls do nothing without a pool. Update removes finished splashes, and draw only copies frames
 * and places sprites.
 */
#include "minigames/fishinggame/fishing_fx.h"

#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "minigames/general/anim_sprite.h"

namespace minigames::fishinggame::fishing_fx {

constinit FxState state;

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace anims = drune::anims;

constexpr uint16_t kSmallGraphic = 279, kBigGraphic = 280;

using general::anim_sprite::entry;
constexpr uint32_t kBigFrames[] = {entry(0, 3), entry(1, 3), entry(2, 3), entry(3, 3), entry(4, 3),
                                   entry(5, 3), entry(6, 3), entry(7, 3), entry(8, 3), entry(9, 3)};
constexpr uint32_t kSmallFrames[] = {entry(0, 3), entry(1, 2), entry(2, 2), entry(3, 2),
                                     entry(4, 2), entry(5, 2), entry(6, 3)};
constexpr anims::AnimData kBigAnim = {kBigFrames, 10, false};
constexpr anims::AnimData kSmallAnim = {kSmallFrames, 7, false};

struct Kind {
    uint16_t graphic;
    int tiles;
    int alignShift;
    int32_t dx, dy;  // from the given point to the top-left, pixels
    const anims::AnimData* anim;
};
// The 32 tiles go with an align shift of 5 (2 to the 5th) and the small splash's 8 tiles with 3.
constexpr Kind kBig = {kBigGraphic, 32, 5, -29, -26, &kBigAnim};
constexpr Kind kSmall = {kSmallGraphic, 8, 3, -16, -16, &kSmallAnim};

gfx::PalUsage* usage(uint16_t graphic) { return &gfx::palUsages[gfx::staticGfxData[graphic].paletteId]; }

void create(const Kind& kind, Vec2f point, int priority) {
    if (!splashes || splashes->count >= kMaxSplashes) return;
    FishingSplash& s = splashes->splashes[splashes->count++];
    s = {};
    s.graphic = kind.graphic;
    s.pos = {point.x + kind.dx * 256, point.y + kind.dy * 256};
    s.sprite = prop::spriteWords(kind.graphic, priority);
    const gfx::GfxData& g = gfx::staticGfxData[kind.graphic];
    prop::setTile(s.sprite, korri::kit::obj_tile_manager::allocObjTiles(kind.tiles, kind.alignShift));
    prop::setBank(s.sprite, gfx::acquireObjPal(usage(kind.graphic), gfx::paletteColours(g), gfx::colourCountOf(g)));
    anims::restart(s.anim, kind.anim);
    // The first picture is loaded at creation, so the new tiles don't depend on draw to fill them.
    prop::copyFrame(s.sprite, s.graphic, prop::graphicFrame(s.anim));
}

void release(FishingSplash& s) {
    korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(s.sprite));
    gfx::releaseObjPal(usage(s.graphic));
}

}  // namespace

void setupFishingFXModule() {
    // Replacing the pool pointer alone would free the records but not the tiles and palettes they
    // hold.
    destroyFishingFXModule();
    splashes = std::make_unique<SplashPool>();
}

void destroyFishingFXModule() {
    if (!splashes) return;
    for (int64_t i = 0; i < splashes->count; ++i) release(splashes->splashes[i]);
    splashes.reset();
}

void createBigSplash(Vec2f point, int priority) { create(kBig, point, priority); }
void createSmallSplash(Vec2f point, int priority) { create(kSmall, point, priority); }

void updateFishingFXModule() {
    if (!splashes) return;
    // Removal moves the last splash into the gap and leaves i alone. With three splashes and the
    // first ended, slot 2 moves to slot 0 and is updated there, so none is skipped or advanced
    // twice.
    for (int64_t i = 0; i < splashes->count;) {
        FishingSplash& s = splashes->splashes[i];
        anims::update(s.anim);
        if (!anims::ended(s.anim)) {
            ++i;
            continue;
        }
        // Must come before the slot is overwritten, because the tile number and graphic are read
        // from it.
        release(s);
        s = splashes->splashes[--splashes->count];  // processed in this same pass
        // Clears the vacated slot, which also matters to comparison: SplashPool's equality covers
        // all the slots, not just the live ones.
        splashes->splashes[splashes->count] = {};
    }
}

void drawFishingFXModule() {
    if (!splashes) return;
    const auto& cam = drune::systems::camera::cameraOffset;
    for (int64_t i = 0; i < splashes->count; ++i) {
        FishingSplash& s = splashes->splashes[i];
        if (anims::frameStarts(s.anim)) prop::copyFrame(s.sprite, s.graphic, prop::graphicFrame(s.anim));
        const gfx::GfxData& g = gfx::staticGfxData[s.graphic];
        const int32_t left = (s.pos.x >> 8) - cam.x, top = (s.pos.y >> 8) - cam.y;
        // Splashes outside the 320 x 180 view keep their tiles and go on playing; they just aren't
        // placed.
        if (left + g.width >= 0 && top + g.height >= 0 && left < 320 && top < 180) prop::putSprite(s.sprite, left, top);
    }
}

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(542, minigames_fishinggame_fishing_fx, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_fx, state)

}  // namespace minigames::fishinggame::fishing_fx
