// The results screen that ends Rudodir's mission: a cute pattern drifts
// diagonally, Rudodir's picture slides in, a panel opens with the title, the
// frog apples found and the play time, the dancing frog apple joins in when
// all eight were found, and a key press closes it all and goes on to the
// ship's landing.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "drune/scenes.h"
#include "drune/systems/onegraphic.h"

namespace scenes::rudodirresults {

inline constexpr int kMissionApples = 8;

enum Step : uint8_t {
    rsSlideIn = 0,   // the picture slides in
    rsOpening = 1,   // the panel opens
    rsWaiting = 2,   // the only step that reads the keys
    rsClosing = 3,   // the panel closes, the picture slides back
    rsFadingOut = 4, // the fade, then the landing
};

// The labels, in drawing order.
enum LabelIndex : uint8_t { lbTitle, lbItemsLeft, lbItemsRight, lbTimeLeft, lbTimeRight, lbVersion, kLabelCount };

// The scene's record, made by show and freed by hide.
struct Results {
    uint8_t step = rsSlideIn;
    uint32_t blend = 204;   // the panel's alpha in 1/256
    int64_t timer = 0;      // frames since the step began
    uint64_t phase = 0;     // +256 a draw: the pattern's drift, the frog's bob
    int32_t slide = 128;    // 0..256
    int32_t slideEased = 0; // 24.8 pixels
    uint32_t panelAttr0 = 0, panelAttr1 = 0, panelAttr2 = 0;
    int32_t panelWidth = 0, panelHeight = 0;
    int64_t banks[3] = {};  // the labels' sprite palette banks
    char itemsValue[32] = {};
    char timeValue[32] = {};
    char itemsLabel[32] = {};
    char timeLabel[32] = {};
    drune::labels::Label labels[kLabelCount] = {};
    uint8_t allFound = 0;
    drune::systems::onegraphic::Sprite bonus = {};
    int64_t bonusFrameTimer = 2;
    int64_t bonusFrame = 0;
    bool operator==(const Results&) const = default;
};

struct State {
    std::unique_ptr<Results> record;
    bool operator==(const State&) const = default;
};
extern State state;

extern const drune::scenes::SceneObj RudodirMissionResults;

// The play time as the panel shows it: hours, minutes and seconds.
void formatPlayTime(char* out, size_t size, uint32_t frames);
// The frog apples as the panel shows it: the count, a slash and the total,
// left to right in every language.
void formatAppleCount(char* out, size_t size, int found);

inline constexpr const char* kVersionText = "V1.1 PC";

}  // namespace scenes::rudodirresults
