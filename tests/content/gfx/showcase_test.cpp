// The showcase module, loaded through the runner's loader, draws the generated
// graphics into the shared block: sprite entries point at tiles holding the
// graphics' frames, in palette banks holding their colours.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "velmo/loader.h"

namespace {

// The three words of a sprite entry that the module writes, 12 bytes of the 16 each entry takes
// up.
struct Entry {
    std::uint32_t a0, a1, a2;
};

Entry entry(const hw::SharedHardwareBlock& b, int i) {
    Entry e;
    std::memcpy(&e, b.oam + 16 * i, sizeof e);
    return e;
}

class Showcase : public ::testing::Test {
protected:
    // The module has to be loaded before its entry points are used, and init must come before the
    // first frame, since drawing goes through the pointer it stores.
    void SetUp() override {
        velmo::loader::loadKorriGame(SHOWCASE_MODULE);
        block = std::make_unique<hw::SharedHardwareBlock>();
        std::memset(block.get(), 0, sizeof *block);
        velmo::loader::entryPoints().init(block.get());
    }
    void TearDown() override { velmo::loader::unloadKorriGame(); }

    // The update comes first: it takes the module's counter from -1 to 0, and the interrupt then
    // draws that scene. The other way round, the first interrupt would draw nothing.
    void frame() {
        velmo::loader::entryPoints().update();
        velmo::loader::entryPoints().handleIrq(hw::irqVBlank);
    }

    // The module keeps the bare pointer from init, so the block has to outlive the module;
    // TearDown unloads it before this member is destroyed.
    std::unique_ptr<hw::SharedHardwareBlock> block;
};

TEST_F(Showcase, IconSetsLieInTilesAndBanksTheirEntriesName) {
    frame();
    const auto& set0 = korri::graphics::staticGfxData[korri::graphics::gfxIconSet0];
    const Entry first = entry(*block, 0);
    EXPECT_EQ(first.a0 & 0x300, 0u) << "shown";
    EXPECT_EQ((first.a0 >> 14) & 3, 0u) << "square";
    EXPECT_EQ((first.a1 >> 14) & 3, 1u) << "16 x 16";
    const Entry second = entry(*block, 1);
    EXPECT_EQ(second.a2 & 0x3FF, 4u) << "four tiles a frame";
    // Sprites are appended in frame order, so in the first set the entry number is also the frame
    // number; 23 is its last.
    for (int f : {0, 1, 23}) {
        const Entry e = entry(*block, f);
        EXPECT_EQ(std::memcmp(block->vram + 0x20000 + 32 * (e.a2 & 0x3FF), korri::graphics::frameWords(set0, f), 128), 0)
            << "frame " << f;
    }
    const int bank = (first.a2 >> 16) & 31;
    EXPECT_EQ(std::memcmp(block->objPalMem + 16 * bank, korri::graphics::paletteColours(set0), 32), 0);
    EXPECT_EQ(entry(*block, 96).a0 & 0x300, 0x200u) << "four sets of 24, the rest hidden";
}

TEST_F(Showcase, TestCardLoadsIntoBackgroundZero) {
    // The fourth frame draws scene 3, the first with a background.
    for (int i = 0; i < 4; ++i) frame();
    const auto& card = korri::backgrounds::staticBgData[korri::backgrounds::bgTestCard];
    EXPECT_NE(block->reg16(hw::reg::DISPCNT) & 0x0100, 0);
    EXPECT_EQ(std::memcmp(block->bgPalMem + 16 * card.paletteBank, korriBgPalData[korri::backgrounds::bgTestCard],
                          2u * card.paletteLength),
              0);
    // The figure's colours are the first loaded in the scene, so they take bank 0.
    EXPECT_EQ(entry(*block, 0).a2 >> 16 & 31, 0u);
    // The scene before filled this entry too, so this also shows that each draw hides what the
    // last one left.
    EXPECT_EQ(entry(*block, 4).a0 & 0x300, 0x200u) << "four figures";
}

}  // namespace
