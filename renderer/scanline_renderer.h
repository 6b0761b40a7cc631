// The scanline renderer record: the display state decoded from the video
// registers, the line buffers, and the table of operations the host drives.
#pragma once

#include <cstdint>

namespace ruvo {

inline constexpr int GBA_VIDEO_HORIZONTAL_MAX_PIXELS = 512;
inline constexpr int GBA_VIDEO_VERTICAL_MAX_PIXELS = 256;

// Run-time screen size, set once by the host before the renderer is created.
extern int videoHorizontalPixels;
extern int videoVerticalPixels;
extern int videoTotalLines;  // always videoVerticalPixels + 68

// Line word flag bits (colour in bits 0-23, 0x00BBGGRR).
inline constexpr uint32_t kSecondTargetBit = 1u << 24;  // also: inside the sprite window
inline constexpr uint32_t kFirstTargetBit = 1u << 25;
inline constexpr uint32_t kSecondPassBit = 1u << 26;
inline constexpr uint32_t kBackgroundBit = 1u << 27;
inline constexpr uint32_t kBackdropFlags = 0xFC000000u;
inline constexpr uint32_t kEmptySprite = 0xFC000000u;
inline constexpr uint32_t kWritableMask = 0xFE000000u;  // bits 25-31
inline constexpr uint32_t kWhite = 0x00FFFFFFu;

// Window control byte: bits 0-3 backgrounds, 4 sprites, 5 blending.
inline constexpr uint8_t kRuleSprites = 1u << 4;
inline constexpr uint8_t kRuleBlend = 1u << 5;

// Instruction sets beyond the x86-64 baseline (SSE2) that drawing loops use
// where the processor has them: byte shuffles (SSSE3), eight-lane vectors
// (AVX2), and sixteen-lane vectors with lane masks (AVX-512 F, BW and VL,
// with AVX2). Every level draws the same picture.
enum class VectorLevel : uint8_t { sse2, ssse3, avx2, avx512 };

struct WindowRule {
    uint8_t enables;
    int8_t rank;  // lower wins: window 0, window 1, sprite window, outside
};

struct WindowRegion {
    uint16_t xEnd;  // exclusive
    uint16_t xStart;
    uint16_t yEnd;  // exclusive
    uint16_t yStart;
    WindowRule rule;
};

struct WindowSpan {
    uint16_t endX;  // exclusive end; the span starts where the previous ended
    WindowRule rule;
};

struct BackgroundState {
    int32_t index;
    int32_t enableState;  // 0 off, 1..3 switching on, 4 on, -2..-1 switching off
    int32_t priority;
    uint32_t tileBase;  // byte offset in video memory
    int32_t mosaic;
    int32_t eightBit;
    uint32_t mapBase;  // byte offset in video memory
    int32_t wraps;
    int32_t sizeCode;
    int32_t firstTarget;
    int32_t secondTarget;
    uint16_t scrollX;
    uint16_t scrollY;
    int32_t refX, refY;          // 20.8, sign-extended from 28 bits
    int16_t pa, pb, pc, pd;      // 8.8
    int32_t curX, curY;          // reference point of the current line
    int32_t mapRowCached;        // tile row held in mapRow, -1 for none
    uint16_t mapRow[64];
    uint64_t mapRowInside;       // bit i: mapRow[i] was read from inside video memory
    uint32_t pixelFlags;
    uint32_t objWindowPixelFlags;
    bool useEffectPalette;
};

struct LineRecord {
    uint16_t registers[48];
    int32_t affinePoints[4];  // BG2 x, BG2 y, BG3 x, BG3 y
};

struct SpriteEntry {
    uint32_t attrA, attrB, attrC, attrD;
    int16_t top;
    int16_t bottom;
    int16_t cycles;
};

struct ScanlineRenderer;

// The operation table, in slot order.
struct RendererOps {
    void (*init)(ScanlineRenderer*);
    void (*reset)(ScanlineRenderer*);
    void (*deinit)(ScanlineRenderer*);
    uint32_t (*writeVideoRegister)(ScanlineRenderer*, uint32_t address, uint32_t value);
    void (*writeVram)(ScanlineRenderer*, uint32_t address);
    void (*writePalette)(ScanlineRenderer*, uint32_t address, uint16_t colour);
    void (*writeOam)(ScanlineRenderer*, uint32_t index);
    void (*drawScanline)(ScanlineRenderer*, int y);
    void (*finishFrame)(ScanlineRenderer*);
    void (*getPixels)(ScanlineRenderer*, int64_t* stride, const void** pixels);
    void (*putPixels)(ScanlineRenderer*, int64_t stride, const void* pixels);
};

struct ScanlineRenderer {
    RendererOps ops;
    const uint16_t* paletteMemory;
    const uint8_t* videoMemory;
    const void* spriteMemory;
    uint32_t* outputPixels;
    int32_t outputStride;  // in pixels
    uint16_t displayControl;
    alignas(16) uint32_t lineWords[GBA_VIDEO_HORIZONTAL_MAX_PIXELS];
    alignas(16) uint32_t spriteWords[GBA_VIDEO_HORIZONTAL_MAX_PIXELS];
    int32_t spriteCycleBudget;
    int32_t objFirstTarget, backdropFirstTarget, objSecondTarget, backdropSecondTarget;
    bool effectPalettesDirty;
    int32_t blendEffect;  // 0 none, 1 alpha, 2 brighten, 3 darken
    uint32_t basePalette[768];
    uint32_t effectPalette[768];
    uint16_t blendWeightA, blendWeightB, brightnessLevel;
    uint16_t mosaicControl;
    bool greenSwap;
    WindowRegion window0, window1;
    WindowRule outsideRule, objWindowRule, currentRule;
    int32_t spanCount;
    WindowSpan spans[5];
    BackgroundState backgrounds[4];
    bool secondPassNeeded;
    bool spriteListDirty;
    int32_t spriteCount;
    SpriteEntry spriteList[256];
    uint32_t lineDirty[8];
    uint16_t registerFile[48];
    LineRecord lineHistory[GBA_VIDEO_VERTICAL_MAX_PIXELS];
    int32_t nextLine;
    int32_t spanStart, spanEnd;
    // Pixel range [spriteFirstX[p], spriteEndX[p]) that sprites of priority p
    // reached on the line being drawn.
    int32_t spriteFirstX[4], spriteEndX[4];
    // The sprite table the list was last built from: an unchanged table gives
    // the same list, so a rebuild is skipped.
    bool spriteSnapshotValid;
    uint8_t spriteSnapshot[0x1000];
    // Per screen line y, the spriteList entries covering it, in list order:
    // lineSprites[lineSpriteStart[y]] .. lineSprites[lineSpriteStart[y + 1] - 1].
    // Filed whenever the list is built.
    uint16_t lineSpriteStart[GBA_VIDEO_VERTICAL_MAX_PIXELS + 1];
    uint8_t lineSprites[256 * 128];
    // The two palettes again, split into red, green and blue bytes: a bank
    // of 16 colours is one 16-byte row per channel, for byte shuffles.
    alignas(16) uint8_t basePlanes[3][768];
    alignas(16) uint8_t effectPlanes[3][768];
    // The value last written to each register address (index = address / 2)
    // whose repeated value is not decoded again, or a value out of the 16-bit
    // range for none since the reset (and for the other registers).
    uint32_t lastRegisterValue[48];
    // The widest vector instructions the drawing loops use on this
    // processor; set by rendererCreate.
    VectorLevel vectorLevel;
    // With the sprite window on, bit x of the line being drawn: pixel x lies
    // inside it (bit 24 of lineWords once the sprites are drawn). The layers
    // are drawn run by run, each run wholly inside or outside.
    uint64_t objWindowMask[GBA_VIDEO_HORIZONTAL_MAX_PIXELS / 64];
    // Decide inside or outside the sprite window pixel by pixel instead, in
    // the drawers' general loops: the reference the runs are checked against
    // (false after rendererCreate).
    bool objWindowByPixel;
    // Draw every window span on its own, all layers of one span before the
    // next: the reference for drawing a background once over neighbouring
    // spans that treat it alike (false after rendererCreate).
    bool spanBySpan;
};

// Fills the operation table; the display state is set up by init.
void rendererCreate(ScanlineRenderer* r);

void rendererInit(ScanlineRenderer* r);
void rendererReset(ScanlineRenderer* r);
void rendererDeinit(ScanlineRenderer* r);
uint32_t rendererWriteVideoRegister(ScanlineRenderer* r, uint32_t address, uint32_t value);
void rendererWriteVram(ScanlineRenderer* r, uint32_t address);
void rendererWritePalette(ScanlineRenderer* r, uint32_t address, uint16_t colour);
void rendererWriteOam(ScanlineRenderer* r, uint32_t index);
void rendererDrawScanline(ScanlineRenderer* r, int y);
void rendererFinishFrame(ScanlineRenderer* r);
void rendererGetPixels(ScanlineRenderer* r, int64_t* stride, const void** pixels);
void rendererPutPixels(ScanlineRenderer* r, int64_t stride, const void* pixels);

inline void markAllLinesDirty(ScanlineRenderer* r) {
    for (auto& w : r->lineDirty) w = 0xFFFFFFFFu;
}
inline void markLineDirty(ScanlineRenderer* r, int y) { r->lineDirty[y >> 5] |= 1u << (y & 31); }
inline bool lineIsDirty(const ScanlineRenderer* r, int y) { return (r->lineDirty[y >> 5] >> (y & 31)) & 1u; }

}  // namespace ruvo
