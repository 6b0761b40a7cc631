// The per-line table through the runner's own frame emulation: the request
// runs in the vertical blank, the runner draws a line, then copies the next
// entry, so lines 0 and 1 show entry 0 and line y shows entry y - 1. The
// layer is replaced by a ruler whose every pixel tells its layer column, so
// each drawn line gives back the offset it was drawn with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "drune/scenes.h"
#include "korri/irq.h"
#include "korri/kit/pal_manager.h"
#include "renderer/colour.h"
#include "velmo/video/video.h"
#include "visual_fixture.h"
#include "wendle/main.h"

namespace {

using vistest::VisualTest;
namespace engine = drune::systems;
namespace shared = drune::systems::visuals;
namespace vis = systems::visuals;
using korri::kit::pal_manager::colorBuf;

class LineTiming : public VisualTest {
protected:
    std::vector<uint32_t> pixels = std::vector<uint32_t>(320 * 180);
    std::map<uint32_t, int> columnOfColour;

    void SetUp() override {
        VisualTest::SetUp();
        velmo::video::setLcdSize(320, 180);
        velmo::video::gbaInit(host.mem());
        velmo::video::vidStart(host.mem(), 320 * 4, pixels.data());
    }

    // BG3 at 0x5A07 (512 x 256, character block 1, screen block 26) becomes
    // a ruler: layer column x has colour index 1 + x mod 8 in palette bank
    // (x / 8) mod 16, all 128 colours distinct, so a pixel tells x mod 128.
    void makeRuler() {
        uint8_t* tiles = korriGetTileMem() + 0x8000;
        for (int t = 0; t < 64; ++t)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; x += 2) {
                    const int a = 1 + x, b = 2 + x;
                    tiles[t * 32 + y * 4 + x / 2] = static_cast<uint8_t>(a | b << 4);
                }
        uint16_t* map = korriGetSeMem() + 26 * 0x400;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 64; ++x)
                map[(x / 32) * 0x400 + y * 32 + x % 32] = static_cast<uint16_t>(x | (x % 16) << 12);
        columnOfColour.clear();
        for (int i = 0; i < 256; ++i) colorBuf[i] = static_cast<uint16_t>(i * 97 + 1);
        for (int x = 0; x < 128; ++x) {
            const int index = ((x / 8) % 16) * 16 + 1 + x % 8;
            columnOfColour[ruvo::convertColour(colorBuf[index])] = x;
        }
        drune::scenes::display = 0x0800;
    }

    // One game frame: systems update, then the runner's frame with the
    // game's own vertical-blank handler. Returns the table the update filled
    // (the one the request then sends; the runner moves the channel's source
    // on line by line, so it no longer names it afterwards).
    const uint16_t* frame() {
        engine::updateSystems();
        const uint16_t* filled = vis::currentTable();
        drune::scenes::canRedrawScene = true;
        velmo::video::vidDraw(host.mem(), [](int32_t irq) {
            if (irq == 0) wendle::onVBlank();
        });
        return filled;
    }

    // The horizontal offset a drawn line was drawn with, modulo 128 (-1: not
    // a ruler line).
    int offsetOfLine(int y) const {
        int offset = -1;
        for (int sx = 0; sx < 320; ++sx) {
            const auto it = columnOfColour.find(pixels[size_t(y) * 320 + sx] & 0x00FFFFFF);
            if (it == columnOfColour.end()) return -1;
            const int o = ((it->second - sx) % 128 + 128) % 128;
            if (offset >= 0 && o != offset) return -1;
            offset = o;
        }
        return offset;
    }
};

// The outpost's three bands with the camera low: entry 55 is the last of the
// far band and 56 the first of the cloud band, shown on lines 56 and 57.
TEST_F(LineTiming, LineZeroAndOneShowEntryZeroAndLineYEntryYMinusOne) {
    engine::System* sys = open("vis_outpost_sys");
    ASSERT_NE(sys, nullptr);
    camera(1000, 100);
    makeRuler();
    const uint16_t* sent = frame();
    EXPECT_EQ(host.mem().dma(3).source, reinterpret_cast<uint64_t>(sent + 180)) << "one entry a line";
    EXPECT_NE(sent[55] % 128, sent[56] % 128);
    EXPECT_NE(sent[142] % 128, sent[143] % 128);
    EXPECT_EQ(offsetOfLine(0), sent[0] % 128);
    EXPECT_EQ(offsetOfLine(1), sent[0] % 128);
    for (int y = 1; y < 180; ++y) ASSERT_EQ(offsetOfLine(y), sent[y - 1] % 128) << "line " << y;
    EXPECT_EQ(offsetOfLine(56), sent[0] % 128);
    EXPECT_EQ(offsetOfLine(57), sent[56] % 128);
    EXPECT_EQ(offsetOfLine(143), sent[142] % 128);
    EXPECT_EQ(offsetOfLine(144), sent[143] % 128);
}

// With the camera high the far band's edge clamps to 0: the band is empty,
// the cloud band starts at the top of the screen, and the update still
// writes all 180 entries.
TEST_F(LineTiming, ABandClampedToTheEdgeEmptiesItsNeighbour) {
    open("vis_outpost_sys");
    camera(1000, 600);
    makeRuler();
    for (auto& table : shared::hofsTables) std::fill_n(table, 180, 0xDEAD);
    const uint16_t* filling = frame();
    EXPECT_TRUE(std::none_of(filling, filling + 180, [](uint16_t v) { return v == 0xDEAD; }));
    const uint16_t cloud = filling[0];
    EXPECT_EQ(filling[66], cloud);
    EXPECT_NE(filling[67], cloud);
    EXPECT_EQ(offsetOfLine(0), cloud % 128);
    EXPECT_EQ(offsetOfLine(67), cloud % 128);
    EXPECT_EQ(offsetOfLine(68), filling[67] % 128);
}

// A closed visual leaves no transfer running: the vertical blank stops the
// channel and nothing starts it again.
TEST_F(LineTiming, NoTransferAfterTheVisualCloses) {
    open("vis_outpost_sys");
    camera(1000, 100);
    makeRuler();
    frame();
    engine::closeLocalSystems();
    korriMem()->reg16(hw::reg::BG3HOFS) = 5;
    frame();
    for (int y = 0; y < 180; ++y) ASSERT_EQ(offsetOfLine(y), 5) << "line " << y;
}

}  // namespace
