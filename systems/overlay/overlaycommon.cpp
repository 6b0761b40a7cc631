/*
 * Writes overlay text into background tiles and keeps the one button sprite that overlays share.
 * Text goes to a main or a small layer, each with its own writer context, font and colours. An
 * init given a background id draws in the tiles a picture's region already uses; one given a first
 * tile moves the area to fresh tiles. Either records the area, the source picture and the map,
 * from which the refresh functions later wipe the text, so an init must come first. It also leaves
 * its layer's context current, so the tte calls that follow write there.
 */
#include "systems/overlay/overlaycommon.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "drune/fonts.h"
#include "drune/lib/rluncompvram.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/shared/langs.h"
#include "drune/shared/rainbow.h"
#include "drune/shared/utf8.h"
#include "drune/tte_rtl.h"
#include "drune/utils.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/writer.h"
#include "savedata.h"

namespace systems::overlay::overlaycommon {

constinit OverlayCommonState state;

namespace {

constexpr int kTextPaletteBank = 13;
constexpr int kMapWidth = 32;
constexpr int kTileBytes = 32;

// The colours are indexes into the palette bank. The two layers use different ones, so both can
// share bank 13 and still be coloured apart.
struct Layer {
    TTC* tc;
    const TFont* font;
    const std::array<int16_t, 8>* spacing;
    uint16_t ink, shadow, paper;
};
const Layer kMain = {&tcMain, &DialogueFont, &lineSpacingDialogue, 1, 2, 3};
const Layer kSmall = {&tcSmall, &SmallFont, &lineSpacingSmall, 4, 5, 6};

// Map entries have 10 bits for the tile, so the number wraps the same way here: 1030 means tile 6.
uint8_t* tileAt(int tile) { return textTileBase() + (tile & 0x3FF) * kTileBytes; }

void commonStart(const Layer& layer) {
    // The context must be chosen first, since the calls after it set up whichever one is current.
    tte_set_context(layer.tc);
    tte_init_base(layer.font, chr4c_drawg_b4cts, chr4c_erase);
    const uint8_t language = getLanguage();
    // A language without an entry in the eight-entry table uses the first spacing.
    tte_set_line_spacing((*layer.spacing)[language < 8 ? language : 0]);
}

void setSurface(const Layer& layer, int firstTile, TileRect t, PixelRect rect, int paletteBank) {
    TTC* tc = layer.tc;
    // The surface covers whole tiles, so it can be larger than the text's rectangle; the margins
    // below cut it back to that.
    srf_init(&tc->dst, SRF_CHR4C, tileAt(firstTile), (t.x2 - t.x1) * 8, (t.y2 - t.y1) * 8, 4,
             korri::kit::pal_manager::colorBuf + paletteBank * 16);
    tte_set_ink(layer.ink);
    tte_set_shadow(layer.shadow);
    tte_set_paper(layer.paper);
    // Margins count from the surface's corner, not the map's: a rectangle starting at x 195 begins
    // in tile column 24, at pixel 192, so its left margin is 3.
    tte_set_margins(rect.left - 8 * t.x1, rect.top - 8 * t.y1, rect.right - 8 * t.x1, rect.bottom - 8 * t.y1);
    tte_set_pos(tc->marginLeft, tc->marginTop);
}

int initText(const Layer& layer, int firstTile, const uint8_t* graphicTiles, const uint16_t* graphicMap,
             PixelRect rect, uint16_t* screenMap, TileRect& stored, const uint8_t*& tiles,
             const uint16_t*& entries, uint16_t*& seDest) {
    commonStart(layer);
    const TileRect t = tileRectOf(rect);
    stored = t;
    tiles = graphicTiles;
    entries = graphicMap;
    seDest = screenMap;
    int tile = firstTile;
    // Goes down each column before moving right, because a chr4c surface expects its tiles in
    // column order. Numbering them by rows would scatter the letters.
    for (int x = t.x1; x < t.x2; ++x) {
        for (int y = t.y1; y < t.y2; ++y) {
            uint16_t& cell = screenMap[y * kMapWidth + x];
            // The old tile number must be read before the cell is changed, as it is the source of
            // the copy.
            const int shown = cell & 0x3FF;
            // Keeps the cell's palette and flip bits and swaps only the tile. With the old tile's
            // pixels copied, the picture still shows behind the text, and other cells using that
            // tile stay free of it.
            cell = static_cast<uint16_t>((cell & 0xFC00) | (tile & 0x3FF));
            drune::utils::copyTile(tileAt(tile), tileAt(shown));
            ++tile;
        }
    }
    setSurface(layer, firstTile, t, rect, kTextPaletteBank);
    // The first tile after the ones taken, for the caller to pass to its next text: 6 columns by 2
    // rows from 355 return 367.
    return tile;
}

// Copies the graphic's tile for cell (sourceColumn, row) into the tile that
// the live map shows at (column, row).
void restoreCell(const uint8_t* tiles, const uint16_t* entries, const uint16_t* seDest, int column,
                 int sourceColumn, int row, int graphicFirstTile) {
    const int live = seDest[row * kMapWidth + column] & 0x3FF;
    // Map entries count tiles from where the graphic was loaded: entry 130 of a graphic loaded at
    // 100 is its tile 30, at byte 960. A negative result is a tile outside the graphic, and the
    // cell is left as it is.
    const int own = (entries[row * kMapWidth + sourceColumn] & 0x3FF) - graphicFirstTile;
    if (own < 0) return;
    drune::utils::copyTile(tileAt(live), tiles + own * kTileBytes);
}

void refresh(const TileRect& t, const uint8_t* tiles, const uint16_t* entries, const uint16_t* seDest,
             int graphicFirstTile) {
    // Also covers text set up without a source picture, such as the rainbow text or a caller
    // passing null: there is nothing to copy back.
    if (!tiles || !entries || !seDest) return;
    for (int x = t.x1; x < t.x2; ++x)
        for (int y = t.y1; y < t.y2; ++y) restoreCell(tiles, entries, seDest, x, x, y, graphicFirstTile);
}

// Tile data of a picture as stored, or unpacked into scratch when it is
// run-length packed (null when it does not fit).
const uint8_t* pictureTiles(const korri::backgrounds::BgData& bg, int bgId, std::vector<uint8_t>& scratch) {
    const uint32_t* data = korriBgImgData[bgId];
    if (!data) return nullptr;
    if (!bg.tileCompression) return reinterpret_cast<const uint8_t*>(data);
    // The first word of packed data holds the unpacked size above its low 8 bits; anything over
    // 65536 bytes is refused before memory is taken.
    const uint32_t size = data[0] >> 8;
    if (size > 0x10000) {
        korri::log("overlay text: packed tiles too large to restore");
        return nullptr;
    }
    scratch.assign(size + 4, 0);
    drune::lib::rluncompvram::rlUncompVram(data, scratch.data());
    // The result points into scratch, so it holds only until that vector is filled again.
    return scratch.data();
}

// One buffer per layer: the layers keep pointers into them, and with a shared one, setting up the
// small text would spoil the tiles the main text is restored from.
std::vector<uint8_t> gMainScratch;
std::vector<uint8_t> gSmallScratch;

void initRegion(const Layer& layer, int bgId, int region, int tileOffset, uint16_t* screenMap, TileRect& stored,
                const uint8_t*& tiles, const uint16_t*& entries, uint16_t*& seDest, std::vector<uint8_t>& scratch,
                int* firstTileOut) {
    commonStart(layer);
    // A bad background or region, or a packed map, returns with the layer's context current but
    // its recorded area, picture and surface unchanged.
    if (bgId <= 0 || static_cast<std::size_t>(bgId) >= korri::backgrounds::staticBgCount) return;
    const auto& bg = korri::backgrounds::staticBgData[bgId];
    if (region < 0 || region >= bg.regionCount || bg.mapCompression) return;
    const auto& r = bg.regions[region];
    const PixelRect rect{r.x1, r.y1, r.x2, r.y2};
    const TileRect t = tileRectOf(rect);
    stored = t;
    entries = korriBgMapData[bgId];
    tiles = pictureTiles(bg, bgId, scratch);
    seDest = screenMap;
    // No tiles are copied here: the text is drawn straight into those the picture shows, starting
    // with its top left cell's. The region's tiles must therefore be numbered in column order, as
    // the surface expects.
    const int first = (entries[t.y1 * bg.width + t.x1] & 0x3FF) + tileOffset;
    if (firstTileOut) *firstTileOut = first;
    setSurface(layer, first, t, rect, kTextPaletteBank);
}

}  // namespace

// Rounds outwards to whole tiles, with the right and bottom ends exclusive: x from 19 to 155
// covers columns 2 to 19, given as 2 and 20.
TileRect tileRectOf(PixelRect r) { return {r.left / 8, r.top / 8, (r.right + 7) / 8, (r.bottom + 7) / 8}; }

uint8_t* textTileBase() { return korriMem()->vram + 0x10000; }

void initMainText(int bgId, int region, int tileOffset, uint16_t* screenMap) {
    // Starts from the current area, so that when initRegion returns early the same values are
    // written back.
    TileRect t{tx1, ty1, tx2, ty2};
    initRegion(kMain, bgId, region, tileOffset, screenMap, t, mainTextTiles, mainTextEntries, mainTextSeDest,
               gMainScratch, &mainTextFirstTid);
    tx1 = t.x1, ty1 = t.y1, tx2 = t.x2, ty2 = t.y2;
}

void initSmallText(int bgId, int region, int tileOffset, uint16_t* screenMap) {
    TileRect t{sx1, sy1, sx2, sy2};
    initRegion(kSmall, bgId, region, tileOffset, screenMap, t, smallTextTiles, smallTextEntries, smallTextSeDest,
               gSmallScratch, nullptr);
    sx1 = t.x1, sy1 = t.y1, sx2 = t.x2, sy2 = t.y2;
}

int initMainText(int firstTile, const uint8_t* graphicTiles, const uint16_t* graphicMap, PixelRect rect,
                 uint16_t* screenMap) {
    TileRect t{};
    const int next = initText(kMain, firstTile, graphicTiles, graphicMap, rect, screenMap, t, mainTextTiles,
                              mainTextEntries, mainTextSeDest);
    tx1 = t.x1, ty1 = t.y1, tx2 = t.x2, ty2 = t.y2;
    // Only the main layer records its first tile; initSmallText has no counterpart.
    mainTextFirstTid = firstTile;
    return next;
}

int initSmallText(int firstTile, const uint8_t* graphicTiles, const uint16_t* graphicMap, PixelRect rect,
                  uint16_t* screenMap) {
    TileRect t{};
    const int next = initText(kSmall, firstTile, graphicTiles, graphicMap, rect, screenMap, t, smallTextTiles,
                              smallTextEntries, smallTextSeDest);
    sx1 = t.x1, sy1 = t.y1, sx2 = t.x2, sy2 = t.y2;
    return next;
}

void refreshMainTextTiles(int graphicFirstTile) {
    refresh({tx1, ty1, tx2, ty2}, mainTextTiles, mainTextEntries, mainTextSeDest, graphicFirstTile);
}

void refreshSmallTextTiles(int graphicFirstTile) {
    refresh({sx1, sy1, sx2, sy2}, smallTextTiles, smallTextEntries, smallTextSeDest, graphicFirstTile);
}

void refreshNametagTiles(int nameWidth, int graphicFirstTile) {
    if (!smallTextTiles || !smallTextEntries || !smallTextSeDest) return;
    const int w8 = nameWidth > 0 ? nameWidth / 8 : 0;
    for (int c = sx1; c < sx2; ++c) {
        // Stretches the tag for the name: its first column is repeated under the name and the rest
        // of the picture moves right. With sx1 = 2 and a name 40 wide, w8 is 5, so columns 2 to 6
        // show column 2, column 7 shows it again and column 8 shows column 3.
        const int source = c < sx1 + w8 ? sx1 : c - w8;
        for (int y = sy1; y < sy2; ++y)
            restoreCell(smallTextTiles, smallTextEntries, smallTextSeDest, c, source, y, graphicFirstTile);
    }
}

void refreshNametagTilesRtl(int nameWidth, int graphicFirstTile) {
    if (!smallTextTiles || !smallTextEntries || !smallTextSeDest) return;
    const int w8 = nameWidth > 0 ? nameWidth / 8 : 0;
    for (int c = sx1; c < sx2; ++c) {
        // The mirror image for right-to-left names: the last column is repeated and the rest moves
        // left. With sx2 = 20 and w8 = 5, columns 15 to 19 show column 19, as does column 14, and
        // column 13 shows column 18.
        const int source = c >= sx2 - w8 ? sx2 - 1 : c + w8;
        for (int y = sy1; y < sy2; ++y)
            restoreCell(smallTextTiles, smallTextEntries, smallTextSeDest, c, source, y, graphicFirstTile);
    }
}

int initRainbowMainText(int firstTile, int paletteBank, PixelRect rect, uint16_t* screenMap) {
    commonStart(kMain);
    const TileRect t = tileRectOf(rect);
    tx1 = t.x1, ty1 = t.y1, tx2 = t.x2, ty2 = t.y2;
    // No picture lies behind this text, so refreshMainTextTiles does nothing for it;
    // destroyRainbowTextTiles clears it through the map.
    mainTextTiles = nullptr;
    mainTextEntries = nullptr;
    mainTextSeDest = screenMap;
    mainTextFirstTid = firstTile;
    const int count = (t.x2 - t.x1) * (t.y2 - t.y1);
    // The tiles start blank instead of as copies, so whatever they held before does not show
    // around the letters.
    std::memset(tileAt(firstTile), 0, static_cast<size_t>(count) * kTileBytes);
    int tile = firstTile;
    for (int x = t.x1; x < t.x2; ++x)
        for (int y = t.y1; y < t.y2; ++y)
            screenMap[y * kMapWidth + x] = static_cast<uint16_t>((tile++ & 0x3FF) | (paletteBank & 15) << 12);
    setSurface(kMain, firstTile, t, rect, paletteBank);
    return tile;
}

void writeRainbowText(const char* text) { drune::shared::rainbow::write(text, tte_write); }

void rotateRainbowColours(uint16_t* colours) {
    const uint16_t first = colours[2], second = colours[3];
    // Moves entries 4 to 13 down by two and puts the saved first pair at the end. The ranges
    // overlap, so this has to be memmove. Only entries 2 to 13 take part, and six calls bring them
    // back to where they began.
    std::memmove(colours + 2, colours + 4, 10 * sizeof(uint16_t));
    colours[12] = first;
    colours[13] = second;
}

void destroyRainbowTextTiles(uint16_t screenEntry) {
    if (!mainTextSeDest) return;
    // Only the map is changed: each cell of the last main text area gets the given entry, and the
    // text's tiles keep their pixels.
    for (int x = tx1; x < tx2; ++x)
        for (int y = ty1; y < ty2; ++y) mainTextSeDest[y * kMapWidth + x] = screenEntry;
}


namespace {
// The hide bits also tell whether tiles and a palette are held, so showButton takes them once and
// hideButton gives them back once.
bool buttonShown() { return (buttonObj.attr0 & 0x300) != ATTR0_HIDE; }
}  // namespace

void showButton(int x, int y, int frame) {
    namespace gfx = korri::graphics;
    // An already visible button is only moved, its frame left as it was, which makes this cheap to
    // call on each step of a slide.
    if (buttonShown()) {
        // The position sits in the upper half of the word and the attribute bits in the lower. The
        // cast to 16 bits keeps a negative position from spilling into other bits.
        buttonObj.attr0 = (buttonObj.attr0 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
        buttonObj.attr1 = (buttonObj.attr1 & 0xFFFF) | static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16;
        return;
    }
    const gfx::GfxData& g = gfx::staticGfxData[gfx::gfxOverlayButton];
    buttonObj.attr0 = static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16;
    // Size 1 with the square shape is a 16 by 16 object: four tiles of 32 bytes, the 128 bytes
    // copied below.
    buttonObj.attr1 = static_cast<uint32_t>(static_cast<uint16_t>(x)) << 16 | 1u << 14;
    const int tile = korri::kit::obj_tile_manager::allocObjTiles(4, 2);
    const int bank = gfx::acquireObjPal(&gfx::palUsages[gfx::palOverlayButton],
                                        korriGfxPalData + g.paletteOffset / 2, 9);
    buttonObj.attr2 = static_cast<uint32_t>(bank & 31) << 16 | static_cast<uint32_t>(tile & 0x7FF);
    // Bits 16 and up stand for the object palette banks, so bank 3 sets bit 19. This keeps the
    // button at full colour while the screen behind it is darkened.
    drune::systems::fader::fadeExclusions |= uint64_t{1} << (16 + (bank & 31));
    const int frames = g.frameCount ? g.frameCount : 1;
    std::memcpy(korri::kit::obj_tile_manager::objTileMem(tile),
                gfx::frameWords(g, static_cast<std::size_t>(frame < 0 || frame >= frames ? 0 : frame)), 128);
}

void hideButton() {
    if (!buttonShown()) return;
    korri::graphics::releaseObjPal(&korri::graphics::palUsages[korri::graphics::palOverlayButton]);
    // The bank and the tile are read back from attr2, so it must still hold what showButton
    // stored.
    drune::systems::fader::fadeExclusions &= ~(uint64_t{1} << (16 + ((buttonObj.attr2 >> 16) & 31)));
    korri::kit::obj_tile_manager::freeObjTiles(static_cast<int>(buttonObj.attr2 & 0x7FF));
    // Hiding comes last and marks the button as given back; a second call then returns at the top.
    buttonObj.attr0 = (buttonObj.attr0 & ~0x300u) | ATTR0_HIDE;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(360, systems_overlay_overlaycommon, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_overlaycommon, state)

void writeHeading(int bgId, int region, uint16_t text, uint16_t* screenMap) {
    // Leaves the small layer's context current, so tc and all the tte calls below act on it.
    initSmallText(bgId, region, 0, screenMap);
    TTC* tc = tte_get_context();
    // Two lines of the small font a row apart: a letter's foot would touch
    // the top of one under it.
    if (tc->lineSpacing < 1) tte_set_line_spacing(1);
    const uint8_t language = getLanguage();
    const char* heading = drune::translations::getText(text, language);
    if (shared::langs::isRightToLeft(language)) {
        // Right-to-left text starts 20 pixels inside the margin and is written towards the left.
        tc->marginRight = static_cast<int16_t>(tc->marginRight - 20);
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(heading);
        return;
    }
    int lower = 0;
    if (language == shared::langs::langChineseSimplified) {
        // The text ends with a line break that adds no line of its own.
        std::string lines = heading;
        while (!lines.empty() && lines.back() == '\n') lines.pop_back();
        // Spare height in the box, limited to 3 pixels: margins 2 and 25 with text 22 high leave
        // 2, so the heading moves down by 2. Text that fills or exceeds the box stays at the top.
        const int room = tc->marginBottom - tc->marginTop + 1 - tte_get_text_size(lines.c_str()).y;
        lower = std::clamp(room, 0, 3);
    }
    tte_set_pos(tc->marginLeft, tc->marginTop + lower);
    tte_write(heading);
}

void writeWindowRow(int bgId, int region, const char* text, int width, bool highlighted, uint16_t* screenMap) {
    initMainText(bgId, region, 0, screenMap);
    TTC* tc = tte_get_context();
    // Must follow initMainText, which sets the layer's usual ink and shadow again on each call.
    tte_set_ink(highlighted ? 4 : 7);
    tte_set_shadow(highlighted ? 3 : 2);
    const int textWidth = tte_get_text_size(text).x;
    if (shared::langs::isRightToLeft(getLanguage())) {
        // Centred like the other branch, but the position is the text's right end: width 100 and
        // text 40 wide give 50 + 20 = 70 from the margin.
        tte_set_pos(tc->marginLeft + width / 2 + textWidth / 2, tc->marginTop + 2);
        tte_write_rtl(text);
    } else {
        // The same numbers give 50 - 20 = 30. Text wider than the row starts at the margin instead
        // of left of it.
        tte_set_pos(tc->marginLeft + std::max(0, width / 2 - textWidth / 2), tc->marginTop + 2);
        tte_write(text);
    }
}

int dialogueTextWidth(const char* text) {
    // A context of its own lets the width be measured without disturbing the layer being written;
    // the caller's context is put back before returning.
    static TTC measuring;
    TTC* previous = tte_get_context();
    measuring.font = &DialogueFont;
    measuring.marginLeft = 0;
    // The margin is as far right as it goes, so a long text is not wrapped and measured short.
    measuring.marginRight = 0x7FFF;
    tte_set_context(&measuring);
    const int width = tte_get_text_size(text).x;
    tte_set_context(previous);
    return width;
}

namespace {
// "%s" + the full-width colon's glyph code as UTF-8 + " %s".
constexpr auto kChineseOptionFormat = [] {
    // The bytes below are UTF-8's two-byte form, 110xxxxx 10xxxxxx, which only fits codes from
    // 0x80 to 0x7FF. Code 0x100, for example, would become C4 80.
    static_assert(kGlyphFullWidthColon >= 0x80 && kGlyphFullWidthColon < 0x800, "a two-byte glyph code");
    std::array<char, 9> f = {'%', 's', static_cast<char>(0xC0 | kGlyphFullWidthColon >> 6),
                             static_cast<char>(0x80 | (kGlyphFullWidthColon & 0x3F)), ' ', '%', 's', '\0', '\0'};
    return f;
}();
}  // namespace

void formatOptionLine(char* out, std::size_t capacity, const char* label, const char* value) {
    const char* format = "%s: %s";
    switch (getLanguage()) {
        // French puts a space before the colon as well as after it.
        case shared::langs::langFrench: format = "%s : %s"; break;
        case shared::langs::langChineseSimplified: format = kChineseOptionFormat.data(); break;
        default: break;
    }
    // A null label or value is written as empty text, so the separator still appears.
    korri::posprintf::format(out, capacity, format, label ? label : "", value ? value : "");
}

OverlaySbb getOverlaySbb() {
    // Bit 13 of the display control word switches window 0 on, so the choice follows whether the
    // current scene uses that window.
    return (drune::scenes::display & (1u << 13)) ? OverlaySbb{24, 2} : OverlaySbb{25, 1};
}

}  // namespace systems::overlay::overlaycommon
