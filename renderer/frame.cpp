// The renderer's frame cycle: power-on state, drawing one line, ending a frame.
#include <algorithm>
#include <cstring>

#include "renderer/compositing.h"
#include "renderer/drawers.h"
#include "renderer/fill_words.h"
#include "renderer/palette.h"
#include "renderer/registers.h"
#include "renderer/windows.h"

namespace ruvo {

// The picture's size is zero until it is set, and rendererInit and rendererPutPixels then write no
// pixel. The width may not exceed GBA_VIDEO_HORIZONTAL_MAX_PIXELS, the size of the drawers' span
// buffers.
int videoHorizontalPixels = 0;
int videoVerticalPixels = 0;
int videoTotalLines = 0;

void rendererCreate(ScanlineRenderer* r) {
    // The entries are positional, so their order has to follow the members of RendererOps.
    r->ops = RendererOps{
        rendererInit,   rendererReset,        rendererDeinit,      rendererWriteVideoRegister,
        rendererWriteVram, rendererWritePalette, rendererWriteOam, rendererDrawScanline,
        rendererFinishFrame, rendererGetPixels, rendererPutPixels,
    };
    r->objWindowByPixel = false;
    r->spanBySpan = false;
    // The top level also demands AVX2, because code that tests for a level of at least avx2 runs
    // AVX2 routines on it too.
    const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                        __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("avx2");
    r->vectorLevel = avx512                            ? VectorLevel::avx512
                     : __builtin_cpu_supports("avx2")  ? VectorLevel::avx2
                     : __builtin_cpu_supports("ssse3") ? VectorLevel::ssse3
                                                       : VectorLevel::sse2;
}

// The reset leaves the picture alone, so the white fill is done here. outputPixels and
// outputStride must be set before the call.
void rendererInit(ScanlineRenderer* r) {
    rendererReset(r);
    for (int y = 0; y < videoVerticalPixels; ++y) {
        uint32_t* out = r->outputPixels + static_cast<int64_t>(y) * r->outputStride;
        for (int x = 0; x < videoHorizontalPixels; ++x) out[x] = kWhite;
    }
}

// Restores the power-on state but keeps paletteMemory, from which the converted palettes are built
// again.
void rendererReset(ScanlineRenderer* r) {
    // Bit 7 blanks the screen: rendererDrawScanline paints lines white until it is cleared.
    r->displayControl = 0x0080;
    r->objFirstTarget = r->backdropFirstTarget = r->objSecondTarget = r->backdropSecondTarget = 0;
    r->blendEffect = 0;
    // Each stored entry is sent through the normal write path again, at its byte address 2 * i.
    // The effect palette is recomputed after this loop, which is why its dirty flag can be
    // cleared.
    for (uint32_t i = 0; i < 768; ++i) rendererWritePalette(r, 2 * i, r->paletteMemory[i]);
    r->effectPalettesDirty = false;
    recomputeEffectPalette(r);
    r->window0 = WindowRegion{0, 0, 0, 0, WindowRule{0, 0}};
    r->window1 = WindowRegion{0, 0, 0, 0, WindowRule{0, 1}};
    r->outsideRule = WindowRule{0, 3};
    r->objWindowRule = WindowRule{0, 2};
    r->spriteListDirty = true;
    r->spriteSnapshotValid = false;
    fillWords(r->spriteWords, GBA_VIDEO_HORIZONTAL_MAX_PIXELS, kEmptySprite);
    // An empty range has its first x at the maximum and its end at 0. Together with the cleared
    // spriteWords this sets up the rule that words outside the ranges are empty.
    for (int p = 0; p < 4; ++p) {
        r->spriteFirstX[p] = GBA_VIDEO_HORIZONTAL_MAX_PIXELS;
        r->spriteEndX[p] = 0;
    }
    r->spriteCount = 0;
    std::memset(r->lineSpriteStart, 0, sizeof r->lineSpriteStart);
    r->blendWeightA = r->blendWeightB = r->brightnessLevel = 0;
    r->mosaicControl = 0;
    r->greenSwap = false;
    r->nextLine = 0;
    // The history below is zeroed and could match the registers by chance; the dirty marks make
    // sure each line is drawn anyway.
    markAllLinesDirty(r);
    std::memset(r->lineHistory, 0, sizeof r->lineHistory);
    std::memset(r->registerFile, 0, sizeof r->registerFile);
    // 0x10000 lies outside the 16-bit range, so no 16-bit register value can equal it.
    for (auto& v : r->lastRegisterValue) v = 0x10000;
    for (int b = 0; b < 4; ++b) {
        BackgroundState& bg = r->backgrounds[b];
        std::memset(&bg, 0, sizeof bg);
        bg.index = b;
        // 256 is 1.0 in the matrix's 8-bit fractions. With pb and pc zeroed above, the matrix
        // neither scales nor rotates.
        bg.pa = bg.pd = 256;
        bg.mapRowCached = -1;
    }
}

void rendererDeinit(ScanlineRenderer*) {}

// The address is ignored: a written byte may show on any line, so all lines are marked and every
// cached map row is dropped.
void rendererWriteVram(ScanlineRenderer* r, uint32_t) {
    markAllLinesDirty(r);
    for (auto& bg : r->backgrounds) bg.mapRowCached = -1;
}

// The sprite list is only marked stale here, and as a changed sprite may have moved anywhere,
// every line is redrawn.
void rendererWriteOam(ScanlineRenderer* r, uint32_t) {
    r->spriteListDirty = true;
    markAllLinesDirty(r);
}

namespace {

// Moves the sample positions of backgrounds 2 and 3 down one line, also on lines that are not
// redrawn. A background that is not fully enabled (state 4) stays where it is.
void advanceAffinePoints(ScanlineRenderer* r) {
    for (int b = 2; b < 4; ++b) {
        BackgroundState& bg = r->backgrounds[b];
        if (bg.enableState != 4) continue;
        bg.curX += bg.pb;
        bg.curY += bg.pd;
    }
}

// Which backgrounds each display mode shows, and as what.
enum class Kind : uint8_t { none, text, affine, bitmap3, bitmap4, bitmap5 };
// Rows are the low three bits of the display control, columns the background's index. Modes 6 and
// 7 show no background.
constexpr Kind kLayerKinds[8][4] = {
    {Kind::text, Kind::text, Kind::text, Kind::text},
    {Kind::text, Kind::text, Kind::affine, Kind::none},
    {Kind::none, Kind::none, Kind::affine, Kind::affine},
    {Kind::none, Kind::none, Kind::bitmap3, Kind::none},
    {Kind::none, Kind::none, Kind::bitmap4, Kind::none},
    {Kind::none, Kind::none, Kind::bitmap5, Kind::none},
    {Kind::none, Kind::none, Kind::none, Kind::none},
    {Kind::none, Kind::none, Kind::none, Kind::none},
};
// Backgrounds whose flags are recomputed per span, in that order.
constexpr int kFlagOrder[8][5] = {
    {0, 1, 3, 2, -1}, {0, 1, 2, -1}, {3, 2, -1}, {2, -1}, {2, -1}, {2, -1}, {-1}, {-1},
};

void drawBackground(ScanlineRenderer* r, Kind kind, BackgroundState& bg, int y) {
    switch (kind) {
    case Kind::text: drawTextBackground(r, bg, y); break;
    case Kind::affine: drawAffineBackground(r, bg, y); break;
    case Kind::bitmap3: drawBitmapMode3(r, bg, y); break;
    case Kind::bitmap4: drawBitmapMode4(r, bg, y); break;
    case Kind::bitmap5: drawBitmapMode5(r, bg, y); break;
    case Kind::none: break;
    }
}

// With the sprite window on, a background that only the window's rule shows must still be drawn;
// which pixels it gets is settled within the span.
bool shownInRule(const ScanlineRenderer* r, int b) {
    return ((r->currentRule.enables >> b) & 1) || ((r->displayControl & 0x8000) && ((r->objWindowRule.enables >> b) & 1));
}

// The drawers and updateBackgroundFlags take their range and rule from these fields, so this must
// come before either is called.
void setSpan(ScanlineRenderer* r, int k) {
    r->spanStart = k == 0 ? 0 : r->spans[k - 1].endX;
    r->spanEnd = r->spans[k].endX;
    r->currentRule = r->spans[k].rule;
}

// The layers of the line span by span: in each span, priorities 0 to 3, at
// each the sprites and then the backgrounds in index order.
void drawSpanBySpan(ScanlineRenderer* r, int mode, unsigned spriteMask, int y) {
    for (int k = 0; k < r->spanCount; ++k) {
        setSpan(r, k);
        if (r->spanEnd <= r->spanStart) continue;
        // Flags depend on the span's rule and are refreshed before any layer of that span is
        // merged.
        for (const int* b = kFlagOrder[mode]; *b >= 0; ++b) {
            if (r->backgrounds[*b].enableState == 4) updateBackgroundFlags(r, r->backgrounds[*b]);
        }
        for (int p = 0; p < 4; ++p) {
            if (spriteMask & (1u << p)) compositeSprites(r, p);
            for (int b = 0; b < 4; ++b) {
                BackgroundState& bg = r->backgrounds[b];
                if (bg.enableState != 4 || bg.priority != p || kLayerKinds[mode][b] == Kind::none) continue;
                if (shownInRule(r, b)) drawBackground(r, kLayerKinds[mode][b], bg, y);
            }
        }
    }
}

// The same pixels in the same order, layer by layer: spans touch no pixel of
// one another, so each priority's sprites are merged span by span, and each
// background is drawn once over every run of neighbouring spans whose rules
// treat it alike (the same enable bit and blending bit). Affine and bitmap
// backgrounds with mosaic go span by span, as their samples are held from
// each span's start.
void drawLayerByLayer(ScanlineRenderer* r, int mode, unsigned spriteMask, int y) {
    for (int p = 0; p < 4; ++p) {
        if (spriteMask & (1u << p)) {
            for (int k = 0; k < r->spanCount; ++k) {
                setSpan(r, k);
                if (r->spanEnd > r->spanStart) compositeSprites(r, p);
            }
        }
        for (int b = 0; b < 4; ++b) {
            BackgroundState& bg = r->backgrounds[b];
            const Kind kind = kLayerKinds[mode][b];
            if (bg.enableState != 4 || bg.priority != p || kind == Kind::none) continue;
            // Only these two bits change how this background is drawn. For background 0,
            // neighbouring spans whose rules differ just in bit 1 are joined into one run.
            const uint8_t alike = static_cast<uint8_t>((1u << b) | kRuleBlend);
            const bool joins = kind == Kind::text || !bg.mosaic;
            for (int k = 0; k < r->spanCount;) {
                setSpan(r, k);
                int next = k + 1;
                while (joins && next < r->spanCount &&
                       ((r->spans[next].rule.enables ^ r->currentRule.enables) & alike) == 0)
                    ++next;
                // The run is widened to the last joined span while currentRule stays that of the
                // first, which is sound because they agree on the bits that matter.
                r->spanEnd = r->spans[next - 1].endX;
                // The index moves on before the test below, so skipping a run cannot stall the
                // loop.
                k = next;
                if (r->spanEnd <= r->spanStart || !shownInRule(r, b)) continue;
                updateBackgroundFlags(r, bg);
                drawBackground(r, kind, bg, y);
            }
        }
    }
}

void copyToOutput(ScanlineRenderer* r, int y) {
    uint32_t* out = r->outputPixels + static_cast<int64_t>(y) * r->outputStride;
    const int width = videoHorizontalPixels;
    if (!r->greenSwap) {
        std::memcpy(out, r->lineWords, width * sizeof(uint32_t));
        return;
    }
    // Green swap exchanges the green channel within each pair of pixels: 0x112233 and 0x445566
    // become 0x115533 and 0x442266. In a picture of odd width the last pixel keeps its own green.
    const uint32_t* in = r->lineWords;
    for (int x = 0; x < width; x += 2) {
        const uint32_t p0 = in[x], p1 = x + 1 < width ? in[x + 1] : in[x];
        out[x] = (p0 & 0x00FF00FFu) | (p1 & 0x0000FF00u);
        if (x + 1 < width) out[x + 1] = (p1 & 0x00FF00FFu) | (p0 & 0x0000FF00u);
    }
}

}  // namespace

// Draws a line only if something it depends on has changed since it was last drawn; otherwise the
// pixels already in the output stand. Lines are expected in order within a frame, since the affine
// positions build up from line to line.
void rendererDrawScanline(ScanlineRenderer* r, int y) {
    r->nextLine = y + 1 == videoVerticalPixels ? 0 : y + 1;
    bool dirty = lineIsDirty(r, y);
    LineRecord& history = r->lineHistory[y];
    // Registers are compared with those the same line had the last time, so an effect that changes
    // them on the same lines each frame does not force a redraw.
    if (std::memcmp(r->registerFile, history.registers, sizeof r->registerFile) != 0) {
        std::memcpy(history.registers, r->registerFile, sizeof r->registerFile);
        dirty = true;
    }
    const int mode = r->displayControl & 7;
    const int32_t points[4] = {r->backgrounds[2].curX, r->backgrounds[2].curY, r->backgrounds[3].curX,
                               r->backgrounds[3].curY};
    // Equal registers can still go with different sample positions, for instance after changes on
    // earlier lines. Mode 0 has no affine or bitmap layer, so there they are stored but not
    // compared.
    if (mode != 0 && std::memcmp(points, history.affinePoints, sizeof points) != 0) dirty = true;
    std::memcpy(history.affinePoints, points, sizeof points);
    if (!dirty) {
        // A skipped line must still move the positions, or the lines below it would sample from
        // the wrong place.
        if (mode != 0) advanceAffinePoints(r);
        return;
    }
    r->lineDirty[y >> 5] &= ~(1u << (y & 31));
    // A blanked line is painted white and ends here, before any layer work; the affine positions
    // do not advance.
    if (r->displayControl & 0x80) {
        uint32_t* out = r->outputPixels + static_cast<int64_t>(y) * r->outputStride;
        for (int x = 0; x < videoHorizontalPixels; ++x) out[x] = kWhite;
        return;
    }
    // The sprites of the last drawn line wrote only inside their ranges: the
    // rest of spriteWords still holds the empty value.
    int from = GBA_VIDEO_HORIZONTAL_MAX_PIXELS, to = 0;
    for (int p = 0; p < 4; ++p) {
        from = std::min(from, r->spriteFirstX[p]);
        to = std::max(to, r->spriteEndX[p]);
    }
    if (from < to) fillWords(r->spriteWords + from, to - from, kEmptySprite);
    // The spans come first because fillBackdrop and the layer loops walk them.
    cutWindowSpans(r, y);
    stepEnableStates(r);
    // Done before fillBackdrop, which may read entry 0 of the effect palette.
    if (r->effectPalettesDirty) {
        recomputeEffectPalette(r);
        r->effectPalettesDirty = false;
    }
    fillBackdrop(r);
    // Cleared for each line before the sprites are drawn, since runFinalPasses uses it to decide
    // whether its passes are needed.
    r->secondPassNeeded = false;
    const unsigned spriteMask = drawSpritesOfLine(r, y);

    const bool objWindow = r->displayControl & 0x8000;
    // The window mark lives in the line words, so it has to be set after the backdrop fill and
    // before any layer is merged.
    if (objWindow) maskObjWindow(r);
    if (r->spanBySpan) drawSpanBySpan(r, mode, spriteMask, y);
    else drawLayerByLayer(r, mode, spriteMask, y);
    runFinalPasses(r);
    if (mode != 0) advanceAffinePoints(r);
    for (int b = 0; b < 4; ++b) {
        int& s = r->backgrounds[b].enableState;
        // A background being switched on counts up to 4, and only then is it drawn. Its lines in
        // between are marked dirty, because the next frame has to show them with the background
        // present.
        if (s != 0 && s != 4) {
            ++s;
            markLineDirty(r, y);
        }
    }
    copyToOutput(r, y);
}

// Sample positions go back to their reference points for the next frame's first line, and
// backgrounds still counting up become fully enabled.
void rendererFinishFrame(ScanlineRenderer* r) {
    r->nextLine = 0;
    for (int b = 2; b < 4; ++b) {
        r->backgrounds[b].curX = r->backgrounds[b].refX;
        r->backgrounds[b].curY = r->backgrounds[b].refY;
    }
    for (auto& bg : r->backgrounds) {
        if (bg.enableState > 0) bg.enableState = 4;
    }
}

void rendererGetPixels(ScanlineRenderer* r, int64_t* stride, const void** pixels) {
    *stride = r->outputStride;
    *pixels = r->outputPixels;
}

// Copies a picture in row by row, as the two strides may differ. Both are counted in pixels, not
// bytes.
void rendererPutPixels(ScanlineRenderer* r, int64_t stride, const void* pixels) {
    const auto* in = static_cast<const uint32_t*>(pixels);
    for (int y = 0; y < videoVerticalPixels; ++y) {
        std::memcpy(r->outputPixels + static_cast<int64_t>(y) * r->outputStride, in + y * stride,
                    videoHorizontalPixels * sizeof(uint32_t));
    }
}

}  // namespace ruvo
