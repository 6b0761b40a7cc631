// Text layers of the overlays: rectangles of background cells whose tiles
// the text engine writes into. The main layer uses the dialogue font, the
// small layer (also the name tag) the small font; the rainbow use of the main
// layer writes in cycling colours.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "korri/kit/oam.h"
#include "korri/tte/context.h"

namespace systems::overlay::overlaycommon {

// Extra pixels between lines, per language.
inline constexpr std::array<int16_t, 8> lineSpacingDialogue = {0, 0, 0, 0, 0, 0, 1, 0};
inline constexpr std::array<int16_t, 8> lineSpacingSmall = {0, 0, 0, 0, 1, 0, 1, 0};

struct PixelRect {
    int left, top, right, bottom;
};
struct TileRect {
    int x1, y1, x2, y2;  // columns x1 .. x2 - 1, rows y1 .. y2 - 1
};
// x1 = left / 8, y1 = top / 8, x2 = (right + 7) / 8, y2 = (bottom + 7) / 8.
TileRect tileRectOf(PixelRect rect);

struct OverlayCommonState {
    TTC tcMain{};
    TTC tcSmall{};
    int tx1 = 0, ty1 = 0, tx2 = 0, ty2 = 0;  // main layer
    int sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;  // small layer
    const uint16_t* mainTextEntries = nullptr;
    const uint16_t* smallTextEntries = nullptr;
    const uint8_t* mainTextTiles = nullptr;
    const uint8_t* smallTextTiles = nullptr;
    uint16_t* mainTextSeDest = nullptr;
    uint16_t* smallTextSeDest = nullptr;
    int mainTextFirstTid = 0;
    // The box's continue prompt: one 16 x 16 sprite, hidden until shown. The
    // overlays copy it into a sprite entry in their draw.
    OBJ_ATTR buttonObj = {ATTR0_HIDE, 0, 0, 0};
    bool operator==(const OverlayCommonState&) const = default;
};
extern OverlayCommonState state;

inline constexpr auto& tcMain = state.tcMain;
inline constexpr auto& tcSmall = state.tcSmall;
inline constexpr auto& tx1 = state.tx1;
inline constexpr auto& ty1 = state.ty1;
inline constexpr auto& tx2 = state.tx2;
inline constexpr auto& ty2 = state.ty2;
inline constexpr auto& sx1 = state.sx1;
inline constexpr auto& sy1 = state.sy1;
inline constexpr auto& sx2 = state.sx2;
inline constexpr auto& sy2 = state.sy2;
inline constexpr auto& mainTextEntries = state.mainTextEntries;
inline constexpr auto& smallTextEntries = state.smallTextEntries;
inline constexpr auto& mainTextTiles = state.mainTextTiles;
inline constexpr auto& smallTextTiles = state.smallTextTiles;
inline constexpr auto& mainTextSeDest = state.mainTextSeDest;
inline constexpr auto& smallTextSeDest = state.smallTextSeDest;
inline constexpr auto& mainTextFirstTid = state.mainTextFirstTid;
inline constexpr auto& buttonObj = state.buttonObj;

// Sets a layer up over any rectangle of the screen map: its cells get fresh
// tiles from firstTile on (a copy of what they showed), which become the
// layer's surface. Leaves the layer's context current; returns the next
// free tile. graphicTiles / graphicMap are the box graphic's own tile data and
// 32-wide map, used when the layer is erased.
int initMainText(int firstTile, const uint8_t* graphicTiles, const uint16_t* graphicMap, PixelRect rect,
                 uint16_t* screenMap);
int initSmallText(int firstTile, const uint8_t* graphicTiles, const uint16_t* graphicMap, PixelRect rect,
                  uint16_t* screenMap);

// Sets a layer up over text region `region` of background `bgId`, whose
// text cells already have tiles of their own (numbered column by column from
// the region's top-left cell) at the picture's tiles + tileOffset.
void initMainText(int bgId, int region, int tileOffset, uint16_t* screenMap);
void initSmallText(int bgId, int region, int tileOffset, uint16_t* screenMap);

// Erase a layer by copying the graphic's own tiles back into its cells.
void refreshMainTextTiles(int graphicFirstTile);
void refreshSmallTextTiles(int graphicFirstTile);
// Redraw the name-tag box (the small layer) for a name of the given width:
// its first column repeats under the name, the rest of the box follows. The
// right-to-left box is the mirror: its last column repeats under the name
// and the rest of the box comes before it.
void refreshNametagTiles(int nameWidth, int graphicFirstTile);
void refreshNametagTilesRtl(int nameWidth, int graphicFirstTile);

// The main layer over cleared tiles in the given palette bank.
int initRainbowMainText(int firstTile, int paletteBank, PixelRect rect, uint16_t* screenMap);
// Writes one character at a time, ink 2 first and 2 more for every next
// non-space character (after 12 back to 2), shadow one above the ink.
void writeRainbowText(const char* text);
void destroyRainbowTextTiles(uint16_t screenEntry);
// The rainbow's turn: colours 2..13 of a bank move two places toward the
// lower index.
void rotateRainbowColours(uint16_t* colours);

struct OverlaySbb {
    int first;
    int count;
};
// (24, 2) while window 0 is on in the display shadow, else (25, 1).
OverlaySbb getOverlaySbb();

// Shows frame `frame` at (x, y), taking tiles and the palette; when already
// shown it only moves.
void showButton(int x, int y, int frame);
// Gives the tiles and palette back and hides it; nothing when hidden.
void hideButton();
// Starts with the button hidden.
void moduleInit();

// Tile memory of the layers: background character block 2.
uint8_t* textTileBase();

// A window's two-line heading in the small font (ink 4, shadow 5) in text
// region `region` of background `bgId`: right to left in Arabic with the
// right margin 20 pixels in; in Chinese 3 pixels lower, as far as the region
// has room for all its lines.
void writeHeading(int bgId, int region, uint16_t text, uint16_t* screenMap);

// One row of a menu window: the text in the dialogue font in text region
// `region` of background `bgId`, centred on a width of `width` pixels from the
// region's left edge (right to left in Arabic, from the centre plus half the
// text), 2 pixels down; the highlighted row in ink 4 over shadow 3, the
// others in ink 7 over shadow 2.
void writeWindowRow(int bgId, int region, const char* text, int width, bool highlighted, uint16_t* screenMap);

// Width in pixels of a text in the dialogue font on one line (no margin
// breaks it); the current text context is left as it was.
int dialogueTextWidth(const char* text);

// An option line "LABEL: VALUE" in the current language: "%s : %s" in
// French, the fonts' full-width colon glyph and a blank in Chinese, "%s: %s"
// elsewhere. Writes at most `capacity` bytes, terminator included.
void formatOptionLine(char* out, std::size_t capacity, const char* label, const char* value);

}  // namespace systems::overlay::overlaycommon
