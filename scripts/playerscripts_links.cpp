/*
 * Logs the capture effect asked for, shifting the 24.8 centre down to pixels, so 25600 is printed
 * as 100.
 */
#include "scripts/playerscripts_links.h"

#include "korri/platform.h"

namespace scripts::playerscripts::links {

void createCaptureEffect(drune::types::Vec2f centre, uint16_t frame, bool flip) {
    korri::logf("The capture effect is not in the game yet (at %d, %d, frame %d%s).", centre.x >> 8, centre.y >> 8,
                static_cast<int>(frame), flip ? ", mirrored" : "");
}

}  // namespace scripts::playerscripts::links
