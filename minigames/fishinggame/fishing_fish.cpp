#include "minigames/fishinggame/fishing_fish.h"

#include <algorithm>
#include <bit>

#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "savedata.h"

namespace minigames::fishinggame::fishing_fish {

constinit FishPalettes palettes;

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace pm = korri::kit::pal_manager;
namespace anims = drune::anims;

// The fish palettes' ids; each takes the colours its fish were drawn in
// (the first fish graphic of that palette).
constexpr uint16_t kPaletteIds[3] = {64, 65, 66};
constexpr uint16_t kColourSources[3] = {262, 270, 272};
constexpr int kColourCounts[3] = {15, 16, 16};

const gfx::GfxData& graphicOf(const Fish& f) { return gfx::staticGfxData[fishKindGraphics[f.kind]]; }
int tilesOf(const Fish& f) { return graphicOf(f).frameSize / 8; }
bool caught(FishKind kind) { return savedata::sav.fishKindsCaught >> kind & 1; }

void wearBank(Fish* fish, int bank) { prop::setBank(fish->sprite, std::max(bank, 0)); }

}  // namespace

int createGreyScalePalette(int colourBank) {
    // Without a free bank the allocator would share bank 0 with its owner.
    if (std::find(pm::objPals, pm::objPals + pm::kObjPalCount, 0) == pm::objPals + pm::kObjPalCount) return -1;
    const int bank = pm::allocObjPal();
    uint16_t* to = pm::colorBuf + pm::kObjPalBase + bank * 16;
    const uint16_t* from = pm::colorBuf + pm::kObjPalBase + colourBank * 16;
    to[0] = from[0];
    for (int i = 1; i < 16; ++i) {
        const int r = from[i] & 31, g = from[i] >> 5 & 31, b = from[i] >> 10 & 31, sum = r + g + b;
        const int r2 = (sum >> 3) + (r >> 3) + 2;
        const int g2 = std::min(sum / 10 + (g >> 3) + 25, 31);
        const int b2 = sum / 9 + (b >> 3) + 14;
        to[i] = static_cast<uint16_t>(r2 | g2 << 5 | b2 << 10);
    }
    return bank;
}

void setupFishModule() {
    for (int i = 0; i < 3; ++i) {
        const gfx::GfxData& g = gfx::staticGfxData[kColourSources[i]];
        palettes.colour[i] = static_cast<int16_t>(gfx::acquireObjPal(
            &gfx::palUsages[kPaletteIds[i]], gfx::paletteColours(g), std::min(kColourCounts[i], gfx::colourCountOf(g))));
        palettes.grey[i] = static_cast<int16_t>(createGreyScalePalette(palettes.colour[i]));
    }
}

void destroyFishModule() {
    for (int i = 0; i < 3; ++i) {
        if (palettes.colour[i] >= 0) gfx::releaseObjPal(&gfx::palUsages[kPaletteIds[i]]);
        if (palettes.grey[i] >= 0) pm::freeObjPal(palettes.grey[i]);
    }
    palettes = {};
}

void setToColourPalette(Fish* fish) { wearBank(fish, palettes.colour[fishKindPaletteIndex[fish->kind]]); }

void setPaletteBasedOnCaught(Fish* fish) {
    const int i = fishKindPaletteIndex[fish->kind];
    // A tint without a bank of its own: the fish shows its colours.
    wearBank(fish, caught(fish->kind) || palettes.grey[i] < 0 ? palettes.colour[i] : palettes.grey[i]);
}

void initFish(FishKind kind, Fish* fish) {
    *fish = {};
    fish->kind = kind;
    fish->sprite = prop::spriteWords(fishKindGraphics[kind], 2);
    setState(fish, fsSwim);
    setPaletteBasedOnCaught(fish);
    const SpawnLimits& band = fishKindSpawnLimits[kind];
    const int32_t x = randomPointInHorizontalBounds();
    const int32_t y = band.minY + korri::utils::randomBelow(band.maxY - band.minY + 1);
    fish->pos = {x * 256, y * 256};
    fish->target = {randomPointInHorizontalBounds() * 256, y * 256};
}

void setState(Fish* fish, uint8_t state) {
    if (state == fsSwim) prop::startAnim(fish->anim, gfx::animFishSwim);
    fish->state = state;
}

void update(Fish* fish, int64_t) { anims::update(fish->anim); }

void draw(Fish* fish) {
    if (fish->state == fsEaten) return;
    const gfx::GfxData& g = graphicOf(*fish);
    const drune::types::Vec2i off = fishKindSpriteOffsets[fish->kind];
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t left = (fish->pos.x >> 8) - cam.x - off.x, top = (fish->pos.y >> 8) - cam.y - off.y;
    const bool visible = left + g.width >= 0 && top + g.height >= 0 && left < 320 && top < 180;
    const uint16_t graphic = fishKindGraphics[fish->kind];
    const uint16_t frame = prop::graphicFrame(fish->anim);
    if (fish->hasTiles) {
        if (anims::frameStarts(fish->anim)) prop::copyFrame(fish->sprite, graphic, frame);
        if (visible)
            prop::putSprite(fish->sprite, left, top);
        else
            destroy(fish);
    } else if (visible) {
        const int n = tilesOf(*fish);
        prop::setTile(fish->sprite, korri::kit::obj_tile_manager::allocObjTiles(n, std::countr_zero(std::bit_ceil(static_cast<unsigned>(n)))));
        fish->hasTiles = 1;
        prop::copyFrame(fish->sprite, graphic, frame);
        prop::putSprite(fish->sprite, left, top);
    }
}

void destroy(Fish* fish) {
    if (!fish->hasTiles) return;
    korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(fish->sprite));
    fish->hasTiles = 0;
}

namespace {
void moduleInit() { palettes = {}; }
}  // namespace
WENDLE_MODULE(541, minigames_fishinggame_fishing_fish, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_fish, palettes)

}  // namespace minigames::fishinggame::fishing_fish
