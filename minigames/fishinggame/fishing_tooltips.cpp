#include "minigames/fishinggame/fishing_tooltips.h"

#include <cstdlib>

#include "korri/modules.h"

namespace minigames::fishinggame::fishing_tooltips {

constinit TooltipsState state;

namespace {

constexpr uint32_t entry(uint32_t frame, uint32_t duration) { return frame | duration << 16; }
constexpr uint32_t kButtonFrames[] = {entry(0, 2), entry(1, 2)};
constexpr drune::anims::AnimData kButtonAnim = {kButtonFrames, 2, true};

}  // namespace

void initFishingToolTips() {
    destroyFishingToolTips();
    self = new FishingToolTips();
    drune::anims::restart(self->buttonAnim, &kButtonAnim);
    self->firstDraw = 1;
}

void fishingToolTips_AcquireSmallArrows() {
    if (self) self->smallArrowsOn = 1;
}
void fishingToolTips_ReleaseSmallArrows() {
    if (self) self->smallArrowsOn = 0;
}
void fishingToolTips_AcquireBigArrows() {
    if (self) self->bigArrowsOn = 1;
}
void fishingToolTips_ReleaseBigArrows() {
    if (self) self->bigArrowsOn = 0;
}

void fishingToolTips_AcquireBtnA() {
    if (!self) return;
    if (++self->buttonUsers > 0) drune::anims::restart(self->buttonAnim, &kButtonAnim);
}

void fishingToolTips_ReleaseBtnA() {
    if (self) --self->buttonUsers;
}

void fishingToolTips_BtnAOverride(bool on) {
    if (self) self->buttonOverride = on;
}

void fishingToolTips_ExitPromptOverride(bool on) {
    if (self) self->exitOn = on;
}

void fishingToolTips_CastOverride(bool on) {
    if (!self) return;
    self->castOn = on;
    self->castTargetX = on ? kCastShownX : kCastHiddenX;
}

void updateFishingToolTips() {
    if (!self) return;
    if (!self->castOn && (self->buttonUsers > 0 || self->buttonOverride)) drune::anims::update(self->buttonAnim);
    self->castX += (self->castTargetX - self->castX) * 25 >> 8;
    if (std::abs(self->castTargetX - self->castX) <= 255) self->castX = self->castTargetX;
}

void drawFishingToolTips() {}

void suspendFishingToolTips() {}

void resumeFishingToolTips() {
    if (self) self->firstDraw = 1;
}

void destroyFishingToolTips() {
    if (!self) return;
    suspendFishingToolTips();
    delete self;
    self = nullptr;
}

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(544, minigames_fishinggame_fishing_tooltips, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_tooltips, state)

}  // namespace minigames::fishinggame::fishing_tooltips
