// Backgrounds sampled through a reference point and a 2x2 matrix: rotated and
// scaled tile maps, and the three bitmap modes.
#include <cstring>

#include "renderer/colour.h"
#include "renderer/drawers.h"

namespace ruvo {
namespace {

// The bound that map addresses are checked against before a read; drawAffineBackground treats a
// map entry past it as colour index 0.
constexpr uint32_t kVideoMemorySize = 0x40000;

// Walks the span's samples. sample(x, y, out) returns false when (x, y) lies
// outside the map or bitmap; out receives the pixel (0 = transparent for
// indexed layers). emit(i, value, inside) stores the result for pixel i.
template <typename Sample, typename Emit>
void walkSpan(const ScanlineRenderer* r, const BackgroundState& bg, int line, int mosaicMinField, Sample sample,
              Emit emit) {
    // curX and curY are the sample position of screen x 0 on this line, in 1/256 pixel steps;
    // rendererDrawScanline's cycle moves them by pb and pd after each line.
    int32_t x = bg.curX;
    int32_t y = bg.curY;
    if (bg.mosaic) {
        const int h = ((r->mosaicControl >> 4) & 0xF) + 1;
        const int k = line % h;
        x -= bg.pb * k;
        y -= bg.pd * k;
    }
    const int start = r->spanStart;
    const int end = r->spanEnd;
    const int field = r->mosaicControl & 0xF;
    // The caller sets the smallest field that widens pixels: tile maps pass 2, so their field of 1
    // still samples every pixel, while bitmaps pass 1 and get runs of two.
    const int w = bg.mosaic && field >= mosaicMinField ? field + 1 : 1;
    if (w <= 1) {
        // The line's position belongs to screen x 0, so a span starting further right first moves
        // on by pa and pc for each pixel skipped.
        int32_t sx = x + bg.pa * start;
        int32_t sy = y + bg.pc * start;
        for (int i = 0; i < end - start; ++i, sx += bg.pa, sy += bg.pc) {
            uint32_t v;
            const bool inside = sample(sx, sy, v);
            emit(i, v, inside);
        }
        return;
    }
    bool held = false;
    uint32_t heldValue = 0;
    for (int s = start; s < end; ++s) {
        // Runs are aligned to screen x 0, not to the span. With w = 4 and a span from 5, pixel 5
        // samples at 4, pixels 6 and 7 hold that value, and 8 samples anew.
        const bool runStart = s % w == 0 || s == start;
        // A sample that fell outside is not held: each following pixel then tries its own position
        // until one lands inside or the next run begins.
        if (runStart || !held) {
            const int at = s == start ? s - s % w : s;  // a span inside a run samples at the run's start
            uint32_t v;
            held = sample(x + bg.pa * at, y + bg.pc * at, v);
            heldValue = v;
        }
        emit(s - start, heldValue, held);
    }
}

}  // namespace

// Collects one palette index a pixel for the span, then hands them to mergeIndexedSpan. The map is
// square, 128 pixels a side at size code 0 and doubling with each step, so limit is a power of two
// and limit - 1 works as a wrap mask.
void drawAffineBackground(ScanlineRenderer* r, BackgroundState& bg, int y) {
    if (r->spanEnd <= r->spanStart) return;
    const int32_t size = 128 << bg.sizeCode;
    const int32_t limit = size << 8;
    const int32_t mask = limit - 1;
    const uint32_t tilesPerRow = static_cast<uint32_t>(size / 8);
    const uint8_t* vram = r->videoMemory;
    const uint32_t mapBase = bg.mapBase;
    const uint32_t tileBase = bg.tileBase;
    const bool wraps = bg.wraps;
    uint16_t indices[GBA_VIDEO_HORIZONTAL_MAX_PIXELS];
    auto sample = [&](int32_t sx, int32_t sy, uint32_t& out) {
        if (wraps) {
            // The mask also wraps negative positions: at size code 0, -256 (one pixel left of the
            // map) becomes 32512, which is pixel 127.
            sx &= mask;
            sy &= mask;
        } else if (sx < 0 || sy < 0 || sx >= limit || sy >= limit) {
            out = 0;
            return false;
        }
        // The shift by 11 drops 8 fraction bits and 3 bits of pixel within the tile. A position of
        // 4660 is pixel 18, thus tile 2, pixel 2 of it.
        const uint32_t mapAddress = mapBase + (static_cast<uint32_t>(sy) >> 11) * tilesPerRow + (static_cast<uint32_t>(sx) >> 11);
        if (mapAddress >= kVideoMemorySize) {
            out = 0;  // a map beyond video memory shows nothing
            return true;
        }
        const uint32_t tile = vram[mapAddress];
        out = vram[tileBase + 64 * tile + 8 * ((sy >> 8) & 7) + ((sx >> 8) & 7)];
        return true;
    };
    // The inside flag can be dropped, because outside samples already give index 0, which is
    // transparent.
    walkSpan(r, bg, y, 2, sample, [&](int i, uint32_t v, bool) { indices[i] = static_cast<uint16_t>(v); });
    mergeIndexedSpan(r, bg, indices);
}

namespace {
// Shared by the direct-colour modes. A colour of 0 is a valid black, so transparency travels in a
// separate array instead of in the value.
template <typename Read>
void drawDirectBitmap(ScanlineRenderer* r, BackgroundState& bg, int y, int width, int height, Read read) {
    if (r->spanEnd <= r->spanStart) return;
    uint32_t colours[GBA_VIDEO_HORIZONTAL_MAX_PIXELS];
    uint8_t opaque[GBA_VIDEO_HORIZONTAL_MAX_PIXELS];
    const int32_t wl = width << 8, hl = height << 8;
    auto sample = [&](int32_t sx, int32_t sy, uint32_t& out) {
        if (sx < 0 || sy < 0 || sx >= wl || sy >= hl) {
            out = 0;
            return false;
        }
        out = read(sx >> 8, sy >> 8);
        return true;
    };
    walkSpan(r, bg, y, 1, sample, [&](int i, uint32_t v, bool inside) {
        colours[i] = v;
        opaque[i] = inside;
    });
    mergeColourSpan(r, bg, colours, opaque);
}
}  // namespace

void drawBitmapMode3(ScanlineRenderer* r, BackgroundState& bg, int y) {
    const uint8_t* vram = r->videoMemory;
    const int W = videoHorizontalPixels;
    drawDirectBitmap(r, bg, y, W, videoVerticalPixels, [vram, W](int px, int py) {
        uint16_t c;
        std::memcpy(&c, vram + 2 * (px + py * W), 2);
        return convertColour(c);
    });
}

// Bit 4 of the display control picks which of two frames is shown, the second one starting at
// 0xA000. The picture is 160 by 128 at two bytes a pixel, hence rows of 320 bytes.
void drawBitmapMode5(ScanlineRenderer* r, BackgroundState& bg, int y) {
    const uint8_t* vram = r->videoMemory;
    const uint32_t frame = (r->displayControl & 0x10) ? 0xA000 : 0;
    drawDirectBitmap(r, bg, y, 160, 128, [vram, frame](int px, int py) {
        uint16_t c;
        std::memcpy(&c, vram + frame + py * 320 + px * 2, 2);
        return convertColour(c);
    });
}

// Samples one byte a pixel as a palette index, so its result goes through mergeIndexedSpan, like a
// tile map, and not through drawDirectBitmap.
void drawBitmapMode4(ScanlineRenderer* r, BackgroundState& bg, int y) {
    if (r->spanEnd <= r->spanStart) return;
    const uint8_t* vram = r->videoMemory;
    const uint32_t frame = (r->displayControl & 0x10) ? 0xA000 : 0;
    const int W = videoHorizontalPixels;
    const int32_t wl = W << 8, hl = videoVerticalPixels << 8;
    uint16_t indices[GBA_VIDEO_HORIZONTAL_MAX_PIXELS];
    auto sample = [&](int32_t sx, int32_t sy, uint32_t& out) {
        if (sx < 0 || sy < 0 || sx >= wl || sy >= hl) {
            out = 0;
            return false;
        }
        out = vram[frame + (sx >> 8) + (sy >> 8) * W];
        return true;
    };
    walkSpan(r, bg, y, 1, sample, [&](int i, uint32_t v, bool) { indices[i] = static_cast<uint16_t>(v); });
    mergeIndexedSpan(r, bg, indices);
}

}  // namespace ruvo
