/*
 * Puts a visual's pictures and settings on the display: layer registers, video memory, the colour
 * buffer and the shared visual state. A Look goes through applyLook, which writes each layer's
 * control value and then calls the loaders, and these read that register back to find their target
 * blocks. Per-line scrolling takes two steps: fill currentTable, then call requestTable, which can
 * switch to the other table. Closing a visual goes through releaseHooks, so a hook installed by
 * applyLook is taken out again.
 */
#include "systems/visuals/framework.h"

#include <cstring>

#include "drune/lib/rluncompvram.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/graphics/gfxdata.h"
#include "korri/kit/pal_manager.h"
#include "korri/video.h"

namespace systems::visuals {

namespace {

namespace engine = drune::systems;
namespace shared = drune::systems::visuals;
using korri::backgrounds::BgData;
using korri::backgrounds::staticBgData;

constexpr uint32_t kCharBlockBytes = 0x8000;
constexpr uint32_t kScreenBlockBytes = 0x800;
constexpr uint32_t kTileBytes = 32;
constexpr uint16_t kHblankRepeatControl = 0xA240;  // enabled, at horizontal blank, repeat, source up, target fixed
constexpr uint16_t kOneEntry = 1;

// The length counts 32-bit words and serves the plain copy only. A run-length block is unpacked
// without it, so the target must have room for all that the block expands to.
void copyBlock(const void* source, uint8_t* target, uint32_t words, uint8_t compression) {
    if (compression == 1)
        drune::lib::rluncompvram::rlUncompVram(source, target);
    else
        std::memcpy(target, source, 4u * words);
}

}  // namespace

Vec2i cameraPosition() {
    namespace cam = drune::systems::camera;
    return {cam::cameraOffset.x + cam::cameraAccumulatedWrap.x, cam::cameraOffset.y + cam::cameraAccumulatedWrap.y};
}

void loadBackground(int bg, uint16_t picture) { loadBackgroundAt(bg, picture, -1); }

void loadBackgroundAt(int bg, uint16_t picture, int32_t firstTile) {
    loadTiles(bg, picture, firstTile);
    loadMap(bg, picture);
    loadColours(picture);
}

namespace {
// Picture 0 means none, and numbers past the end of the table are refused too; the loaders then
// change nothing.
bool known(uint16_t picture) { return picture != 0 && picture < korri::backgrounds::staticBgCount; }
}  // namespace

void loadTiles(int bg, uint16_t picture, int32_t firstTile) {
    if (!known(picture)) return;
    const BgData& data = staticBgData[picture];
    const uint16_t control = korri::reg16(bgCnt(bg));
    // Kinds 1 and 2 count tiles in steps of 64 bytes instead of 32, so first tile 10 lies 640
    // bytes into the block.
    const uint32_t tileScale = (data.kind == 1 || data.kind == 2) ? 2 : 1;
    const uint32_t first = firstTile < 0 ? data.firstTile : static_cast<uint32_t>(firstTile);
    // Bits 2 and 3 of the control value pick the character block: 0x5A07 gives block 1, 0x8000
    // bytes in.
    uint8_t* tiles = korriGetTileMem() + ((control >> 2) & 3) * kCharBlockBytes + first * kTileBytes * tileScale;
    copyBlock(korriBgImgData[picture], tiles, data.tileLength, data.tileCompression);
}

void loadMap(int bg, uint16_t picture) {
    if (!known(picture)) return;
    const BgData& data = staticBgData[picture];
    const uint16_t control = korri::reg16(bgCnt(bg));
    // Bits 8 to 12 pick the screen block: 0x5A07 gives 26, so the map starts 0xD000 bytes in.
    uint8_t* map = reinterpret_cast<uint8_t*>(korriGetSeMem()) + ((control >> 8) & 31) * kScreenBlockBytes;
    copyBlock(korriBgMapData[picture], map, data.mapLength, data.mapCompression);
}

void loadColours(uint16_t picture) {
    if (!known(picture)) return;
    const BgData& data = staticBgData[picture];
    std::memcpy(korri::kit::pal_manager::colorBuf + 16 * data.paletteBank, korriBgPalData[picture],
                2u * data.paletteLength);
}

void setBackdrop(uint16_t picture) {
    if (known(picture)) korri::kit::pal_manager::colorBuf[0] = korriBgPalData[picture][0];
}

uint32_t visualCondition() { return shared::state.visualCond ? shared::state.visualCond() : 0; }

void applyLook(const Look& look) {
    uint16_t backdropPicture = 0;
    for (int i = 0; i < look.layerCount; ++i) {
        const Layer& layer = look.layers[i];
        // Must come before the load: with the old value still in the register, the picture would
        // land in the blocks of the previous setup.
        korri::reg16(bgCnt(layer.bg)) = layer.control;
        loadBackground(layer.bg, layer.picture);
        if (!backdropPicture) backdropPicture = layer.picture;
    }
    if (look.options & kReplaceDisplay)
        drune::scenes::display = look.shown;
    else
        drune::scenes::display |= look.shown;
    if (backdropPicture && !(look.options & kNoBackdrop))
        korri::kit::pal_manager::colorBuf[0] = korriBgPalData[backdropPicture][0];
    // A look without a request leaves the installed hook in place.
    if (look.request) shared::state.vblank = look.request;
}

void opened(System* sys, const Look& look) {
    sys->order = 190;
    sys->flags &= static_cast<uint8_t>(~engine::sfPausable);
    applyLook(look);
}

// The open step runs before addSystem, so the record joins the list with the order that step has
// set.
System* openVisual(const SystemProcs* procs, void (*openStep)(System*)) {
    System* sys = engine::newSystem<System>(procs);
    openStep(sys);
    engine::addSystem(sys);
    return sys;
}

void releaseHooks(void (*request)(), bool blends) {
    // Another visual may have installed its own hook since, and that one must stay.
    if (request && shared::state.vblank == request) shared::state.vblank = nullptr;
    if (blends) korri::reg16(hw::reg::BLDCNT) = 0;
}

void closeVisual(System* sys, System*& pointer, void (*request)(), bool blends) {
    releaseHooks(request, blends);
    sys->procs = nullptr;
    pointer = nullptr;
}

uint16_t* currentTable() { return shared::state.hofsTables[shared::state.hofsTableIndex & 1]; }

// Both ends are cut to the table, so a band may lie partly or wholly outside it.
void fillBand(uint16_t* table, int a, int b, int32_t value) {
    const auto v = static_cast<uint16_t>(value);
    for (int i = a < 0 ? 0 : a; i < b && i < kTableLines; ++i) table[i] = v;
}

// The difference is cut to 16 bits before the clamp. With c = 100, r = 40 gives 60 and r = 130
// gives 0.
int bandEdge(int32_t c, int32_t r) {
    const auto edge = static_cast<int16_t>(c - r);
    return static_cast<int>(clampTo(edge, 0, kTableLines - 1));
}

void requestTable(uint32_t hofsRegister, uint32_t vofsRegister, int32_t vofs, bool toggle) {
    hw::SharedHardwareBlock* mem = korriMem();
    const uint16_t* table = currentTable();
    mem->reg16(hofsRegister) = table[0];
    mem->reg16(vofsRegister) = static_cast<uint16_t>(vofs);
    hw::DmaChannel& channel = mem->dma(3);
    channel.source = reinterpret_cast<uint64_t>(table);
    channel.destination = reinterpret_cast<uint64_t>(&mem->reg16(hofsRegister));
    channel.count = kOneEntry;
    channel.control = kHblankRepeatControl;
    if (mem->services.startDma) mem->services.startDma(&channel);
    // The switch comes last, so the next fill does not touch the table this transfer reads from.
    if (toggle) shared::state.hofsTableIndex ^= 1;
}

uint16_t scriptedBlend() {
    // Widening to 64 bits keeps the product from overflowing. An amount of 128 gives 8, and the
    // result is then 0x1008.
    const int64_t eva = clampTo((int64_t{shared::state.additiveAlpha} * 16) >> 8, 0, 16);
    return static_cast<uint16_t>(eva | 16 << 8);
}

const uint16_t* spriteColours(uint16_t gfx) {
    // The offset is in bytes and a colour takes two, hence the halving.
    return korriGfxPalData + korri::graphics::staticGfxData[gfx].paletteOffset / 2;
}

void blendBank(int bank, uint16_t gfxA, uint16_t gfxB, int32_t alpha) {
    korri::video::clrBlend(spriteColours(gfxA), spriteColours(gfxB), korri::kit::pal_manager::colorBuf + 16 * bank, 16,
                           static_cast<uint32_t>(alpha));
}

}  // namespace systems::visuals
