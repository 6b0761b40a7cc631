/*
 * Shows three title pieces that glide to wherever they are sent. For each one, init takes a
 * palette and tiles and copies the pictures, setTarget names a goal, update eases toward it and
 * draw places the sprites that touch the screen. Wide pictures are rows of sprites reading
 * successive tiles of one block. Positions are 24.8, and destroy must match what init took.
 */
#include "minigames/dozidozivo/title_logo.h"

#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "minigames/dozidozivo/sprite_words.h"
#include "savedata.h"

namespace minigames::dozidozivo::title_logo {

namespace {

namespace sw = sprite_words;
namespace kg = korri::graphics;

// Size codes hold the shape above the low two bits and the size in them: 7 is shape 1, size 3.
constexpr uint16_t kSquare32 = 2, kSquare64 = 3, kWide32x8 = 5, kWide64x32 = 7, kTall8x16 = 8;
constexpr int kLogoPriority = 1, kCaptionPriority = 0;

uint8_t language() {
    const uint8_t l = getLanguage();
    // The graphic tables have eight entries, so an unknown language falls back to the first.
    return l < 8 ? l : 0;
}

int takeTitlePalette() { return sw::takePalette(kg::palUsages[kPaletteId], kColoursOffset, kColours); }
void giveTitlePalette(int& bank) {
    if (bank >= 0) kg::releaseObjPal(&kg::palUsages[kPaletteId]);
    bank = -1;
}

// Tiles for a graphic's frames, copied in; the sprite's words.
int takeFrames(uint16_t graphic, int tiles, uint16_t sizeCode, int priority, int bank, uint32_t& a0, uint32_t& a1,
               uint32_t& a2) {
    const int tile = sw::takeTiles(tiles);
    const kg::GfxData& g = kg::staticGfxData[graphic];
    // All frames are copied one after another, so draw can reach each by a tile offset; the tiles
    // asked for must cover them. A frame count of 0 is treated as 1.
    sw::copyFrames(tile, graphic, 0, g.frameCount ? g.frameCount : 1);
    a0 = sw::shapeWord(sizeCode, 0);
    a1 = sw::sizeWord(sizeCode);
    a2 = sw::tileWord(tile < 0 ? 0 : tile, priority, bank < 0 ? 0 : bank);
    return tile;
}

void put(uint32_t a0, uint32_t a1, uint32_t a2, int32_t x, int32_t y, int tileOffset) {
    // When no entry is left, this part is simply missing for the frame.
    sw::putPlain(a0, a1, a2 + static_cast<uint32_t>(tileOffset), x, y);
}

// One comparison checks both ends, since a negative value becomes a huge unsigned one.
bool within(int32_t v, uint32_t most) { return static_cast<uint32_t>(v) <= most; }

void easeAll(Vec2i& position, Vec2i target) {
    position.x = ease(position.x, target.x);
    position.y = ease(position.y, target.y);
}

}  // namespace

const uint16_t logoGraphics[8] = {870, 870, 870, 870, 870, 870, 873, 870};
const uint16_t logoBottomGraphics[8] = {871, 871, 871, 871, 871, 871, 874, 871};
const uint16_t logoExtraGraphics[8] = {872, 872, 872, 872, 872, 872, 875, 872};
const uint16_t andDeduverGraphics[8] = {877, 877, 877, 877, 877, 877, 878, 877};

// Covers an eighth of the remaining distance a call: 2560 away moves 320. The shift rounds down,
// so a move toward smaller values arrives exactly, while one toward larger values stops up to
// 7/256 of a pixel short.
int32_t ease(int32_t position, int32_t target) {
    if (position == target) return position;
    return position + ((target - position) * 32 >> 8);
}

void init(LogoPiece* p, Vec2i position) {
    *p = {};
    const uint8_t l = language();
    // The logo counts as three palette users, one for each of its graphics. If the first call
    // fails, the other two fail as well and add none, so one bank number speaks for all three.
    p->bank = takeTitlePalette();
    takeTitlePalette();
    takeTitlePalette();
    // 96 tiles are three 64 x 32 sprites of 32 tiles; the bottom row's 24 are six 32 x 8 sprites
    // of 4.
    p->tile = takeFrames(logoGraphics[l], 96, kWide64x32, kLogoPriority, p->bank, p->attr0, p->attr1, p->attr2);
    p->bottomTile = takeFrames(logoBottomGraphics[l], 24, kWide32x8, kLogoPriority, p->bank, p->bottomAttr0,
                               p->bottomAttr1, p->bottomAttr2);
    p->extraTile = takeFrames(logoExtraGraphics[l], 2, kTall8x16, kLogoPriority, p->bank, p->extraAttr0, p->extraAttr1,
                              p->extraAttr2);
    // Starting on its own target keeps the piece still until setTarget.
    p->position = p->target = position;
}

void init(AndDeduverPiece* p, Vec2i position) {
    *p = {};
    p->bank = takeTitlePalette();
    // 80 tiles are five 32 x 32 sprites of 16 tiles.
    p->tile = takeFrames(andDeduverGraphics[language()], 80, kSquare32, kCaptionPriority, p->bank, p->attr0, p->attr1,
                         p->attr2);
    p->position = p->target = position;
}

void init(MaxStickerPiece* p, Vec2i position) {
    *p = {};
    const kg::GfxData& g = kg::staticGfxData[kg::gfxShooterMaxSticker];
    // The sticker uses its graphic's own palette, not the one shared by the logo and caption.
    p->bank = sw::takePalette(g);
    p->tile = takeFrames(kg::gfxShooterMaxSticker, 64, kSquare64, kCaptionPriority, p->bank, p->attr0, p->attr1,
                         p->attr2);
    p->position = p->target = position;
}

void setTarget(LogoPiece* p, Vec2i target) { p->target = target; }
void setTarget(AndDeduverPiece* p, Vec2i target) { p->target = target; }
void setTarget(MaxStickerPiece* p, Vec2i target) { p->target = target; }

void update(LogoPiece* p) { easeAll(p->position, p->target); }
void update(AndDeduverPiece* p) { easeAll(p->position, p->target); }
void update(MaxStickerPiece* p) { easeAll(p->position, p->target); }

void draw(const LogoPiece* p) {
    const int32_t x = p->position.x >> 8, y = p->position.y >> 8;
    if (x >= 320 || y >= 180 || p->bank < 0) return;
    // The logo is 32 lines plus a bottom row of 8, so at y = -40 nothing of it is left on screen.
    if (y >= -39) {
        if (p->tile >= 0)
            for (int i = 0; i < 3; ++i) {
                const int32_t sx = x + 64 * i;
                // Each sprite is tested alone, so a half-visible logo spends entries only on the
                // parts that show.
                if (sx >= -63 && sx <= 319) put(p->attr0, p->attr1, p->attr2, sx, y, 32 * i);
            }
        if (p->bottomTile >= 0)
            for (int i = 0; i < 6; ++i)
                if (within(x + 31 + 32 * i, 350))
                    put(p->bottomAttr0, p->bottomAttr1, p->bottomAttr2, x + 32 * i, y + 32, 4 * i);
    }
    // The narrow extra piece sits right of the three 64-pixel sprites, at x + 192, and has its own
    // height of 16 to test.
    if (p->extraTile >= 0 && y >= -16 && y <= 179 && within(x + 200, 327))
        put(p->extraAttr0, p->extraAttr1, p->extraAttr2, x + 192, y, 0);
}

void draw(const AndDeduverPiece* p) {
    const int32_t x = p->position.x >> 8, y = p->position.y >> 8;
    if (y >= 180 || y < -31 || x >= 320 || p->tile < 0 || p->bank < 0) return;
    for (int i = 0; i < 5; ++i)
        if (within(x + 31 + 32 * i, 350)) put(p->attr0, p->attr1, p->attr2, x + 32 * i, y, 16 * i);
}

void draw(const MaxStickerPiece* p) {
    const int32_t x = p->position.x >> 8, y = p->position.y >> 8;
    if (p->tile < 0 || p->bank < 0) return;
    // Adding 64 before the unsigned comparison admits x from -64 to 319 and y from -64 to 179.
    if (static_cast<uint32_t>(x + 64) < 384 && static_cast<uint32_t>(y + 64) < 244) put(p->attr0, p->attr1, p->attr2, x, y, 0);
}

void destroy(LogoPiece* p) {
    sw::giveTiles(p->tile);
    sw::giveTiles(p->bottomTile);
    sw::giveTiles(p->extraTile);
    p->tile = p->bottomTile = p->extraTile = -1;
    // Two of the three users from init go here and the third in giveTitlePalette, which must come
    // last because it sets the bank to -1.
    if (p->bank >= 0) {
        kg::releaseObjPal(&kg::palUsages[kPaletteId]);
        kg::releaseObjPal(&kg::palUsages[kPaletteId]);
    }
    giveTitlePalette(p->bank);
}

void destroy(AndDeduverPiece* p) {
    sw::giveTiles(p->tile);
    p->tile = -1;
    giveTitlePalette(p->bank);
}

void destroy(MaxStickerPiece* p) {
    sw::giveTiles(p->tile);
    p->tile = -1;
    // Released through the graphic's palette number, the same route by which init took it.
    if (p->bank >= 0) kg::releaseObjPal(&kg::palUsages[kg::staticGfxData[kg::gfxShooterMaxSticker].paletteId]);
    p->bank = -1;
}

}  // namespace minigames::dozidozivo::title_logo
