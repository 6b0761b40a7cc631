#include "minigames/fishinggame/fishing_card.h"

#include <bit>
#include <cstdio>

#include "drune/fonts.h"
#include "drune/translations/translations.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "minigames/fishinggame/fishing_graphics.h"
#include "savedata.h"

namespace minigames::fishinggame::fishing_card {

namespace {

namespace gfx = korri::graphics;
namespace prop = actors::prop;
namespace labels = drune::labels;
namespace tiles = korri::kit::obj_tile_manager;

constexpr uint16_t kCardPalette = 67;
constexpr int kCardColours = 11;
// The card: a body of 3 rows of 12 cells of 16 x 16 and an 8 x 16 edge on
// its right, 200 x 48 in all. Under the title band, a window of water on the
// left holds the fish's picture (70 x 32 inside: room for the largest kind);
// the name and the prize stand in the column of cream beside it, the name's
// title, the name, then the prize's title with the prize on one line.
constexpr int kCols = 12, kBodyCells = 13;
constexpr int kBodyTiles = 4 * kBodyCells, kEdgeTiles = 6;
constexpr int kEdgeX = 16 * kCols;
// The distinct cell (its 16 x 16 tile group) each place shows, row by row
// (tools/gfx/author_fishing_catch.py prints it as it draws the cells).
constexpr uint8_t cardTileTID[3 * kCols] = {
    0, 1,  1,  1,  2,  3,  3,  3,  3,  3,  3,  4,   //
    5, 6,  6,  6,  7,  8,  8,  8,  8,  8,  8,  8,   //
    9, 10, 10, 10, 11, 12, 12, 12, 12, 12, 12, 12,  //
};
// The window's centre, and the column's ends (from the card's left).
constexpr int kWindowX = 38, kWindowY = 29;
constexpr int kColumnLeft = 78, kColumnRight = 188;
// The rows of the column (from the card's top) and the gap between the
// prize's title and the prize.
constexpr int kTitleY = 3, kNameTitleY = 13, kNameY = 21, kPrizeY = 34, kPrizeGap = 5;

bool arabic() { return getLanguage() == kArabic; }
gfx::PalUsage* usage() { return &gfx::palUsages[kCardPalette]; }

labels::Label* allLabels(FishCard* c, int i) {
    labels::Label* all[5] = {&c->title, &c->nameTitle, &c->name, &c->prizeTitle, &c->prize};
    return all[i];
}

void loadTiles(FishCard* c) {
    c->bodyTiles = tiles::allocObjTiles(kBodyTiles, 2);
    c->edgeTiles = tiles::allocObjTiles(kEdgeTiles, 1);
    for (int k = 0; k < kBodyCells; ++k) {
        SpriteWords w = prop::spriteWords(gfxFishingCardBody, 1);
        prop::setTile(w, c->bodyTiles + 4 * k);
        prop::copyFrame(w, gfxFishingCardBody, static_cast<uint16_t>(k));
    }
    for (int k = 0; k < 3; ++k) {
        SpriteWords w = prop::spriteWords(gfxFishingCardEdge, 1);
        prop::setTile(w, c->edgeTiles + 2 * k);
        prop::copyFrame(w, gfxFishingCardEdge, static_cast<uint16_t>(k));
    }
}

void setUpLabels(FishCard* c) {
    const bool rtl = arabic();
    const int32_t left = c->x >> 8, top = c->y >> 8;
    labels::init(&c->title, left, top, 4, 4, drune::translations::getText(txtfishCard), &SmallFont, 7, 6, 1, rtl);
    labels::init(&c->nameTitle, left, top, 4, 3, drune::translations::getText(txtfishName), &SmallFont, 6, 4, 1, rtl);
    labels::init(&c->name, left, top, 8, 14, c->nameText, &DialogueFont, 7, 6, 1, rtl);
    labels::init(&c->prizeTitle, left, top, 4, 3, drune::translations::getText(txtfishPrize), &SmallFont, 6, 4, 1, rtl);
    labels::init(&c->prize, left, top, 4, 1, c->prizeText, &SmallFont, 7, 6, 1, false);
}

void takePalette(FishCard* c) {
    if (c->bank >= 0) return;
    const gfx::GfxData& g = gfx::staticGfxData[gfxFishingCardBody];
    c->bank = static_cast<int16_t>(gfx::acquireObjPal(usage(), gfx::paletteColours(g), kCardColours));
    for (int i = 0; i < 5; ++i) setLabelBank(*allLabels(c, i), c->bank);
}

void givePalette(FishCard* c) {
    if (c->bank < 0) return;
    gfx::releaseObjPal(usage());
    c->bank = -1;
}

void freeFish(FishCard* c) {
    if (c->fishTiles < 0) return;
    tiles::freeObjTiles(c->fishTiles);
    c->fishTiles = -1;
}

// The fish's picture: one frame of its kind's graphic.
void takeFish(FishCard* c, const Fish& fish) {
    freeFish(c);
    const uint16_t graphic = fishKindGraphics[fish.kind];
    const int n = gfx::staticGfxData[graphic].frameSize / 8;
    c->fishKind = fish.kind;
    c->fishSprite = prop::spriteWords(graphic, 0);
    c->fishTiles = tiles::allocObjTiles(n, std::countr_zero(std::bit_ceil(static_cast<unsigned>(n))));
    prop::setTile(c->fishSprite, c->fishTiles);
    prop::setBank(c->fishSprite, prop::bankOf(fish.sprite));
    prop::copyFrame(c->fishSprite, graphic, 0);
}

// Right to left, the column's texts start at its right end, the title short
// of the shell, and the prize stands left of its title.
void placeLabels(FishCard* c) {
    const int32_t left = c->x >> 8, top = c->y >> 8;
    const int32_t prizeGap = c->prizeTitle.textWidth + kPrizeGap;
    if (arabic()) {
        setLabelY(c->title, top + kTitleY);
        labels::alignRight(&c->title, left + kEdgeX - 16);
        const int32_t tops[4] = {kNameTitleY, kNameY, kPrizeY, kPrizeY};
        for (int i = 1; i < 5; ++i) {
            setLabelY(*allLabels(c, i), top + tops[i - 1]);
            labels::alignRight(allLabels(c, i), left + kColumnRight);
        }
        labels::alignRight(&c->prize, left + kColumnRight - prizeGap);
        return;
    }
    placeLabel(c->title, left + 7, top + kTitleY);
    placeLabel(c->nameTitle, left + kColumnLeft, top + kNameTitleY);
    placeLabel(c->name, left + kColumnLeft, top + kNameY);
    placeLabel(c->prizeTitle, left + kColumnLeft, top + kPrizeY);
    placeLabel(c->prize, left + kColumnLeft + prizeGap, top + kPrizeY);
}

}  // namespace

void init(FishCard* card) {
    *card = {};
    card->x = kHideX;
    card->y = kHideY;
    card->state = fcHidden;
    loadTiles(card);
    setUpLabels(card);
}

void show(FishCard* card) {
    if (card->state == fcShown) return;
    if (card->state == fcHidden) takePalette(card);
    const Fish* fish = getHookedFish(game.get());
    if (fish) {
        std::snprintf(card->prizeText, sizeof card->prizeText, "%d", static_cast<int>(fishKindValue[fish->kind]));
        std::snprintf(card->nameText, sizeof card->nameText, "%s", drune::translations::getText(fishKindName[fish->kind]));
        labels::put(&card->prize, card->prizeText);
        labels::put(&card->name, card->nameText);
        takeFish(card, *fish);
    }
    card->state = fcShown;
}

void hide(FishCard* card) {
    if (card->state == fcShown || card->state == fcHiding) card->state = fcHiding;
}

void update(FishCard* card) {
    if (card->state == fcShown) {
        card->x = easeToward(card->x, kShownX);
    } else if (card->state == fcHiding) {
        card->x = easeToward(card->x, kHideX);
        if (card->x < kGoneX) {
            card->state = fcHidden;
            givePalette(card);
            freeFish(card);
        }
    }
    placeLabels(card);
}

void draw(FishCard* card) {
    if (card->x < kGoneX || card->bodyTiles < 0 || card->bank < 0) return;
    const int32_t left = card->x >> 8, top = card->y >> 8;
    SpriteWords cell = prop::spriteWords(gfxFishingCardBody, 1);
    SpriteWords edge = prop::spriteWords(gfxFishingCardEdge, 1);
    prop::setBank(cell, card->bank);
    prop::setBank(edge, card->bank);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < kCols; ++col) {
            const int32_t x = left + 16 * col, y = top + 16 * row;
            if (x > 319 || x <= -16 || y > 179) continue;
            prop::setTile(cell, card->bodyTiles + 4 * cardTileTID[row * kCols + col]);
            prop::putSprite(cell, x, y);
        }
        prop::setTile(edge, card->edgeTiles + 2 * row);
        prop::putSprite(edge, left + kEdgeX, top + 16 * row);
    }
    // The texts end by the column's right end: left of the screen from there,
    // and their sprites would come back on the right (below x -192).
    if (left + kColumnRight > 0)
        for (int i = 0; i < 5; ++i) labels::draw(allLabels(card, i));
    if (card->state == fcShown && card->fishTiles >= 0) {
        // The picture centred in the window.
        const drune::types::Vec2i off = fishKindSpriteOffsets[card->fishKind];
        if (left + kWindowX + off.x > 0)
            prop::putSprite(card->fishSprite, left + kWindowX - off.x, top + kWindowY - off.y);
    }
}

void suspend(FishCard* card) {
    for (int i = 0; i < 5; ++i) labels::destroy(allLabels(card, i));
    if (card->bodyTiles >= 0) tiles::freeObjTiles(card->bodyTiles);
    if (card->edgeTiles >= 0) tiles::freeObjTiles(card->edgeTiles);
    card->bodyTiles = card->edgeTiles = -1;
    givePalette(card);
    freeFish(card);
}

void destroy(FishCard* card) { suspend(card); }

void resume(FishCard* card) {
    loadTiles(card);
    setUpLabels(card);
    labels::put(&card->prize, card->prizeText);
    labels::put(&card->name, card->nameText);
    if (card->state != fcHidden) {
        takePalette(card);
        if (const Fish* fish = getHookedFish(game.get()); fish && card->state == fcShown) takeFish(card, *fish);
    }
}

}  // namespace minigames::fishinggame::fishing_card
