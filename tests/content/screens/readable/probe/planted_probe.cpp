// The reading check's planted screen (readablePlant, probe_words.h): a
// panel on background 0 with texts in both fonts, an icon with its badge, a
// key icon on its sign and a corner label, drawn by the game's own text
// engine, sprites and renderer; and, on request, one fault of one rule
// planted in it.
#include <cstdint>
#include <cstring>
#include <string>

#include "drune/fonts.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/block.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/tte/surface.h"
#include "korri/tte/writer.h"
#include "main.h"
#include "scenes/pda/sprite_parts.h"
#include "scenes/textlayer.h"
#include "systems/uibuttons.h"
#include "tests/content/screens/readable/ink_ledger.h"
#include "tests/content/screens/readable/probe/element_ranges.h"
#include "tests/content/screens/readable/probe_words.h"
#include "tests/support/glyph_text.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace parts = scenes::pda::parts;
namespace pals = korri::kit::pal_manager;
namespace tiles = korri::kit::obj_tile_manager;

// Background 0: a surface of 24 x 12 tiles at (64, 40) on the screen, its
// backdrop, and the panel on it with a border two pixels wide. Background 1
// (under it) holds a surface of 8 x 2 tiles at (100, 60), wholly under
// background 0's.
constexpr int kColumns = 24, kRows = 12, kLeft = 64, kTop = 40;
constexpr int kUnderColumns = 8, kUnderRows = 2, kUnderLeft = 100, kUnderTop = 60;
constexpr int kPanelX0 = 8, kPanelY0 = 8, kPanelX1 = 184, kPanelY1 = 88, kBorder = 2;
constexpr int kBank = 15;
constexpr int kCharBlock = 0x8000;  // bytes
enum Colour : uint16_t { kInk = 1, kShadow = 2, kBackdrop = 3, kPanel = 4, kEdge = 5 };
constexpr uint16_t kColours[6] = {0, 0x7FFF, 0x0C63, 0x2884, 0x4D08, 0x7F5A};
constexpr uint16_t kDisplay = 0x0100 | 0x0200 | 0x1000 | 0x0040;  // BG0, BG1, sprites, 1D sprite tiles
constexpr uint16_t kWindow0 = 0x2000;

// Sprites: an icon (16 x 16) with its badge (8 x 8) on its upper left, a
// sign (32 x 16) with a key icon on it, the corner label.
constexpr int kIconX = 200, kIconY = 96, kSignX = 150, kSignY = 112, kLabelX = 296, kLabelY = 4;

struct Planted {
    int plant = readable::kPlantNone;
    TTC text = {};   // background 0
    TTC under = {};  // background 1
    int iconTile = -1, badgeTile = -1, signTile = -1, blockTile = -1, labelTile = -1, allowedTile = -1;
    int bank = 0;
};
Planted gPlanted;

// A sprite's tiles of one colour.
int solidTiles(int count, uint8_t colour) {
    const int tile = tiles::allocObjTiles(count, 0);
    std::memset(tiles::objTileMem(tile), colour * 0x11, static_cast<size_t>(count) * 32);
    return tile;
}

// kPlantAllowances: the texts of the element its allowances name, and their
// neighbours.
constexpr const char* kAllowedTexts[] = {"FREE", "Mine fonts", "Half A"};

void write(TTC& ctx, const TFont* font, int x, int y, const char* text, bool rightToLeft = false) {
    TTC* previous = tte_get_context();
    tte_set_context(&ctx);
    tte_set_font(font);
    tte_set_pos(x, y);
    if (rightToLeft)
        tte_write_rtl(text);
    else
        tte_write(text);
    tte_set_context(previous);
}

// One text, its first word in the dialogue font and "fonts" after it in the
// small one.
void twoFonts(TTC& ctx, int x, int y, const char* first) {
    TTC* previous = tte_get_context();
    tte_set_context(&ctx);
    tte_set_font(&DialogueFont);
    tte_set_pos(x, y);
    tte_write(first);
    tte_set_font(&SmallFont);
    tte_write("fonts");
    tte_set_context(previous);
}

