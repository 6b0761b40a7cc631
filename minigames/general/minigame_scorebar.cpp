/*
 * Shows a minigame's score as text on a BG1 panel and as a gauge on BG0, with window 0's top edge
 * rising as the score grows. init loads the picture and splits it between the two backgrounds.
 * After that, reset, setScore and changeScore only edit the record and mark it dirty; draw writes
 * the window registers every time but renders the text again only when dirty. Scores and the
 * maximum are in 256ths of a point.
 */
#include "minigames/general/minigame_scorebar.h"

#include <algorithm>
#include <cstring>

#include "drune/fonts.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/backgrounds/bgdata.h"
#include "savedata.h"
#include "korri/block.h"
#include "korri/posprintf.h"
#include "korri/tte/context.h"
#include "korri/tte/writer.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/visuals/framework.h"

namespace minigames::general::minigame_scorebar {

namespace {

namespace ranks = minigame_rank_tools;
namespace oc = systems::overlay::overlaycommon;

constexpr uint16_t kWideMap = 1 << 14;  // 64 x 32 tiles
constexpr uint16_t kCharBlock = 2;
constexpr uint16_t kPanelScreen = 24, kGaugeScreen = 26;
constexpr int kScreenEntries = 32 * 32;
constexpr int64_t kFillScale = 30976;  // 121 rows in 16.16

constexpr uint8_t kArabic = 6;
// Where the text goes on the panel, from the text region's top-left.
constexpr int kCaptionCentre = 27, kCaptionY = 2;
constexpr int kNumberRight = 34, kNumberY = 8, kPlainX = 6, kMaxX = 17;
// Colours of the panel's palette.
constexpr unsigned kCaptionInk = 8, kCaptionShadow = 4, kNumberInk = 15, kNumberShadow = 9;
constexpr unsigned kMaxInk = 8, kLabelShadow = 1;

uint16_t* screenBlock(int n) { return korriGetSeMem() + n * kScreenEntries; }

// Has to run whenever maxScore changes. With a maximum of 25600 (100 points) the B mark is 179 *
// 25600 >> 8 = 17900, just under 70 points.
void fillMarks(MinigameScorebar* bar) {
    // 64-bit, so maxima near the top of the 32-bit range keep their marks.
    for (int i = 0; i < ranks::kRankCount; ++i)
        bar->rankScores[i] = static_cast<int32_t>((static_cast<int64_t>(ranks::ranks[i].threshold) * bar->maxScore) >> 8);
}

// The bottom edge stays put and the top moves up by the filled rows.
void placeWindow(MinigameScorebar* bar) { bar->top = bar->bottom - fillRows(bar); }

void writeAt(int x, int y, const char* text) {
    const TTC* tc = tte_get_context();
    tte_set_pos(tc->marginLeft + x, tc->marginTop + y);
    tte_write(text);
}

int widthOf(const char* text) { return tte_get_text_size(text).x; }

}  // namespace

void init(MinigameScorebar* bar, uint16_t bgAsset, int32_t scrollX, int32_t scrollY, bool plainNumber, int inset,
          int offset) {
    *bar = {};
    bar->bgAsset = bgAsset;
    bar->plainNumber = plainNumber;
    bar->inset = inset;
    bar->left = 0;
    bar->right = 320;
    // The window starts inset + 121 rows high; reset, setScore and changeScore are what fit it to
    // the score.
    bar->top = offset + 36;
    bar->bottom = inset + offset + 157;
    bar->maxScore = kDefaultMaxScore;
    fillMarks(bar);

    // Both backgrounds read tiles from the same character block, so one tile load serves panel and
    // gauge. A 64 x 32 map takes two screen blocks: 24 and 25 for BG1, 26 and 27 for BG0.
    korri::reg16(hw::reg::BG1CNT) = static_cast<uint16_t>(kWideMap | kCharBlock << 2 | kPanelScreen << 8);
    korri::reg16(hw::reg::BG0CNT) = static_cast<uint16_t>(kWideMap | kCharBlock << 2 | kGaugeScreen << 8);
    // The picture's upper half (the panel) lands in screen block 24 and its
    // lower half (the full gauge) in 25, which moves on to BG0's block.
    systems::visuals::loadBackground(1, bgAsset);
    // The copy must precede the clearing: block 25 is the source, but also the right half of BG1's
    // map, where the gauge would otherwise show beside the panel.
    std::memcpy(screenBlock(kGaugeScreen), screenBlock(kPanelScreen + 1), kScreenEntries * sizeof(uint16_t));
    std::memset(screenBlock(kPanelScreen + 1), 0, kScreenEntries * sizeof(uint16_t));
    std::memset(screenBlock(kGaugeScreen + 1), 0, kScreenEntries * sizeof(uint16_t));
    // Scroll registers move the view, not the picture, so subtracting the inset shifts the picture
    // right and down by that many pixels.
    const auto hofs = static_cast<uint16_t>(scrollX - inset), vofs = static_cast<uint16_t>(scrollY - inset);
    korri::reg16(hw::reg::BG0HOFS) = hofs;
    korri::reg16(hw::reg::BG0VOFS) = vofs;
    korri::reg16(hw::reg::BG1HOFS) = hofs;
    korri::reg16(hw::reg::BG1VOFS) = vofs;
    bar->dirty = true;
}

void reset(MinigameScorebar* bar, int32_t maxScore) {
    bar->maxScore = maxScore;
    fillMarks(bar);
    bar->score = 0;
    // The same result as placeWindow, since a zero score fills no rows.
    bar->top = bar->bottom;
    bar->dirty = true;
}

void setScore(MinigameScorebar* bar, int32_t score) {
    // Stored as given; the floor of zero is applied only in changeScore.
    bar->score = score;
    bar->dirty = true;
    placeWindow(bar);
}

void changeScore(MinigameScorebar* bar, int32_t delta) {
    // Summed in 64 bits so the addition can't overflow before the floor is applied. The score
    // isn't capped at maxScore.
    bar->score = static_cast<int32_t>(std::max<int64_t>(0, static_cast<int64_t>(bar->score) + delta));
    bar->dirty = true;
    placeWindow(bar);
}

int32_t getScore(const MinigameScorebar* bar) { return bar->score; }

int getCurrentRankIndex(const MinigameScorebar* bar) {
    // Marks rise with the index, so the first one met from the top is the rank, and a score equal
    // to a mark has reached it.
    for (int i = ranks::kRankMax; i >= 0; --i)
        if (bar->rankScores[i] <= bar->score) return i;
    return 0;
}

int64_t fillRows(const MinigameScorebar* bar) {
    // Also guards the division below against a zero maximum.
    if (bar->maxScore <= 0) return 0;
    // The share is in 256ths. Half the maximum gives 128, and 128 * 30976 >> 16 = 60 rows; the
    // full maximum gives 256 and exactly 121.
    const int64_t share = (static_cast<int64_t>(bar->score) << 8) / bar->maxScore;
    return (share * kFillScale) >> 16;
}

void draw(MinigameScorebar* bar) {
    korri::reg16(hw::reg::WIN0L) = static_cast<uint16_t>(bar->left);
    korri::reg16(hw::reg::WIN0R) = static_cast<uint16_t>(bar->right);
    // A score far above the maximum can push top below zero, which would wrap to a large value in
    // the unsigned register.
    korri::reg16(hw::reg::WIN0T) = static_cast<uint16_t>(std::max<int64_t>(bar->top, 0));
    korri::reg16(hw::reg::WIN0B) = static_cast<uint16_t>(bar->bottom);
    if (!bar->dirty) return;
    bar->dirty = false;
    renderScoreText(bar);
}

void renderScoreText(MinigameScorebar* bar) {
    // The picture's own tiles wipe the old text.
    systems::visuals::loadTiles(1, bar->bgAsset);
    oc::initMainText(bar->bgAsset, 0, 0, screenBlock(kPanelScreen));

    const uint8_t language = getLanguage();
    const char* caption = drune::translations::getText(txtScore, language);
    tte_set_font(&SmallFont);
    tte_set_ink(kCaptionInk);
    tte_set_shadow(kCaptionShadow);
    const int width = widthOf(caption);
    // Right-to-left text is written from its right end. A caption 20 px wide starts at 27 - 10 =
    // 17 normally and at 27 + 10 = 37 here.
    if (language == kArabic) {
        const TTC* tc = tte_get_context();
        tte_set_pos(tc->marginLeft + kCaptionCentre + width / 2, tc->marginTop + kCaptionY);
        tte_write_rtl(caption);
    } else {
        writeAt(kCaptionCentre - width / 2, kCaptionY, caption);
    }

    tte_set_font(&DialogueFont);
    const ScoreText text = scoreText(bar);
    if (bar->plainNumber) {
        tte_set_ink(kNumberInk);
        tte_set_shadow(kNumberShadow);
        writeAt(kPlainX, kNumberY, text.number);
        return;
    }
    const int rank = getCurrentRankIndex(bar);
    // At MAX the number is left out and the label takes its place.
    if (rank == ranks::kRankMax) {
        tte_set_ink(kMaxInk);
        tte_set_shadow(kLabelShadow);
        writeAt(kMaxX, kNumberY, text.label);
        return;
    }
    tte_set_ink(kNumberInk);
    tte_set_shadow(kNumberShadow);
    // Aligned by its right edge, so the rank letter after it keeps its place whatever the digits'
    // width.
    writeAt(kNumberRight - widthOf(text.number), kNumberY, text.number);
    const TTC* tc = tte_get_context();
    // The cursor stands at the end of the number just written, so this has to follow it directly;
    // the letter gets a 1 px gap.
    tte_set_pos(tc->cursorX + 1, tc->cursorY);
    tte_set_ink(ranks::ranks[rank].labelColour);
    tte_set_shadow(kLabelShadow);
    tte_write(text.label);
}

ScoreText scoreText(const MinigameScorebar* bar) {
    ScoreText text{};
    if (bar->plainNumber) {
        // The shift drops the fraction: a score of 153600 is 600 points and reads "000600".
        korri::posprintf::format(text.number, sizeof text.number, "%06d", bar->score >> 8);
        text.label = "";
        return text;
    }
    const int rank = getCurrentRankIndex(bar);
    text.label = ranks::ranks[rank].name;
    // For MAX the number stays the empty text it was initialised to; otherwise 600 points read
    // "0600".
    if (rank != ranks::kRankMax) korri::posprintf::format(text.number, sizeof text.number, "%04d", bar->score >> 8);
    return text;
}

}  // namespace minigames::general::minigame_scorebar
