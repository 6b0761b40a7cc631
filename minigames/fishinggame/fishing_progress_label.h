// The sign on the pier: how much of the twelve kinds has been caught, in
// percent (100% only with all twelve).
#pragma once

#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "drune/types.h"

namespace minigames::fishinggame::fishing_progress_label {

struct FishingProgressLabel {
    drune::types::Vec2i position{};  // world pixels
    drune::labels::Label label{};
    char text[8] = {};
    uint8_t holding = 0;
    bool operator==(const FishingProgressLabel&) const = default;
};

struct ProgressState {
    std::unique_ptr<FishingProgressLabel> self;  // held from the scene's show to its hide
    bool operator==(const ProgressState&) const = default;
};
extern ProgressState state;

// The percentage of `kinds` caught kinds, rounded up from 2133/256 each.
int32_t percentOf(int32_t kinds);
// A new sign at world `position` (pixels), showing the save's count.
void initFishingProgressLabel(drune::types::Vec2i position);
void refreshFishingProgressLabel();
void updateFishingProgressLabel();
void drawFishingProgressLabel();
void suspendFishingProgressLabel();
void resumeFishingProgressLabel();
void destroyFishingProgressLabel();

}  // namespace minigames::fishinggame::fishing_progress_label