// Window 0 over the rectangle shows every layer but background 0.
void hideBackground0(int x0, int y0, int x1, int y1) {
    korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(x0);
    korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(x1);
    korri::reg16(hw::reg::WIN0T) = static_cast<uint16_t>(y0);
    korri::reg16(hw::reg::WIN0B) = static_cast<uint16_t>(y1);
    korri::reg16(hw::reg::WININ) = 0x3E;
    korri::reg16(hw::reg::WINOUT) = 0x3F;
    drune::scenes::display = kDisplay | kWindow0;
}

void show() {
    Planted& p = gPlanted;
    p.text = {};
    p.under = {};
    drune::systems::fader::fadeValue = 0;
    drune::scenes::display = kDisplay;
    for (int i = 0; i < 6; ++i) pals::colorBuf[kBank * 16 + i] = kColours[i];
    pals::colorBuf[0] = 0x1000;
    // Background 0: character block 0 (tile 0 clear), screen block 31.
    std::memset(korriGetTileMem(), 0, 2 * kCharBlock);
    std::memset(korriGetSeMem() + 30 * 0x400, 0, 2 * 0x800);
    korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(0 << 2 | 31 << 8);
    korri::reg16(hw::reg::BG0HOFS) = static_cast<uint16_t>(-kLeft);
    korri::reg16(hw::reg::BG0VOFS) = static_cast<uint16_t>(-kTop);
    scenes::textlayer::map(korriGetSeMem() + 31 * 0x400, 1, kColumns, kRows, kBank);
    scenes::textlayer::init(p.text, korriGetTileMem() + 32, kColumns, kRows, &DialogueFont);
    // Background 1, priority 1: character block 1, screen block 30.
    korri::reg16(hw::reg::BG1CNT) = static_cast<uint16_t>(1 | 1 << 2 | 30 << 8);
    korri::reg16(hw::reg::BG1HOFS) = static_cast<uint16_t>(-kUnderLeft);
    korri::reg16(hw::reg::BG1VOFS) = static_cast<uint16_t>(-kUnderTop);
    scenes::textlayer::map(korriGetSeMem() + 30 * 0x400, 1, kUnderColumns, kUnderRows, kBank);
    scenes::textlayer::init(p.under, korriGetTileMem() + kCharBlock + 32, kUnderColumns, kUnderRows, &DialogueFont);
    // The backdrop, the panel's border and the panel (after the plant that
    // lies under it).
    chr4c_rect(&p.text.dst, 0, 0, kColumns * 8, kRows * 8, kBackdrop);
    if (p.plant == readable::kPlantArtReloaded) {
        // On the backdrop, in the panel's colour: the panel drawn below
        // covers it (and matches its ink).
        p.text.cattr[TTE_INK] = kPanel;
        write(p.text, &DialogueFont, 24, 60, "Re");
        p.text.cattr[TTE_INK] = kInk;
    }
    chr4c_rect(&p.text.dst, kPanelX0, kPanelY0, kPanelX1, kPanelY1, kEdge);
    chr4c_rect(&p.text.dst, kPanelX0 + kBorder, kPanelY0 + kBorder, kPanelX1 - kBorder, kPanelY1 - kBorder, kPanel);
    // The texts.
    write(p.text, &DialogueFont, 24, 16, "Planted screen");
    write(p.text, &SmallFont, 24, 34, "Read me cleanly");
    // The sprites' tiles: one palette bank, the icon's colour 3, the badge's
    // 5, the sign's 4, the block's 1.
    p.bank = pals::allocObjPal();
    for (int i = 0; i < 6; ++i) pals::colorBuf[pals::kObjPalBase + p.bank * 16 + i] = kColours[i];
    p.iconTile = solidTiles(4, kBackdrop);
    p.badgeTile = solidTiles(1, kEdge);
    p.signTile = solidTiles(8, kPanel);
    p.blockTile = solidTiles(16, kInk);
    p.labelTile = solidTiles(readable::kCornerLabelTiles, kEdge);
    p.allowedTile = solidTiles(1, kInk);

    switch (p.plant) {
        case readable::kPlantTextOverText: write(p.text, &DialogueFont, 30, 16, "WRITTEN OVER"); break;
        case readable::kPlantTextsTouch: write(p.text, &SmallFont, 24, 40, "HHHHHHHH"); break;
        case readable::kPlantLinesTouch:
            p.text.marginLeft = 24;
            p.text.lineSpacing = -3;
            write(p.text, &SmallFont, 24, 50, "Hg Hg\nHg Hg");
            p.text.lineSpacing = 0;
            p.text.marginLeft = 0;
            break;
        case readable::kPlantHiddenWhole: write(p.under, &DialogueFont, 4, 2, "Under"); break;
        case readable::kPlantOffPanel: write(p.text, &DialogueFont, 166, 40, "EDGE"); break;
        case readable::kPlantCut:
            p.text.marginRight = 0x7FFF;  // no line break at the surface's edge
            write(p.text, &DialogueFont, 184, 60, "CUT");
            p.text.marginRight = kColumns * 8;
            break;
        case readable::kPlantBrokenWord:
            p.text.marginLeft = 24;
            p.text.marginRight = 24 + 40;
            write(p.text, &DialogueFont, 24, 50, "wonderful");
            p.text.marginLeft = 0;
            p.text.marginRight = kColumns * 8;
            break;
        case readable::kPlantIconOnBorder: write(p.text, &DialogueFont, 100, kPanelY0 + kBorder, "Z      Z"); break;
        case readable::kPlantArabicLeftToRight:
            write(p.text, &DialogueFont, 24, 50, drune::translations::getText(txtNewAppTap, 6));
            break;
        case readable::kPlantLatinRightToLeft: write(p.text, &DialogueFont, 120, 50, "Backwards", true); break;
        case readable::kPlantArabicUnjoinedLeftToRight:
            // "A house, a rose": none of their letters joins the next.
            write(p.text, &DialogueFont, 24, 50, test::glyphText("\uFEA9\uFE8D\uFEAD \uFEED\uFEAD\uFEA9").c_str());
            break;
        case readable::kPlantNumberTurned: {
            // "File 12", turned for a left-to-right writer by the copy that
            // turns a number's digits with the rest.
            std::string line = drune::translations::getText(txtMenuFile, 6);
            line.replace(line.find("%d"), 2, "12");
            char turned[64];
            drune::tte_rtl::copyStringReversed(turned, sizeof turned, line.c_str());
            write(p.text, &DialogueFont, 24, 50, turned);
            break;
        }
        case readable::kPlantInkHidden:
            // Window 0 over the line's right half.
            write(p.text, &DialogueFont, 24, 56, "Half hidden");
            hideBackground0(kLeft + 56, kTop + 50, kLeft + 140, kTop + 74);
            break;
        case readable::kPlantUnreadable: twoFonts(p.text, 24, 56, "Two "); break;
        case readable::kPlantLacking:
            // (A character past every code of the font.)
            write(p.text, &DialogueFont, 24, 56, "Lack\xF0\x9F\x98\x80s");
            break;
        case readable::kPlantArtReloaded: write(p.text, &DialogueFont, 24, 60, "Reloaded"); break;
        case readable::kPlantAllowances:
            write(p.text, &DialogueFont, 166, 14, "EDGE");
            write(p.text, &DialogueFont, 166, 30, kAllowedTexts[0]);
            twoFonts(p.text, 12, 46, "Mine ");
            twoFonts(p.text, 70, 46, "Next ");
            write(p.text, &SmallFont, 12, 62, kAllowedTexts[2]);
            write(p.text, &SmallFont, 44, 62, "Half B");
            hideBackground0(kLeft + 24, kTop + 60, kLeft + 56, kTop + 70);
            break;
        default: break;
    }
}

