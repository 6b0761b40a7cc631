// A game module that shows the generated graphics, one scene per frame (the
// last one stays): for the pictures of the renderer's output.
#include "tests/content/gfx/probe/showcase.h"

#define SHOWCASE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
hw::SharedHardwareBlock* gBlock = nullptr;
int gFrame = -1;
}  // namespace

SHOWCASE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) { gBlock = block; }

SHOWCASE_EXPORT void korriAppUpdate() { ++gFrame; }

SHOWCASE_EXPORT void korriAppHandleIrq(int32_t index) {
    if (index == hw::irqVBlank && gFrame >= 0)
        showcase::draw(*gBlock, gFrame < showcase::kSceneCount ? gFrame : showcase::kSceneCount - 1);
}

SHOWCASE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
