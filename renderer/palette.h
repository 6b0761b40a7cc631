// The effect palette: base colours brightened or darkened by the current level.
#pragma once

#include "renderer/scanline_renderer.h"

namespace ruvo {

void recomputeEffectPalette(ScanlineRenderer* r);

}  // namespace ruvo
