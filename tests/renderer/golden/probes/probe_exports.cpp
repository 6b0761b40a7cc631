// The five exports of a probe module.
#include <initializer_list>

#include "tests/renderer/golden/probes/probe.h"

// Plays a table of scenes for the runner, one per update, through a shared block that korriAppInit
// must store first. korriAppUpdate advances the frame; the next vertical-blank interrupt then
// wipes the display and lets the current scene draw itself afresh, so nothing carries over from
// the scene before. Line-match and horizontal-blank interrupts go to the same scene if it has
// handlers for them.
#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace probe {
namespace {
hw::SharedHardwareBlock* gBlock = nullptr;
int gFrame = -1;  // frame being drawn
int gRightHeld = 0;

// Past the end of the table the last scene repeats: with 13 scenes, frames 12, 13 and later all
// use entry 12. gFrame must not be negative here, which korriAppHandleIrq checks first.
const Scene& current() { return kScenes[gFrame < kSceneCount ? gFrame : kSceneCount - 1]; }

// Everything but the runner's words: registers up to the DMA records, palette,
// video memory and sprite attributes; identity matrices for BG2 and BG3.
void clearDisplay() {
    hw::SharedHardwareBlock& b = *gBlock;
    std::memset(b.ioRegisters, 0, 0x60);
    std::memset(b.ioRegisters + hw::reg::DMA0, 0, 4 * sizeof(hw::DmaChannel));
    b.reg16(hw::reg::DISPSTAT) = 0;
    std::memset(b.bgPalMem, 0, sizeof b.bgPalMem + sizeof b.objPalMem);
    std::memset(b.vram, 0, sizeof b.vram);
    std::memset(b.oam, 0, sizeof b.oam);
    for (uint32_t off : {hw::reg::BG2PA, hw::reg::BG2PD, hw::reg::BG3PA, hw::reg::BG3PD}) b.reg16(off) = 0x100;
}
}  // namespace

hw::SharedHardwareBlock& block() { return *gBlock; }
int rightHeldFrames() { return gRightHeld; }

}  // namespace probe

PROBE_EXPORT void korriCoreMain() {}

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::gBlock = block;
    block->videoSettings.title = "Renderer probe";
    block->videoSettings.pixelScale = 2;
    block->videoSettings.fullscreen = 0;
    korriCoreMain();
}

PROBE_EXPORT void korriAppUpdate() {
    ++probe::gFrame;
    // Key bits read 0 while pressed, so a clear bit counts as held.
    if (!(probe::gBlock->reg16(hw::reg::KEYINPUT) & hw::keyRight)) ++probe::gRightHeld;
}

PROBE_EXPORT void korriAppHandleIrq(int32_t index) {
    if (probe::gFrame < 0) return;
    const probe::Scene& scene = probe::current();
    if (index == hw::irqVBlank) {
        probe::clearDisplay();
        scene.vblank();
    } else if (index == hw::irqVCount && scene.lineMatch) {
        scene.lineMatch();
    } else if (index == hw::irqHBlank && scene.hblank) {
        scene.hblank(probe::gBlock->reg16(hw::reg::VCOUNT));
    }
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
