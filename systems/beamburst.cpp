#include "systems/beamburst.h"

#include <algorithm>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/div_lut.h"
#include "korri/kit/pal_manager.h"
#include "korri/kit/sin_lut.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "wendle/main.h"
#include "wendle/savedata.h"

namespace systems::beamburst {

constinit State state = {};

namespace {

namespace reg = hw::reg;

constexpr int32_t kScreenWidth = 320;
constexpr uint16_t kBg0On = 1u << 8;
constexpr uint16_t kWin0On = 1u << 13;
constexpr uint16_t kWin1On = 1u << 14;
constexpr int kColourIndex = 209;      // background bank 13, colour 1
constexpr int kTile = 304;             // in character block 2
constexpr int kCharBlockBytes = 0x8000;  // a character block of the block's video memory
constexpr int kScreenBlock = 4;
constexpr uint16_t kEntry = 0xD130;    // tile 304, palette bank 13
constexpr uint16_t kBg0Control = 0x040A;  // size 0, priority 2, character block 2, screen block 4
constexpr int64_t kBaseOfs[kBeams] = {20, 180, 50, 200};
constexpr int64_t kSwaySpeed[kBeams] = {367, 525, 420, 630};

void setWindowRows(uint32_t win0, uint32_t win1) {
    korri::reg16(reg::WIN0L) = static_cast<uint16_t>(win0);
    korri::reg16(reg::WIN0R) = static_cast<uint16_t>(win0 >> 16);
    korri::reg16(reg::WIN1L) = static_cast<uint16_t>(win1);
    korri::reg16(reg::WIN1R) = static_cast<uint16_t>(win1 >> 16);
}

void vblank() {
    const BeamburstSys* s = state.beamburstSys;
    if (!s) return;
    drune::scenes::display |= kWin0On | kWin1On;
    korri::reg16(reg::WININ) = 0x3F3F;
    // Bit 0, BG0, is missing outside the windows while WININ enables every layer inside, so the
    // flat colour shows only within the beams.
    korri::reg16(reg::WINOUT) = 0x3E;
    setWindowRows(s->win0[0], s->win1[0]);
    for (const uint32_t r : {reg::WIN0T, reg::WIN1T}) {
        korri::reg16(r) = 0;
        korri::reg16(r + 2) = kLines - 1;
    }
}

void hblank() {
    const BeamburstSys* s = state.beamburstSys;
    const int n = korri::reg16(reg::VCOUNT) + 1;
    if (s && n < kLines) setWindowRows(s->win0[n], s->win1[n]);
}

void setBlend() {
    // The two weights always add up to 16: alpha 128 gives 8 and 8, and 256 gives 16 and 0, which
    // hides what lies behind BG0.
    const int32_t c = std::clamp((state.beamburstAlpha * 16) >> 8, 0, 16);
    korri::reg16(reg::BLDCNT) = 0x3F41;
    korri::reg16(reg::BLDALPHA) = static_cast<uint16_t>(c | (16 - c) << 8);
}

void installHooks() {
    customVBlank = vblank;
    korri::irq::put(korri::irq::iiHBlank, hblank);
}

void removeHooks() {
    // Another owner's vertical-blank hook is left in place. The window bits have to be cleared
    // here because vblank() sets them again every frame while it is installed.
    if (customVBlank == vblank) customVBlank = nullptr;
    korri::irq::del(korri::irq::iiHBlank);
    drune::scenes::display &= static_cast<uint16_t>(~(kWin0On | kWin1On));
}

// One line of a beam: its centre runs from the edge offset to the origin and
// its half-width shrinks to 0 there; k is the line's share of the way in 16.16.
uint32_t beamRow(int32_t ox, int64_t ofs, int32_t size, int64_t k) {
    const int64_t centre = ox + (((ofs - ox) * k) >> 16);
    const int64_t half = ((size >> 8) * k) >> 16;
    const int64_t left = std::clamp<int64_t>(centre - half, 0, kScreenWidth - 1);
    // The extra pixel keeps a beam of at least one pixel visible where its half-width has shrunk
    // to 0; below that both edges are equal. With ox 160, ofs 20, size 16 << 8 and k 0x8000, the
    // centre is 90 and the edges are 82 and 99.
    const int64_t right = std::clamp<int64_t>(centre + half + (size >= 256 ? 1 : 0), 0, kScreenWidth - 1);
    return static_cast<uint32_t>(left) | static_cast<uint32_t>(right) << 16;
}

void update(drune::systems::System* sys) {
    auto* s = static_cast<BeamburstSys*>(sys);
    ++s->frame;
    // Moves a sixteenth of the remaining distance each frame. The shift rounds down, so a
    // shrinking beam reaches its target exactly, while a growing one stops up to 15/256 of a pixel
    // short.
    for (int i = 0; i < kBeams; ++i)
        state.beamburstSizes[i] += (state.beamburstTargetSizes[i] - state.beamburstSizes[i]) >> 4;
    swayOffsets(s->frame);
    buildTables(s);
}

void draw(drune::systems::System*) {
    int32_t& a = state.beamburstAlpha;
    a = a < 128 ? std::min(a + 4, 128) : std::min(a + 1, 256);
    setBlend();
}

void closeSys(drune::systems::System* sys) {
    removeHooks();
    sys->procs = nullptr;
    state.beamburstSys = nullptr;
}

void suspend(drune::systems::System*) { removeHooks(); }
void resume(drune::systems::System*) { installHooks(); }

const char* getName() { return "beamburstSys"; }

constexpr drune::systems::SystemProcs beamburstSys_Procs = {
    .draw = draw,
    .update = update,
    .close = closeSys,
    .suspend = suspend,
    .resume = resume,
    .getName = getName,
};

}  // namespace

void swayOffsets(int64_t t) {
    // The index wraps at 512, so a sway repeats after 65536 / speed frames: about 179 for beam 0
    // and 104 for beam 3. The differing speeds keep the beams out of step.
    for (int i = 0; i < kBeams; ++i)
        state.beamburstOfs[i] = kBaseOfs[i] + ((sin_lut[((t * kSwaySpeed[i]) >> 7) & 511] * 5) >> 11);
}

void buildTables(BeamburstSys* s) {
    const int32_t ox = std::clamp(state.beamburstOrigin[0], 0, kScreenWidth - 1);
    const int32_t oy = std::clamp(state.beamburstOrigin[1], 0, kLines - 1);
    const auto& sz = state.beamburstSizes;
    const auto& ofs = state.beamburstOfs;
    for (int y = 0; y < oy; ++y) {
        const int64_t k = static_cast<int64_t>(oy + 1 - y) * div_lut[oy];
        s->win0[y] = beamRow(ox, ofs[0], sz[0], k);
        s->win1[y] = beamRow(ox, ofs[1], sz[1], k);
    }
    for (int i = 0; oy + i < kLines; ++i) {
        const int64_t k = static_cast<int64_t>(i + 1) * div_lut[kLines - oy];
        s->win0[oy + i] = beamRow(ox, ofs[2], sz[2], k);
        s->win1[oy + i] = beamRow(ox, ofs[3], sz[3], k);
    }
}

void close() {
    if (state.beamburstSys) closeSys(state.beamburstSys);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(543, systems_beamburst, moduleInit)
WENDLE_MODULE_STATE(systems_beamburst, state)

}  // namespace systems::beamburst

void openBeamburstSys() {
    namespace b = systems::beamburst;
    auto* s = drune::systems::newSystem<b::BeamburstSys>(&b::beamburstSys_Procs);
    b::state.beamburstOrigin[0] = 160;
    b::state.beamburstOrigin[1] = 90;
    b::state.beamburstAlpha = 0;
    korri::kit::pal_manager::colorBuf[b::kColourIndex] = savedata::opts.flashing ? 0x7FFF : 0x7FFB;
    uint8_t* tile = korriGetTileMem() + 2 * b::kCharBlockBytes + b::kTile * 32;
    // Each byte holds two 4-bit pixels of colour 1; with palette bank 13 that is 13 * 16 + 1 =
    // 209, the entry set above.
    std::fill(tile, tile + 32, uint8_t{0x11});
    korri::utils::memset16(korriGetSeMem() + b::kScreenBlock * 0x400, b::kEntry, 0x400);
    korri::reg16(hw::reg::BG0CNT) = b::kBg0Control;
    drune::scenes::display |= b::kBg0On;
    b::setBlend();
    for (int i = 0; i < b::kBeams; ++i) {
        // The beams grow from nothing towards whatever target sizes the state holds, as the
        // targets are not reset here.
        b::state.beamburstSizes[i] = 0;
        b::state.beamburstOfs[i] = b::kBaseOfs[i];
    }
    b::state.beamburstSys = s;
    b::installHooks();
    drune::systems::addSystem(s);
}
