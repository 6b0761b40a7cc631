/*
 * Draws the line from rod to hook as pixels in a tile bitmap on a background layer. draw clears
 * the bitmap each frame, asks getEndOfRod for the near end, places the ripple, clips at the top of
 * the screen and plots the pixels. The map built by initLineBackground numbers the tiles in
 * reading order, which is what lets plot compute a pixel's address. The pixels share one palette
 * entry, so update recolours the whole line through writeColour without touching the bitmap.
 */
#include "minigames/fishinggame/fishing_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"

namespace minigames::fishinggame::fishing_line {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
using drune::types::Vec2i;

constexpr uint32_t kCharBlockBytes = 0x8000, kScreenBlockBytes = 0x800, kTileBytes = 32;
constexpr int kCharBlock = 1, kFirstScreenBlock = 20;
constexpr uint16_t kControl = 1 << 14 | kFirstScreenBlock << 8 | kCharBlock << 2 | 1;  // 512 x 256, priority 1
constexpr uint16_t kBg1On = 0x0200;
constexpr int kBank = 10;
constexpr int kWidth = 320, kHeight = 180, kTilesAcross = 40, kMapRows = 22;
constexpr int kSurfaceHeight = 180;

uint8_t* bitmap() { return korriGetTileMem() + kCharBlock * kCharBlockBytes; }
uint16_t* screenBlock(int k) {
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(korriGetSeMem()) + k * kScreenBlockBytes);
}

gfx::PalUsage* rippleUsage() { return &gfx::palUsages[gfx::staticGfxData[gfxFishingRipple].paletteId]; }

// Packs five bits per channel, so each must stay within 0..31 or it spills into the next. At rest:
// 24 + 24 * 32 + 28 * 1024 = 29464.
void writeColour(const FishingLine* line) {
    korri::kit::pal_manager::colorBuf[kLineColour] =
        static_cast<uint16_t>(line->red + line->green * 32 + line->blue * 1024);
}

// Sets `holding`, which destroy needs before it will give the tile and palette back.
void takeRipple(FishingLine* line) {
    const gfx::GfxData& g = gfx::staticGfxData[gfxFishingRipple];
    prop::setTile(line->rippleSprite, korri::kit::obj_tile_manager::allocObjTiles(1, 0));
    prop::setBank(line->rippleSprite, gfx::acquireObjPal(rippleUsage(), gfx::paletteColours(g), gfx::colourCountOf(g)));
    prop::copyFrame(line->rippleSprite, gfxFishingRipple, 0);
    line->holding = 1;
}

void plot(int32_t x, int32_t y) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kSurfaceHeight) return;
    // Two pixels share a byte, the even x in the low half. Pixel (13, 10) lies in tile 41, byte 41
    // * 32 + 2 * 4 + 2 = 1322, high half; the other half is kept.
    uint8_t& b = bitmap()[((y >> 3) * kTilesAcross + (x >> 3)) * kTileBytes + (y & 7) * 4 + ((x & 7) >> 1)];
    b = static_cast<uint8_t>(x & 1 ? (b & 0x0F) | 0x10 : (b & 0xF0) | 0x01);
}

// A straight one-pixel line, both ends drawn, pixels off the surface left out.
void drawLine(Vec2i a, Vec2i b) {
    const int32_t dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    const int32_t sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    // Bresenham's error term, good for any slope and direction. From (0, 0) to (3, 1) it plots (0,
    // 0), (1, 0), (2, 1), (3, 1).
    int32_t err = dx + dy;
    for (;;) {
        plot(a.x, a.y);
        if (a.x == b.x && a.y == b.y) return;
        const int32_t e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            a.x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            a.y += sy;
        }
    }
}

// Cast and catch: the rod tip by the graphic frame shown (0..7).
constexpr Vec2i kCastTips[8] = {{-28, -24}, {-34, -23}, {-19, -40}, {1, -36}, {1, -32}, {-44, -15}, {-60, 11}, {-50, -2}};


}  // namespace

void init(FishingLine* line) {
    *line = {};
    // The colours come before initLineBackground, which writes them to the palette.
    line->red = kRestRed;
    line->green = kRestGreen;
    line->blue = kRestBlue;
    initLineBackground(line);
    line->rippleSprite = prop::spriteWords(gfxFishingRipple, 0);
    takeRipple(line);
}

void clear(FishingLine*) {
    std::memset(bitmap(), 0, kBitmapTiles * kTileBytes);
    // The spare map entries all show this tile, so it must be blank as well.
    std::memset(bitmap() + kEmptyTile * kTileBytes, 0, kTileBytes);
}

void initLineBackground(FishingLine* line) {
    clear(line);
    korri::reg16(hw::reg::BG1CNT) = kControl;
    std::memset(screenBlock(kFirstScreenBlock + 1), 0, kScreenBlockBytes);
    drune::scenes::display |= kBg1On;
    writeColour(line);
    // Both blocks are first filled with the empty tile, then the bitmap's cells are laid over
    // them. Columns from 32 on go to the second block: row 2, column 35 is its entry 67 and shows
    // tile 115.
    for (int k = 0; k < 2; ++k) std::fill_n(screenBlock(kFirstScreenBlock + k), 1024, uint16_t{kBank << 12 | kEmptyTile});
    for (int row = 0; row < kMapRows; ++row)
        for (int col = 0; col < kTilesAcross; ++col)
            screenBlock(kFirstScreenBlock + col / 32)[row * 32 + col % 32] =
                static_cast<uint16_t>(kBank << 12 | (row * kTilesAcross + col));
}

