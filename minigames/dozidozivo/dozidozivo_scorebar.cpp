/*
 * Builds two plates out of 16 x 16 body and cap sprites and lays a text label on each. init must
 * run first; updateScore and updateLevel then rewrite only the text, and draw puts out plates and
 * labels. A failed tile or bank request is kept as -1, which costs the plates but not the labels.
 * destroy gives back what init took.
 */
#include "minigames/dozidozivo/dozidozivo_scorebar.h"

#include "drune/fonts.h"
#include "drune/objs.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/posprintf.h"
#include "minigames/dozidozivo/sprite_words.h"

namespace minigames::dozidozivo::dozidozivo_scorebar {

namespace {

namespace sw = sprite_words;
namespace labels = drune::labels;
namespace kg = korri::graphics;

constexpr uint16_t kSquare16 = 1;  // size code of 16 x 16
constexpr uint16_t kTall8x16 = 8;  // size code of 8 x 16
constexpr unsigned kInk = 3, kShadow = 4;

void setBank(labels::Label& l, int bank) { l.attr2 = sw::withBank(l.attr2, bank); }

void putSprite(uint32_t attr0, uint32_t attr1, uint32_t attr2, int32_t x, int32_t y) {
    sw::putPlain(attr0, attr1, attr2, x, y);
}

}  // namespace

// Clearing the bar forgets the tiles and bank it held, so a bar in use must go through destroy
// before it is set up again.
void init(LilacScoreBar* bar) {
    *bar = {};
    bar->bank = sw::takePalette(kg::palUsages[kPaletteId], kColoursOffset, kColours);
    // Bank 0 stands in for a missing one just to build the words; bar->bank keeps the -1 that
    // makes draw skip the plates.
    const int bank = bar->bank < 0 ? 0 : bar->bank;
    bar->capTile = sw::takeTiles(4);
    bar->bodyTile = sw::takeTiles(4);
    sw::copyFrames(bar->capTile, kg::gfxShooterScoreBar, 0);
    sw::copyFrames(bar->bodyTile, kg::gfxShooterScoreBar, 1);
    bar->capAttr0 = bar->bodyAttr0 = sw::shapeWord(kSquare16, 0);
    bar->capAttr1 = bar->bodyAttr1 = sw::sizeWord(kSquare16);
    bar->capAttr2 = sw::tileWord(bar->capTile < 0 ? 0 : bar->capTile, 0, bank);
    bar->bodyAttr2 = sw::tileWord(bar->bodyTile < 0 ? 0 : bar->bodyTile, 0, bank);
    korri::posprintf::format(bar->scoreText, sizeof bar->scoreText, "%s", "0");
    korri::posprintf::format(bar->levelText, sizeof bar->levelText, "%s", "X1");
    labels::init(&bar->scoreLabel, kScoreX, 0, kTall8x16, kLabelSprites, bar->scoreText, &DialogueFont, kInk, kShadow, 0,
                 false);
    labels::init(&bar->levelLabel, kLevelX, 0, kTall8x16, kLabelSprites, bar->levelText, &DialogueFont, kInk, kShadow, 0,
                 false);
    setBank(bar->scoreLabel, bank);
    setBank(bar->levelLabel, bank);
}

void updateScore(LilacScoreBar* bar, int64_t score) {
    korri::posprintf::format(bar->scoreText, sizeof bar->scoreText, "%l", static_cast<int>(score));
    labels::put(&bar->scoreLabel, bar->scoreText);
}

void updateLevel(LilacScoreBar* bar, int64_t level) {
    korri::posprintf::format(bar->levelText, sizeof bar->levelText, "X%d", static_cast<int>(level));
    labels::put(&bar->levelLabel, bar->levelText);
}

void update(LilacScoreBar*) {}

void draw(LilacScoreBar* bar) {
    const bool ready = bar->capTile >= 0 && bar->bodyTile >= 0 && bar->bank >= 0;
    // Six sprites make the left plate: bodies at x 0, 16, 32, 48 and 64 and the cap at 80. The
    // label's own sprites are not counted.
    if (drune::objs::objNum >= 6) {
        if (ready) {
            for (int32_t x = 0; x <= 64; x += 16) putSprite(bar->bodyAttr0, bar->bodyAttr1, bar->bodyAttr2, x, 0);
            putSprite(bar->capAttr0, bar->capAttr1, bar->capAttr2, 80, 0);
        }
        labels::draw(&bar->scoreLabel);
    }
    if (drune::objs::objNum >= 2) {
        if (ready) {
            putSprite(bar->bodyAttr0, bar->bodyAttr1, bar->bodyAttr2, 304, 0);
            // The cap is mirrored and sits left of the body here, so the plate covers x 288 to
            // 319.
            putSprite(bar->capAttr0, bar->capAttr1 | sw::kHFlip, bar->capAttr2, 288, 0);
        }
        labels::draw(&bar->levelLabel);
    }
}

void destroy(LilacScoreBar* bar) {
    sw::giveTiles(bar->capTile);
    sw::giveTiles(bar->bodyTile);
    bar->capTile = bar->bodyTile = -1;
    // Released only if init got a bank, so the palette's users stay balanced.
    if (bar->bank >= 0) kg::releaseObjPal(&kg::palUsages[kPaletteId]);
    bar->bank = -1;
    labels::destroy(&bar->scoreLabel);
    labels::destroy(&bar->levelLabel);
}

}  // namespace minigames::dozidozivo::dozidozivo_scorebar
