// The shooter's score bar along the top of the screen: a dark plate under
// the running score on the left, and a short one under the ship's level
// ("X3") on the right, each with a slanted end cap.
#pragma once

#include <cstdint>

#include "drune/labels.h"

namespace minigames::dozidozivo::dozidozivo_scorebar {

struct LilacScoreBar {
    uint32_t capAttr0, capAttr1, capAttr2;     // 16 x 16, 4 tiles
    uint32_t bodyAttr0, bodyAttr1, bodyAttr2;  // 16 x 16, 4 tiles
    drune::labels::Label scoreLabel;
    char scoreText[24];
    drune::labels::Label levelLabel;
    char levelText[24];
    int capTile, bodyTile;  // -1: no tiles were free
    int bank;               // -1: no palette bank was free
    bool operator==(const LilacScoreBar&) const = default;
};

inline constexpr uint16_t kPaletteId = 324;
inline constexpr uint32_t kColoursOffset = 8802;  // byte offset in the sprite palette data
inline constexpr int kColours = 5;
inline constexpr int kLabelSprites = 10;
inline constexpr int32_t kScoreX = 2, kLevelX = 305;

void init(LilacScoreBar* bar);
void updateScore(LilacScoreBar* bar, int64_t score);
void updateLevel(LilacScoreBar* bar, int64_t level);
void update(LilacScoreBar* bar);
void draw(LilacScoreBar* bar);
void destroy(LilacScoreBar* bar);

}  // namespace minigames::dozidozivo::dozidozivo_scorebar