void update(FishingLine* line) {
    if (game->state == fgFinale) {
        // The clamped difference is halved to -256..256, which keeps the channels within 0..31.
        // Even strength gives red 31, green 31; a lead of 256 gives t = 128 and red 16; 512 or
        // more gives red 0.
        const int32_t t = std::clamp(game->tugPower - game->finaleStrength, -512, 512) * 128 >> 8;
        if (t <= 0) {
            line->red = 31;
            line->green = 31 - ((-t * 31) >> 8);
        } else {
            line->red = 31 - ((t * 31) >> 8);
            line->green = 31;
        }
        line->blue = 10;
    } else {
        // One step per channel and frame, so green fading in from 0 needs 24 frames.
        line->red = approach(static_cast<int32_t>(line->red), kRestRed, 1);
        line->green = approach(static_cast<int32_t>(line->green), kRestGreen, 1);
        line->blue = approach(static_cast<int32_t>(line->blue), kRestBlue, 1);
    }
    writeColour(line);
}

// Adds a pixel offset for the angler's state to his screen position, mirrored when his sprite is
// flipped. An unlisted state or a frame past the table gives his position itself.
Vec2i getEndOfRod() {
    const FishingDeduver& d = game->deduver;
    const auto& cam = drune::systems::camera::cameraOffset;
    const Vec2i at = {(d.pos.x >> 8) - cam.x, (d.pos.y >> 8) - cam.y};
    Vec2i off{};
    switch (d.state) {
        case mwIdle: off = {-34, -26}; break;
        case mwCast:
        case mwCatch: {
            const uint16_t f = prop::graphicFrame(d.anim);
            off = f < 8 ? kCastTips[f] : Vec2i{};
            break;
        }
        case mwWait: off = {-50, -1}; break;
        // With the hook less than 30 px to either side, the rod points straight up.
        case mwFinale: off = {std::abs((d.pos.x >> 8) - (game->hook.pos.x >> 8)) < 30 ? 0 : -25, -25}; break;
        default: break;
    }
    const bool flipped = d.sprite.attr1 & prop::kHFlip;
    return {flipped ? at.x - off.x : at.x + off.x, at.y + off.y};
}

void draw(FishingLine* line) {
    clear(line);
    // With no scroll, bitmap coordinates are screen coordinates.
    korri::reg16(hw::reg::BG1HOFS) = 0;
    korri::reg16(hw::reg::BG1VOFS) = 0;
    const auto& cam = drune::systems::camera::cameraOffset;
    Vec2i r = getEndOfRod();
    Vec2i h = {(game->hook.pos.x >> 8) - cam.x, (game->hook.pos.y >> 8) - 5 - cam.y};
    const int32_t w = (kWaterLine - cam.y * 256) >> 8;
    // A level line needs neither the crossing nor the clip: both ends lie
    // on one screen row, drawn as they are (or not at all above the screen).
    const bool level = h.y == r.y;
    // The ripple needs the hook's end below the surface and the crossing on or near the screen.
    // Testing `level` first also keeps the division from meeting zero.
    if (!level && w < h.y && r.x >= -8 && r.x < kWidth && w >= -8 && w < kHeight && line->holding) {
        // The share of the height down to the water, in 1/256, times the width. From (100, 40) to
        // (180, 120) with water at row 60: 64/256 of 80 is 20, so the ripple centres on x 120.
        const int32_t along = (std::abs(((w - r.y) << 8) / (h.y - r.y)) * (h.x - r.x)) >> 8;
        prop::putSprite(line->rippleSprite, r.x + along - 4, w - 4);
    }
    if (!level) {
        // Slides the end above the screen along the line to row 0: from (100, -20) to (140, 60)
        // the start becomes (110, 0).
        if (r.y < 0) {
            r.x += (std::abs((r.y << 8) / (h.y - r.y)) * (h.x - r.x)) >> 8;
            r.y = 0;
        } else if (h.y < 0) {
            // Here the fraction is negative, which pulls the hook's end back towards the rod.
            h.x += (((h.y << 8) / (r.y - h.y)) * (h.x - r.x)) >> 8;
            h.y = 0;
        }
    } else if (r.y < 0) {
        return;
    }
    drawLine(r, h);
}

// Unlike plot it checks no range, so the caller must pass a point on the surface.
int pixelAt(int32_t x, int32_t y) {
    const uint8_t b = bitmap()[((y >> 3) * kTilesAcross + (x >> 3)) * kTileBytes + (y & 7) * 4 + ((x & 7) >> 1)];
    return x & 1 ? b >> 4 : b & 0x0F;
}

// `holding` makes a second call harmless, so destroy may follow suspend.
void destroy(FishingLine* line) {
    if (!line->holding) return;
    korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(line->rippleSprite));
    gfx::releaseObjPal(rippleUsage());
    line->holding = 0;
}

void resume(FishingLine* line) {
    initLineBackground(line);
    clear(line);
    if (!line->holding) takeRipple(line);
}

}  // namespace minigames::fishinggame::fishing_line
