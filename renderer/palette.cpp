// Palette hand-over: every colour converted once, with its effect form beside it.
#include "renderer/colour.h"
#include "renderer/palette.h"
#include "renderer/scanline_renderer.h"

namespace ruvo {

void rendererWritePalette(ScanlineRenderer* r, uint32_t address, uint16_t colour) {
    const uint32_t entry = (address >> 1) % 768;
    const uint32_t pixel = convertColour(colour);
    r->basePalette[entry] = pixel;
    if (r->blendEffect == 2) r->effectPalette[entry] = brightenColour(pixel, r->brightnessLevel);
    else if (r->blendEffect == 3) r->effectPalette[entry] = darkenColour(pixel, r->brightnessLevel);
    markAllLinesDirty(r);
}

void recomputeEffectPalette(ScanlineRenderer* r) {
    for (int i = 0; i < 768; ++i) {
        const uint32_t p = r->basePalette[i];
        if (r->blendEffect == 2) r->effectPalette[i] = brightenColour(p, r->brightnessLevel);
        else if (r->blendEffect == 3) r->effectPalette[i] = darkenColour(p, r->brightnessLevel);
        else r->effectPalette[i] = p;
    }
}

}  // namespace ruvo
