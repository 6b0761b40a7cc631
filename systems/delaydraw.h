// Sprites drawn beneath everything else of the frame: drawing code takes an
// entry from this queue early, and the system copies the queue into the
// sprite table after every other system has drawn.
#pragma once

#include <cstdint>

#include "korri/kit/oam.h"

namespace systems::delaydraw {

inline constexpr int64_t kQueueSize = 64;

struct DelayedObjs {
    OBJ_ATTR entries[kQueueSize];
    int64_t count;
};
extern DelayedObjs delayedObjs;

// The next queue entry; the caller writes attr0, attr1 and attr2. Beyond 64
// entries in one frame the caller gets a scratch entry that is never drawn.
OBJ_ATTR* getDelayedObj();
bool isOpen();

}  // namespace systems::delaydraw

void openDelayDrawSys();
