/*
 * Flashes a picture of a bolt on BG1. setUp loads its tiles, map and colours, both at opening and
 * on resume; update advances a six-frame cycle, and draw turns the current frame into scroll,
 * blend and layer settings. setUp leaves frame and positionIndex alone, so a resumed effect
 * carries on from where it was. getLightningAlpha reads the same frame counter, which lets other
 * code flash in step.
 */
#include "systems/lightningeffect.h"

#include <algorithm>
#include <cstring>

#include "abi/velmo_abi.h"
#include "drune/lib/rluncompvram.h"
#include "drune/scenes.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/block.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"

namespace systems::lightningeffect {

constinit State state = {};

namespace {

namespace reg = hw::reg;
namespace bgs = korri::backgrounds;

constexpr uint16_t kBg1On = 1u << 9;
constexpr uint16_t kBg1Control = 0x1A05;  // size 0, priority 1, character block 1, screen block 26
constexpr int kCharBlock = 1;
constexpr int kCharBlockBytes = 0x8000;  // a character block of the block's video memory
constexpr int kScreenBlock = 26;
constexpr int kFirstColour = 144;  // background bank 9
constexpr int kCycle = 6;

// These strengths mirror the BG1 weights draw writes to BLDALPHA, so a change to the flash has to
// be made in both places.
uint32_t alphaOf(uint64_t f) { return f < 2 ? 16 : f == 2 ? 8 : 0; }

void setUp(LightningSys* s) {
    s->order = 190;
    s->flags &= static_cast<uint8_t>(~drune::systems::sfPausable);
    korri::reg16(reg::BG1CNT) = kBg1Control;
    const bgs::BgData& bg = bgs::staticBgData[bgs::bgLightning];
    uint8_t* tiles = korriGetTileMem() + kCharBlock * kCharBlockBytes + bg.firstTile * 32;
    // The map pointer counts 16-bit entries, so 0x400 of them make one 2 KB screen block.
    uint16_t* map = korriGetSeMem() + kScreenBlock * 0x400;
    // Uncompressed sizes differ in unit: tileLength counts 4-byte words, while the map takes 2
    // bytes per entry.
    if (bg.tileCompression)
        drune::lib::rluncompvram::rlUncompVram(korriBgImgData[bgs::bgLightning], tiles);
    else
        std::memcpy(tiles, korriBgImgData[bgs::bgLightning], 4u * bg.tileLength);
    if (bg.mapCompression)
        drune::lib::rluncompvram::rlUncompVram(korriBgMapData[bgs::bgLightning], map);
    else
        std::memcpy(map, korriBgMapData[bgs::bgLightning], 2u * bg.width * bg.height);
    // Capped at 16 colours, so a longer palette cannot run past entry 159 into the next bank.
    std::memcpy(korri::kit::pal_manager::colorBuf + kFirstColour, korriBgPalData[bgs::bgLightning],
                2u * std::min<int>(bg.paletteLength, 16));
    s->y = -100;
    s->x = static_cast<int32_t>(xOffsets[s->positionIndex]);
}

void update(drune::systems::System* sys) {
    auto* s = static_cast<LightningSys*>(sys);
    s->jitterX = korri::utils::randomBelow(3) - 1;
    s->jitterY = korri::utils::randomBelow(3) - 1;
    // The jump to the next position comes as frame 5 wraps to 0, after three dark frames, so a lit
    // bolt is not seen sliding across.
    if (++s->frame == kCycle) {
        s->frame = 0;
        s->positionIndex = (s->positionIndex + 1) % 3;
        s->x = static_cast<int32_t>(xOffsets[s->positionIndex]);
    }
}

void draw(drune::systems::System* sys) {
    const auto* s = static_cast<LightningSys*>(sys);
    // Scroll registers move the view rather than the picture, hence the negation: x = -140 with
    // jitter 1 scrolls by 139, showing the bolt 139 pixels further left.
    korri::reg16(reg::BG1HOFS) = static_cast<uint16_t>(-(s->x + s->jitterX));
    korri::reg16(reg::BG1VOFS) = static_cast<uint16_t>(-(s->y + s->jitterY));
    // Alpha blending with BG1 as the upper layer and the other backgrounds, the sprites and the
    // backdrop beneath it.
    korri::reg16(reg::BLDCNT) = 0x3D42;
    const uint64_t f = s->frame % kCycle;
    if (f >= 3) {
        drune::scenes::display &= static_cast<uint16_t>(~kBg1On);
        return;
    }
    // The low byte weighs the bolt and the high byte what lies behind it, in sixteenths: full on
    // frames 0 and 1, half on frame 2. The scene behind keeps its full 16, so the bolt only adds
    // light.
    korri::reg16(reg::BLDALPHA) = f < 2 ? 0x1010 : 0x1008;
    drune::scenes::display |= kBg1On;
}

void closeSys(drune::systems::System* sys) {
    sys->procs = nullptr;
    state.lightningEffectSys = nullptr;
}

void resume(drune::systems::System* sys) { setUp(static_cast<LightningSys*>(sys)); }

const char* getName() { return "lightningEffectSys"; }

constexpr drune::systems::SystemProcs lightningEffectSys_Procs = {
    .draw = draw,
    .update = update,
    .close = closeSys,
    .resume = resume,
    .getName = getName,
};

}  // namespace

uint32_t getLightningAlpha(bool next) {
    const LightningSys* s = state.lightningEffectSys;
    if (!s) return 0;
    // On frame 2 this gives 8, or 0 with next; on frame 5, next wraps to frame 0 and gives 16.
    return alphaOf((s->frame + (next ? 1 : 0)) % kCycle);
}

void close() {
    if (state.lightningEffectSys) closeSys(state.lightningEffectSys);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(544, systems_lightningeffect, moduleInit)
WENDLE_MODULE_STATE(systems_lightningeffect, state)

}  // namespace systems::lightningeffect

void openLightningEffectSys() {
    namespace l = systems::lightningeffect;
    auto* s = drune::systems::newSystem<l::LightningSys>(&l::lightningEffectSys_Procs);
    l::setUp(s);
    l::state.lightningEffectSys = s;
    drune::systems::addSystem(s);
}
