// The minigames' score bar: a vertical gauge on two background layers (the
// panel with the empty gauge on BG1, the full gauge on BG0 shown only inside
// window 0, whose top edge rises with the score) with the score and its rank
// letter written on the panel. Scores are in 256ths of a point.
#pragma once

#include <cstdint>

#include "minigames/general/minigame_rank_tools.h"

namespace minigames::general::minigame_scorebar {

inline constexpr int32_t kDefaultMaxScore = 9999 * 256;
inline constexpr int64_t kFullRows = 121;

struct MinigameScorebar {
    int32_t score = 0;
    int32_t maxScore = 0;
    int32_t rankScores[minigame_rank_tools::kRankCount] = {};
    int64_t left = 0, top = 0, right = 0, bottom = 0;  // window 0, screen pixels
    bool dirty = false;
    bool plainNumber = false;  // six digits, no rank letter
    uint16_t bgAsset = 0;
    int inset = 0;
    bool operator==(const MinigameScorebar&) const = default;
};

// Sets the layers up from the picture (BG1 and BG0 on character block 2,
// screen blocks 24 and 26), scrolled by (x - inset, y - inset); the window
// spans rows offset + 36 to inset + offset + 157. Score 0 of 9999 points.
void init(MinigameScorebar* bar, uint16_t bgAsset, int32_t scrollX, int32_t scrollY, bool plainNumber, int inset,
          int offset);
// A new maximum: score 0, the gauge empty.
void reset(MinigameScorebar* bar, int32_t maxScore);
void setScore(MinigameScorebar* bar, int32_t score);
// Never below 0.
void changeScore(MinigameScorebar* bar, int32_t delta);
int32_t getScore(const MinigameScorebar* bar);
// The highest rank whose mark the score reaches, 0 when none.
int getCurrentRankIndex(const MinigameScorebar* bar);
// Rows of the gauge filled by the score (121 at the maximum).
int64_t fillRows(const MinigameScorebar* bar);
// What the panel reads: the score's digits ("%04d", or "%06d" as a plain
// number; none at "MAX") and the rank's label (none for a plain number).
struct ScoreText {
    char number[12];
    const char* label;
};
ScoreText scoreText(const MinigameScorebar* bar);
// Writes the window registers; redraws the text when it changed.
void draw(MinigameScorebar* bar);
void renderScoreText(MinigameScorebar* bar);

}  // namespace minigames::general::minigame_scorebar
