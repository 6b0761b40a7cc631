/*
 * Draws short texts as a row of equal sprites whose tiles hold the rendered glyphs. init reserves
 * the tiles, packs the sprite attributes and calls put, which stores and measures the text and
 * marks the label. draw renders a marked label and then fills one sprite entry for each sprite of
 * the row. The align functions use the width measured by put, so they come after it. Rendering and
 * measuring share one text context, tc.
 */
#include "drune/labels.h"

#include <cstring>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/shared/rainbow.h"
#include "drune/shared/utf8.h"
#include "drune/tte_rtl.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/writer.h"

namespace drune::labels {

namespace {
struct LabelsState {
    TTC tc{.font = &DialogueFont, .drawgProc = chr4c_drawg_b4cts, .eraseProc = chr4c_erase};  // paper 0
    bool operator==(const LabelsState&) const = default;
};
constinit LabelsState state;
}  // namespace

TTC& tc = state.tc;

namespace {

namespace tiles = korri::kit::obj_tile_manager;

constexpr uint8_t kCountMask = 0x3F;

int count(const Label* label) { return label->spriteCount & kCountMask; }
int firstTile(const Label* label) { return static_cast<int>(label->attr2 & 0x7FF); }
OamSize sizeOf(const Label* label) {
    // Shape comes from attr0 and size from attr1: shape 1 with size 2 gives code 6. Codes 12 to 15
    // have no entry and yield 0 by 0.
    const unsigned code = ((label->attr0 >> 14) & 3) * 4 + ((label->attr1 >> 14) & 3);
    return code < 12 ? oamSizes[code] : OamSize{0, 0};
}
int rowWidth(const Label* label) { return count(label) * sizeOf(label).width; }
int16_t xOf(const Label* label) { return static_cast<int16_t>(label->attr1 >> 16); }
void setX(Label* label, int x) {
    label->attr1 = (label->attr1 & 0xFFFF) | (static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16);
}

int log2Of(int n) {
    int shift = 0;
    while ((1 << (shift + 1)) <= n) ++shift;
    return shift;
}

// Surface over the label's tiles, cursor at its start, erased.
void prepare(Label* label, int inset = 0, int down = 0) {
    tte_set_context(&tc);
    const OamSize size = sizeOf(label);
    const int width = rowWidth(label);
    srf_init(&tc.dst, SRF_CHR4C, tiles::objTileMem(firstTile(label)), static_cast<unsigned>(width), size.height, 4,
             korriMem()->objPalMem);
    tte_set_margins(0, 0, width, size.height);
    tte_set_pos((label->flags & kRightToLeft) ? width - inset : inset, down);
    tte_erase_screen();
    tte_set_font(label->font);
}

void write(const Label* label, const char* text) {
    if (label->flags & kRightToLeft)
        tte_write_rtl(text);
    else
        tte_write(text);
}

}  // namespace

void moduleInit() {
    state = {};
    tte_set_context(&tc);
}
WENDLE_MODULE(350, drune_labels, moduleInit)
WENDLE_MODULE_STATE(drune_labels, state)

void init(Label* label, int32_t x, int32_t y, uint16_t sizeCode, int spriteCount, const char* text,
          const TFont* font, unsigned ink, unsigned shadow, unsigned priority, bool rightToLeft) {
    const OamSize size = sizeCode < 12 ? oamSizes[sizeCode] : OamSize{0, 0};
    spriteCount &= kCountMask;
    // Tiles are 8 by 8 pixels: a 32 by 16 sprite takes 512 / 64 = 8, and four of them 32.
    const int perSprite = size.width * size.height / 64;
    const int need = perSprite * spriteCount;
    // Reads the label's previous contents, so a fresh label must be zeroed; stale counts would
    // free tiles it does not own.
    const int held = count(label) * label->tilesPerSprite;
    int first = firstTile(label);
    if (need != held || (need && !label->tilesPerSprite)) {
        if (label->tilesPerSprite) tiles::freeObjTiles(first);
        first = need ? tiles::allocObjTiles(need, log2Of(perSprite)) : 0;
    }
    // Zero marks a label without tiles, which render, draw and destroy test for.
    label->tilesPerSprite = static_cast<uint8_t>(need ? perSprite : 0);
    label->attr2 = static_cast<uint32_t>(first & 0x7FF) | (priority & 3) << 11;
    label->spriteCount = static_cast<uint8_t>((label->spriteCount & ~kCountMask) | (need ? spriteCount : 0));
    label->flags = static_cast<uint8_t>(rightToLeft ? kRightToLeft : 0);
    const unsigned code = sizeCode < 12 ? sizeCode : 0;
    label->attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | (code & 3) << 14;
    label->attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16 | (code >> 2) << 14;
    label->colours = static_cast<uint8_t>((shadow & 15) << 4 | (ink & 15));
    label->font = font;
    put(label, text);
}

void put(Label* label, const char* text) {
    label->flags |= kRerender;
    // The pointer is kept, not the characters, so the text must live until the last render, and a
    // buffer edited in place needs another put.
    label->text = text;
    if (!text) {
        label->textWidth = 0;
        return;
    }
    // Measuring borrows tc and then gives the caller its context back; render leaves tc current.
    TTC* saved = tte_get_context();
    tte_set_context(&tc);
    tte_set_font(label->font);
    tte_set_pos(0, 0);
    tte_set_margins(0, 0, rowWidth(label), sizeOf(label).height);
    label->textWidth = static_cast<uint8_t>(tte_get_text_size(text).x);
    tte_set_context(saved);
}

void put(Label* label, const char* text, bool rightToLeft) {
    label->flags = static_cast<uint8_t>(rightToLeft ? label->flags | kRightToLeft : label->flags & ~kRightToLeft);
    put(label, text);
}

void render(Label* label, int inset, int down, void (*under)(Label*)) {
    if (label->tilesPerSprite) {
        prepare(label, inset, down);
        // Runs between the erase and the text, so what it draws lies beneath; ink and shadow are
        // set afterwards, whatever it did to them.
        if (under) under(label);
        tte_set_ink(label->colours & 15);
        tte_set_shadow(label->colours >> 4);
        if (label->text) write(label, label->text);
    }
    label->flags &= static_cast<uint8_t>(~kRerender);
}

void renderRainbow(Label* label) {
    if (label->tilesPerSprite) {
        prepare(label);
        shared::rainbow::write(label->text ? label->text : "", [label](const char* one) { write(label, one); },
                               (label->flags & kRightToLeft) != 0);
    }
    // Clearing the mark keeps draw from rendering the text again in plain ink, so this has to run
    // between put and draw.
    label->flags &= static_cast<uint8_t>(~kRerender);
}

void draw(Label* label) {
    if (!label->tilesPerSprite) return;
    if (label->flags & kRerender) render(label);
    const int n = count(label);
    // With objNum below n nothing is drawn, not even part of the row; tiles just rendered are kept
    // for the next draw.
    if (objs::objNum < n) return;
    const int64_t base = objs::objAlloc(n);
    OBJ_ATTR* oam = korri::kit::oamMem();
    const int w = sizeOf(label).width;
    const int x = xOf(label);
    for (int i = 0; i < n; ++i) {
        OBJ_ATTR& slot = oam[base + i];
        slot.attr0 = label->attr0;
        slot.attr1 = (label->attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x + i * w)) << 16;
        // Replaces the tile number alone: from tile 100 with 8 per sprite the entries get 100,
        // 108, 116.
        slot.attr2 = (label->attr2 & ~0x7FFu) | ((firstTile(label) + i * label->tilesPerSprite) & 0x7FF);
    }
}

