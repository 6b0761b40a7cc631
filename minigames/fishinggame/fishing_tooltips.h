// The hints that teach the fishing keys: the cast prompt sliding in from
// the right while the angler is ready, four small arrows around the hook
// under water (lit while their direction is held), two big arrows beside
// the angler in the tug of war, a bouncing confirm button while a fish
// nibbles or fights, and the exit sign. Other pieces switch them by
// counters and overrides; the hints never change play.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_tooltips {

inline constexpr int32_t kCastShownX = 286 * 256, kCastHiddenX = 390 * 256;

struct FishingToolTips {
    SpriteWords smallArrows;  // 6 tiles: side, side lit, up, up lit, down, down lit
    SpriteWords bigArrows;    // 8 tiles: arrow, lit arrow
    SpriteWords buttonPress;  // 16 tiles
    SpriteWords exitSign;     // 16 tiles
    AnimState buttonAnim{};
    int64_t smallArrowsOn = 0;
    int64_t bigArrowsOn = 0;
    int64_t buttonUsers = 0;
    uint8_t buttonOverride = 0;
    uint8_t castOn = 0;
    int32_t castX = kCastHiddenX;
    int32_t castTargetX = kCastHiddenX;
    drune::labels::Label castLabel{};
    uint8_t exitOn = 0;
    uint8_t firstDraw = 0;
    uint8_t holding = 0;  // tiles, palette and label are held
};

struct TooltipsState {
    std::unique_ptr<FishingToolTips> self;  // held from the scene's show to its hide
    bool operator==(const TooltipsState&) const = default;
};
extern TooltipsState state;
inline constexpr auto& self = state.self;

// A new record (an old one is destroyed first), everything off.
void initFishingToolTips();
void fishingToolTips_AcquireSmallArrows();
void fishingToolTips_ReleaseSmallArrows();
void fishingToolTips_AcquireBigArrows();
void fishingToolTips_ReleaseBigArrows();
// One more fish holding the button hint; the button restarts its bounce.
void fishingToolTips_AcquireBtnA();
void fishingToolTips_ReleaseBtnA();
void fishingToolTips_BtnAOverride(bool on);
void fishingToolTips_ExitPromptOverride(bool on);
// The cast prompt wanted (it slides in to 286 px) or not (out to 390 px).
void fishingToolTips_CastOverride(bool on);
// The button hint is wanted: a fish holds it or the scene forces it.
bool buttonShown();
void updateFishingToolTips();
void drawFishingToolTips();
void suspendFishingToolTips();
void resumeFishingToolTips();
void destroyFishingToolTips();

}  // namespace minigames::fishinggame::fishing_tooltips
