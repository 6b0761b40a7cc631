// Whatever the game writes, the renderer reads nothing outside palette,
// video memory and the sprite table (each its own allocation here, so that
// an address sanitizer build sees any read beyond them) and keeps drawing.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "renderer/scanline_renderer.h"

namespace {

TEST(RandomDisplayState, DrawsWithoutReadingOutsideTheBlock) {
    ruvo::videoHorizontalPixels = 320;
    ruvo::videoVerticalPixels = 180;
    ruvo::videoTotalLines = 248;
    std::mt19937 random(12345);
    auto bytes = [&](std::vector<uint8_t>& v) {
        for (auto& b : v) b = static_cast<uint8_t>(random());
    };
    std::vector<uint8_t> palette(0x600), vram(0x40000), oam(0x1000);
    std::vector<uint32_t> output(320 * 180);
    auto r = std::make_unique<ruvo::ScanlineRenderer>();
    ruvo::rendererCreate(r.get());
    r->paletteMemory = reinterpret_cast<const uint16_t*>(palette.data());
    r->videoMemory = vram.data();
    r->spriteMemory = oam.data();
    r->outputPixels = output.data();
    r->outputStride = 320;
    r->ops.init(r.get());
    ::testing::internal::CaptureStdout();
    for (int frame = 0; frame < 24; ++frame) {
        bytes(palette);
        bytes(vram);
        bytes(oam);
        for (uint32_t i = 0; i < 768; ++i) r->ops.writePalette(r.get(), 2 * i, reinterpret_cast<uint16_t*>(palette.data())[i]);
        for (int y = 0; y < 180; ++y) {
            r->spriteListDirty = true;
            for (uint32_t a = 0; a <= 0x5A; a += 2) {
                uint32_t v = random() & 0xFFFF;
                if (a == 0) v = (v & ~0x0080u) | (frame % 8);  // every display mode, never blank
                if (a >= 0x40 && a <= 0x4E) v %= 600;          // window edges around the screen
                if (a != 0x04 && a != 0x06) r->ops.writeVideoRegister(r.get(), a, v);
            }
            r->ops.drawScanline(r.get(), y);
        }
        r->ops.finishFrame(r.get());
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_GE(r->spanCount, 1);
    EXPECT_LE(r->spanCount, 5);
}

}  // namespace
