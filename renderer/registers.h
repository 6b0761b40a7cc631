// Video register decoding helpers shared with the frame cycle.
#pragma once

#include "renderer/scanline_renderer.h"

namespace ruvo {

// Steps the four background enable states from DISPCNT bits 8-11.
void stepEnableStates(ScanlineRenderer* r);

}  // namespace ruvo