void hide() {
    Planted& p = gPlanted;
    for (const int tile : {p.iconTile, p.badgeTile, p.signTile, p.blockTile, p.labelTile, p.allowedTile})
        if (tile >= 0) tiles::freeObjTiles(tile);
    pals::freeObjPal(p.bank);
    p.iconTile = p.badgeTile = p.signTile = p.blockTile = p.labelTile = p.allowedTile = -1;
}

void update() {}

void draw() {
    const Planted& p = gPlanted;
    const auto sprite = [&](uint32_t shape, uint32_t size, int tile, int priority, int x, int y) {
        parts::put(parts::makeObj(shape, size, tile, p.bank, priority), x, y);
    };
    // (An entry taken later is drawn in front of those taken before it.)
    sprite(parts::kSquare, 1, p.iconTile, 0, kIconX, kIconY);
    sprite(parts::kSquare, 0, p.badgeTile, 0, kIconX, kIconY);
    sprite(parts::kWide, 2, p.signTile, 0, kSignX, kSignY);
    systems::uibuttons::drawConfirmIcon(kSignX + 8, kSignY, 0, 0);
    if (p.plant == readable::kPlantCornerLabelCovered)
        sprite(parts::kSquare, 1, p.labelTile, 3, kLeft + 176, kTop + 4);
    else if (p.plant == readable::kPlantCornerLabelOffScreen)
        sprite(parts::kSquare, 1, p.labelTile, 3, 320 - 10, kLabelY);
    else
        sprite(parts::kSquare, 1, p.labelTile, 3, kLabelX, kLabelY);
    switch (p.plant) {
        case readable::kPlantTextUnderSprite: sprite(parts::kSquare, 2, p.blockTile, 0, kLeft + 40, kTop + 10); break;
        case readable::kPlantSpritesOnOneRow: sprite(parts::kSquare, 1, p.blockTile, 0, kIconX, kIconY + 15); break;
        case readable::kPlantKeyIconOffScreen: systems::uibuttons::drawConfirmIcon(310, 20, 0, 0); break;
        case readable::kPlantSignOffScreen:
            // A sign a quarter past the left edge, its key icon on its part
            // that shows.
            sprite(parts::kWide, 2, p.signTile, 0, -8, 150);
            systems::uibuttons::drawConfirmIcon(0, 150, 0, 0);
            break;
        case readable::kPlantIconOnBorder:
            systems::uibuttons::drawConfirmIcon(kLeft + 100 + 6 + 4, kTop + kPanelY0 + kBorder - 2, 0, 0);
            break;
        case readable::kPlantAllowances:
            sprite(parts::kSquare, 0, p.allowedTile, 0, kIconX - 4, kIconY + 10);
            sprite(parts::kSquare, 0, p.allowedTile, 0, kIconX - 4, kIconY - 6);
            sprite(parts::kSquare, 0, p.blockTile, 0, kIconX + 12, kIconY + 10);
            break;
        default: break;
    }
}

constexpr drune::scenes::SceneObj Planted = {.show = show, .hide = hide, .update = update, .draw = draw};

}  // namespace

// The planted screen shown, with the plant (readable::Plant) in it.
PROBE_EXPORT void readablePlant(int32_t plant) {
    wendle::guarded([plant] {
        readable::ledger::forget();
        gPlanted.plant = plant;
        drune::scenes::setScene(&Planted);
    });
}

// Where an element of the planted screen lies (readable::Element).
void plantedElement(int32_t element, readable::probe::Ranges& out) {
    if (drune::scenes::currentScene != &Planted) return;
    if (element == readable::ePlantedIcon) out.tiles(gPlanted.iconTile, 4);
    if (element != readable::ePlantedAllowed) return;
    out.tiles(gPlanted.allowedTile, 1);
    for (const char* text : kAllowedTexts)
        for (const uint32_t at : readable::ledger::firstPixelsOf(text)) out.at(at);
}

// The planted screen is up; the first tile of its corner label.
int32_t plantedLabelTile() {
    return drune::scenes::currentScene == &Planted ? gPlanted.labelTile : -1;
}