int left(const Label* label) {
    int x = xOf(label);
    // Right-to-left text ends at the row's right edge: x 20, a 128-pixel row and text 50 wide give
    // 98.
    if (label->flags & kRightToLeft) x += rowWidth(label) - label->textWidth;
    // An x of 500 reads as -12, just off the left edge.
    return x >= 384 ? x - 512 : x;
}

int right(const Label* label) {
    return xOf(label) + ((label->flags & kRightToLeft) ? rowWidth(label) : label->textWidth);
}

void alignLeft(Label* label, int x) {
    // Solves left for x: a right-to-left edge wanted at 98 gives 98 - 128 + 50 = 20.
    setX(label, (label->flags & kRightToLeft) ? x - rowWidth(label) + label->textWidth : x);
}

void alignRight(Label* label, int x) {
    setX(label, (label->flags & kRightToLeft) ? x - rowWidth(label) : x - label->textWidth);
}

void alignCenter(Label* label, int x) {
    setX(label, (label->flags & kRightToLeft) ? x - rowWidth(label) + label->textWidth / 2
                                              : x - label->textWidth / 2);
}

void destroy(Label* label) {
    if (!label->tilesPerSprite) return;
    const int first = firstTile(label);
    // With both counts at 0 a second destroy does nothing and a later init reserves tiles anew.
    label->spriteCount &= static_cast<uint8_t>(~kCountMask);
    label->tilesPerSprite = 0;
    korri::kit::obj_tile_manager::freeObjTiles(first);
}

}  // namespace drune::labels
