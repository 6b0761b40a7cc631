// The palette hand-over and the effect palette: base colours brightened or
// darkened by the current level.
#pragma once

#include "renderer/colour.h"
#include "renderer/scanline_renderer.h"

namespace ruvo {

inline void setPalettePlanes(uint8_t (&planes)[3][768], uint32_t entry, uint32_t pixel) {
    planes[0][entry] = static_cast<uint8_t>(pixel);
    planes[1][entry] = static_cast<uint8_t>(pixel >> 8);
    planes[2][entry] = static_cast<uint8_t>(pixel >> 16);
}
inline void setEffectEntry(ScanlineRenderer* r, uint32_t entry, uint32_t pixel) {
    r->effectPalette[entry] = pixel;
    setPalettePlanes(r->effectPlanes, entry, pixel);
}

// rendererWritePalette itself, inline for the host's hand-over of every
// entry before every frame: every colour converted once, with its effect
// form beside it.
inline void writePalette(ScanlineRenderer* r, uint32_t address, uint16_t colour) {
    const uint32_t entry = (address >> 1) % 768;
    const uint32_t pixel = convertColour(colour);
    r->basePalette[entry] = pixel;
    setPalettePlanes(r->basePlanes, entry, pixel);
    if (r->blendEffect == 2) setEffectEntry(r, entry, brightenColour(pixel, r->brightnessLevel));
    else if (r->blendEffect == 3) setEffectEntry(r, entry, darkenColour(pixel, r->brightnessLevel));
    markAllLinesDirty(r);
}

void recomputeEffectPalette(ScanlineRenderer* r);

}  // namespace ruvo
