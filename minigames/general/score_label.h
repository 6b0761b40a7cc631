// The rising score labels: small pictures (+10, +5, -5) that float up from
// where points were won or lost, slow to a stop and vanish a few frames
// later. One module-wide pool of 30, set up by a scene's show and destroyed
// by its hide.
#pragma once

#include <cstdint>

#include "drune/systems/onegraphic.h"

namespace minigames::general::score_label {

enum ScoreLabelKind : uint8_t { slPlusTen = 0, slPlusFive = 1, slMinusFive = 2 };
inline constexpr int kKindCount = 3;
inline constexpr int kPoolSize = 30;

struct ScoreLabel {
    int32_t x = 0, y = 0;  // screen pixels
    uint8_t kind = 0;
    int32_t speed = 0;     // rise a frame, 1/256 pixel
    int32_t rise = 0;      // risen so far, 1/256 pixel
    int64_t lifetime = 0;  // frames left once it has stopped
    bool operator==(const ScoreLabel&) const = default;
};

struct ScoreLabelState {
    bool live = false;
    drune::systems::onegraphic::Sprite scoreLabelObjects[kKindCount];
    ScoreLabel scoreLabels[kPoolSize];
    int count = 0;
    bool operator==(const ScoreLabelState&) const = default;
};
extern ScoreLabelState state;

// Drops any previous pool and templates, then makes the three templates.
void setupScoreLabelModule();
void destroyScoreLabelModule();
// Appends a label (lifetime 5); a full pool drops the new one.
void addScoreLabel(int32_t x, int32_t y, uint8_t kind, int32_t speed);
ScoreLabel initScoreLabel(int32_t x, int32_t y, uint8_t kind, int32_t speed, int64_t lifetime);
void update(ScoreLabel* label);
void updateScoreLabels();
bool isFinished(const ScoreLabel* label);
// Removes the finished labels from the index on, keeping the others' order.
void cleanUpScoreLabels(int start);
void draw(const ScoreLabel* label);
void drawScoreLabels();

}  // namespace minigames::general::score_label
