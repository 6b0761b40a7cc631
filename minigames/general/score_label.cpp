/*
 * Keeps the labels packed at the front of a fixed array and draws them from one shared sprite per
 * kind. addScoreLabel appends, updateScoreLabels moves and ages the labels, and cleanUpScoreLabels
 * closes the gaps that finished ones leave. Finished labels stay in the pool until that clean-up
 * is called. setupScoreLabelModule must run before drawing, since draw does nothing while the
 * state is not live.
 */
#include "minigames/general/score_label.h"

#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"

namespace minigames::general::score_label {

constinit ScoreLabelState state;

namespace {

namespace og = drune::systems::onegraphic;

constexpr int32_t kSlowdown = 25;
constexpr int64_t kLifetime = 5;

void dropTemplates() {
    for (og::Sprite& s : state.scoreLabelObjects) og::destroy(&s);
}

}  // namespace

void setupScoreLabelModule() {
    dropTemplates();
    state = {};
    for (int kind = 0; kind < kKindCount; ++kind) {
        og::Sprite& s = state.scoreLabelObjects[kind];
        og::setUp(&s, korri::graphics::gfxScoreLabels, 0, 0, 0);
        og::setFrame(&s, static_cast<uint32_t>(kind));
    }
    state.live = true;
}

void destroyScoreLabelModule() {
    dropTemplates();
    state = {};
}

ScoreLabel initScoreLabel(int32_t x, int32_t y, uint8_t kind, int32_t speed, int64_t lifetime) {
    return {x, y, kind, speed, 0, lifetime};
}

void addScoreLabel(int32_t x, int32_t y, uint8_t kind, int32_t speed) {
    if (state.count >= kPoolSize || kind >= kKindCount) return;
    state.scoreLabels[state.count++] = initScoreLabel(x, y, kind, speed, kLifetime);
}

void update(ScoreLabel* label) {
    // The speed drops before it is applied. A speed of 100 rises 75, 50 and 25, then stops on the
    // fourth update, which already uses one frame of lifetime; a lifetime of 5 ends on the eighth.
    const int32_t slower = label->speed - kSlowdown;
    if (slower > 0) {
        label->rise += slower;
        label->speed = slower;
    } else {
        label->speed = 0;
        --label->lifetime;
    }
}

void updateScoreLabels() {
    for (int i = 0; i < state.count; ++i) update(&state.scoreLabels[i]);
}

bool isFinished(const ScoreLabel* label) { return label->lifetime < 1; }

// Labels before start are kept unchecked. start must not exceed count, because count never ends up
// below start.
void cleanUpScoreLabels(int start) {
    int kept = start;
    for (int i = start; i < state.count; ++i)
        if (!isFinished(&state.scoreLabels[i])) state.scoreLabels[kept++] = state.scoreLabels[i];
    for (int i = kept; i < state.count; ++i) state.scoreLabels[i] = {};
    state.count = kept;
}

void draw(const ScoreLabel* label) {
    if (!state.live || label->kind >= kKindCount) return;
    // A copy is positioned, so the template stays unchanged for the other labels of its kind.
    og::Sprite s = state.scoreLabelObjects[label->kind];
    s.x = label->x;
    s.y = label->y - (label->rise >> 8);
    og::draw(&s);
}

void drawScoreLabels() {
    for (int i = 0; i < state.count; ++i) draw(&state.scoreLabels[i]);
}

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(530, minigames_general_score_label, moduleInit)
WENDLE_MODULE_STATE(minigames_general_score_label, state)

}  // namespace minigames::general::score_label
