// A renderer on memory of its own: palette, video memory, sprite table and
// an output picture, at 320 x 180 unless a test says otherwise.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "renderer/scanline_renderer.h"

// Gives each test zeroed memory and a renderer that reads it through plain pointers. SetUp calls
// start, which sets the global screen size before rendererCreate, then connects the memory and the
// output picture, and runs ops.init last. Tests then change registers and colours through the
// helpers, draw with draw or frame, and read the result with pixel.
struct RendererMemory {
    uint16_t palette[768] = {};
    uint8_t vram[0x40000] = {};
    uint8_t oam[0x1000] = {};
};

class RendererTest : public ::testing::Test {
protected:
    void SetUp() override { start(320, 180); }

    // A test may call this again for another size, up to the 512 x 256 pixels that output holds.
    void start(int width, int height) {
        ruvo::videoHorizontalPixels = width;
        ruvo::videoVerticalPixels = height;
        ruvo::videoTotalLines = height + 68;
        ruvo::rendererCreate(r.get());
        r->paletteMemory = mem->palette;
        r->videoMemory = mem->vram;
        r->spriteMemory = mem->oam;
        // A non-zero fill makes a pixel that was not drawn differ from a black one.
        output.assign(512 * 256, 0xDEADBEEF);
        r->outputPixels = output.data();
        r->outputStride = 512;
        ruvo::markAllLinesDirty(r.get());
        r->ops.init(r.get());
    }

    uint32_t write(uint32_t address, uint32_t value) { return r->ops.writeVideoRegister(r.get(), address, value); }
    void colour(int entry, uint16_t c) {
        mem->palette[entry] = c;
        // The renderer is told of the change as well as the memory; its palette address counts
        // bytes, hence 2 * entry.
        r->ops.writePalette(r.get(), 2 * entry, c);
    }
    void draw(int y) { r->ops.drawScanline(r.get(), y); }
    uint32_t pixel(int x, int y) const { return output[static_cast<size_t>(y) * 512 + x] & 0x00FFFFFF; }
    uint32_t rawPixel(int x, int y) const { return output[static_cast<size_t>(y) * 512 + x]; }

    // Draws a whole frame, writing the registers of regs before every line.
    void frame(const std::vector<std::pair<uint32_t, uint16_t>>& regs) {
        for (int y = 0; y < ruvo::videoVerticalPixels; ++y) {
            // Tests copy sprite entries straight into mem->oam, so the list has to be marked for
            // rebuilding here.
            r->spriteListDirty = true;
            for (const auto& [a, v] : regs) write(a, v);
            draw(y);
        }
        r->ops.finishFrame(r.get());
    }

    void mapEntry(int sb, int x, int y, uint16_t e) { std::memcpy(mem->vram + 0x30000 + 0x800 * sb + 2 * (32 * y + x), &e, 2); }
    // c must fit in four bits, as each byte holds two pixels: 3 gives 0x33.
    void solidTile4(uint32_t base, int t, int c) { std::memset(mem->vram + base + 32 * t, c | (c << 4), 32); }

    std::unique_ptr<RendererMemory> mem = std::make_unique<RendererMemory>();
    std::unique_ptr<ruvo::ScanlineRenderer> r = std::make_unique<ruvo::ScanlineRenderer>();
    std::vector<uint32_t> output;
};

// BGR555 -> 0x00BBGGRR, channel c becoming (c << 3) | (c >> 2).
inline uint32_t rgbOf(uint16_t c) {
    // Repeating the top bits below makes 31 reach 255, and 16 become 132.
    auto up = [](uint32_t v) { return (v << 3) | (v >> 2); };
    return up(c & 31) | (up((c >> 5) & 31) << 8) | (up((c >> 10) & 31) << 16);
}
