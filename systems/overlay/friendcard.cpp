#include "systems/overlay/friendcard.h"

#include <algorithm>
#include <cstring>

#include "drune/fonts.h"
#include "drune/lib/rluncompvram.h"
#include "drune/tte_rtl.h"
#include "korri/backgrounds/bgdata.h"
#include "korri/backgrounds/bgnames.h"
#include "korri/platform.h"
#include "korri/posprintf.h"
#include "korri/tte/writer.h"
#include "savedata.h"
#include "systems/overlay/friendpopup.h"

namespace systems::overlay::friendpopup::card {

namespace oc = overlaycommon;
namespace bgs = korri::backgrounds;

// ---------------------------------------------------------------- pictures

// Unpacks or copies a picture's tiles to `tile` of char block 2; returns how
// many tiles it has.
int loadTiles(uint16_t id, int tile) {
    const auto& bg = bgs::staticBgData[id];
    uint8_t* dest = oc::textTileBase() + tile * kTileBytes;
    if (bg.tileCompression) {
        drune::lib::rluncompvram::rlUncompVram(korriBgImgData[id], dest);
        return static_cast<int>((korriBgImgData[id][0] >> 8) / kTileBytes);
    }
    std::memcpy(dest, korriBgImgData[id], 4u * bg.tileLength);
    return bg.tileLength * 4 / kTileBytes;
}

// Copies a 32-wide picture's map into map rows from `row` on, each cell's
// tile moved by `tileOffset` and its bank given by `bankOf`.
void copyMap(uint16_t id, int row, int tileOffset, int (*bankOf)(int)) {
    const auto& bg = bgs::staticBgData[id];
    const uint16_t* src = korriBgMapData[id];
    uint16_t* dest = screenBlocks() + row * kMapWidth;
    for (int i = 0; i < bg.width * bg.height && i < kMapWidth * (32 - row); ++i) {
        const uint16_t cell = src[i];
        const int tile = (cell & 0x3FF) + tileOffset;
        dest[i] = static_cast<uint16_t>((cell & 0x0C00) | (tile & 0x3FF) | (bankOf(cell >> 12) & 15) << 12);
    }
}

void loadPalette(uint16_t id, int bank) {
    const auto& bg = bgs::staticBgData[id];
    std::memcpy(bgBank(bank), korriBgPalData[id], 2u * std::min<int>(bg.paletteLength, 16));
}

// ---------------------------------------------------------------- texts

namespace {

// The description's first line from the name region's top: under the
// name's cell (12 rows) and the dashed rule under it, a row clear of each.
constexpr int kDescriptionDown = 14;

// Breaks a text at its spaces so that no line is wider than `width` pixels
// in the current font; texts without spaces break where the writer does.
void wrapWords(char* out, std::size_t capacity, const char* source, int width) {
    drune::tte_rtl::copyString(out, capacity, source);
    TTC* tc = tte_get_context();
    const int16_t keep = tc->marginRight;
    tc->marginRight = 0x3FFF;
    char line[256];
    char* start = out;
    char* lastSpace = nullptr;
    for (char* q = out;; ++q) {
        const bool end = *q == '\0' || *q == '\n';
        if (*q == ' ' || end) {
            const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(q - start), sizeof line - 1);
            std::memcpy(line, start, n);
            line[n] = '\0';
            if (tte_get_text_size(line).x > width && lastSpace) {
                *lastSpace = '\n';
                start = lastSpace + 1;
                lastSpace = nullptr;
                q = start - 1;  // measure the new line again from its start
                continue;
            }
            if (*q == '\0') break;
            if (*q == '\n') {
                start = q + 1;
                lastSpace = nullptr;
            } else {
                lastSpace = q;
            }
        }
    }
    tc->marginRight = keep;
}

// The current layer's text from x (its mirror in Arabic, right to left),
// its lines broken at words within the layer's margins; the lines after the
// first start there too.
bool writeWrapped(const char* s, int x, int y) {
    TTC* tc = tte_get_context();
    const int indent = x - tc->marginLeft;
    char wrapped[256];
    if (rtl()) {
        tc->marginRight = static_cast<int16_t>(tc->marginRight - indent);
        wrapWords(wrapped, sizeof wrapped, s, tc->marginRight - tc->marginLeft);
        tte_set_pos(tc->marginRight, y);
        tte_write_rtl(wrapped);
    } else {
        tc->marginLeft = static_cast<int16_t>(x);
        wrapWords(wrapped, sizeof wrapped, s, tc->marginRight - tc->marginLeft);
        tte_set_pos(x, y);
        tte_write(wrapped);
    }
    return tc->cursorY + tc->font->charH <= tc->marginBottom + 1;
}

// The small font, its lines a row apart at least (a letter's foot would
// touch the top of one under it).
void smallFont() {
    tte_set_font(&SmallFont);
    tte_set_line_spacing(std::max<int16_t>(1, oc::lineSpacingSmall[language()]));
}

}  // namespace

