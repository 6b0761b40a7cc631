// What the return to the ship needs of parts not in the game yet.
//
// The capture effect is a stand-in until the creatures' capture lands: it
// logs the effect it would show.
#pragma once

#include <cstdint>

#include "drune/types.h"

namespace scripts::playerscripts::links {

// The capture effect at a centre (24.8) with a picture and its facing.
void createCaptureEffect(drune::types::Vec2f centre, uint16_t frame, bool flip);

}  // namespace scripts::playerscripts::links
