// The storyboard probes' way of winning Mamacuda's fights: her health gone
// a set number of frames after she starts fighting.
#pragma once

#include <cstdint>
#include <optional>

#include "actors/mamacuda/mamacuda.h"
#include "scripts/steps.h"

namespace probe {

// Call once a frame with the probe's frame count; `fightFrame` (-1 before the
// fight) keeps the frame the fight began. With `actionTimer` the defeat's
// first stage is given that length.
inline void beatMamacudaAfter(int frameCount, int& fightFrame, int after, std::optional<int16_t> actionTimer = {}) {
    namespace mama = actors::mamacuda;
    systems::actors::Actor* b = scripts::steps::firstOfKind(&mama::MamacudaImpl);
    if (!b) return;
    if (fightFrame < 0 && mama::bossOf(b).state == mama::bsFighting) fightFrame = frameCount;
    if (fightFrame < 0 || frameCount != fightFrame + after) return;
    mama::bossOf(b).health = 0;
    mama::setBossState(b, mama::bsDefeated);
    if (actionTimer) mama::bossOf(b).actionTimer = *actionTimer;
}

}  // namespace probe