void writeStrip() {
    const uint16_t id = bgs::bgFriendCounter;
    const bool arabic = rtl();
    oc::initMainText(id, kStripRegionLabel, kClearTile, screenBlocks());
    const char* label = text(txtFriends);
    TTC* tc = tte_get_context();
    // A label that would touch the count takes the small font.
    if (tte_get_text_size(label).x > tc->marginRight - tc->marginLeft - 3) {
        oc::initSmallText(id, kStripRegionLabel, kClearTile, screenBlocks());
        tc = tte_get_context();
        tc->cursorY = static_cast<int16_t>(tc->marginTop + 3);
    }
    tte_set_ink(3);
    tte_set_shadow(4);
    if (arabic) {
        tte_set_pos(tc->marginRight, tc->cursorY);
        tte_write_rtl(label);
    } else {
        tte_set_pos(tc->marginLeft, tc->cursorY);
        tte_write(label);
    }

    oc::initMainText(id, kStripRegionCount, kClearTile, screenBlocks());
    tc = tte_get_context();
    tte_set_ink(3);
    tte_set_shadow(4);
    char count[16];
    const int made = savedata::sav.friendCount;
    korri::posprintf::format(count, sizeof count, "%d/%d", made, kFriendTotal);
    if (arabic) {
        tte_set_pos(tc->marginRight, tc->marginTop);  // the longest count fills the region
        tte_write_rtl(count);
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(count);
    }
}

void writeCard(int id) {
    const friends::FriendData& f = friends::friendData[id];
    const uint16_t bg = f.cardBackground;
    const bool arabic = rtl();
    uint16_t* map = screenBlocks();
    const int offset = state.cardFirstTile;

    oc::initSmallText(bg, kRegionHeading, offset, map);
    TTC* tc = tte_get_context();
    tte_set_ink(6);
    tte_set_shadow(7);
    if (arabic) {
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(text(txtFriendCard));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(text(txtFriendCard));
    }

    oc::initMainText(bg, kRegionNumber, offset, map);
    tc = tte_get_context();
    tc->marginRight = static_cast<int16_t>(tc->marginRight + 1);
    tte_set_ink(4);
    tte_set_shadow(5);
    char number[8];
    korri::posprintf::format(number, sizeof number, "%02d", id + 1);
    const int nudge = (number[0] == '1') + (number[1] == '1');
    tte_set_pos(tc->marginLeft + nudge, tc->marginTop);
    tte_write(number);

    oc::initMainText(bg, kRegionName, offset, map);
    tc = tte_get_context();
    bool fits = tte_get_text_size(text(f.name)).x <= tc->marginRight - tc->marginLeft;
    tte_set_ink(3);
    tte_set_shadow(4);
    if (arabic) {
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(text(f.name));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(text(f.name));
    }
    oc::initSmallText(bg, kRegionName, offset, map);
    smallFont();
    tc = tte_get_context();
    tte_set_ink(3);
    tte_set_shadow(4);
    fits = writeWrapped(text(f.description), tc->marginLeft + 4, tc->marginTop + kDescriptionDown) && fits;

    oc::initSmallText(bg, kRegionGoal, offset, map);
    smallFont();
    tc = tte_get_context();
    tte_set_ink(7);
    tte_set_shadow(8);
    if (arabic) {
        tte_set_pos(tc->marginRight, tc->marginTop);
        tte_write_rtl(text(txtLifeGoal));
    } else {
        tte_set_pos(tc->marginLeft, tc->marginTop);
        tte_write(text(txtLifeGoal));
    }
    tte_set_ink(3);
    tte_set_shadow(4);
    fits = writeWrapped(text(f.lifeGoal), tc->marginLeft, tc->marginTop + tte_line_advance(tc)) && fits;
    if (!fits) korri::logf("friend card %d: a text runs past its region", id);
}

void clearBanner() {
    const oc::TileRect t = oc::tileRectOf(kBannerRect);
    uint16_t* map = screenBlocks();
    for (int y = t.y1; y < t.y2; ++y)
        for (int x = t.x1; x < t.x2; ++x) map[y * kMapWidth + x] = kClearTile;
    state.popup.rainbowTilesInUse = false;
}

void writeBanner(int firstTile) {
    oc::initRainbowMainText(firstTile, kRainbowBank, kBannerRect, screenBlocks());
    TTC* tc = tte_get_context();
    const char* banner = text(txtNewFriend);
    const int width = tte_get_text_size(banner).x;
    tte_set_pos(tc->marginLeft + kBannerCentre - width / 2, tc->marginTop);
    if (rtl()) {
        char reversed[96];
        drune::tte_rtl::copyStringMirrored(reversed, sizeof reversed, banner);
        oc::writeRainbowText(reversed);
    } else {
        oc::writeRainbowText(banner);
    }
    state.popup.rainbowTilesInUse = true;
}

}  // namespace systems::overlay::friendpopup::card
