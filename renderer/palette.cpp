// Palette hand-over: every colour converted once, with its effect form beside it.
#include "renderer/colour.h"
#include "renderer/palette.h"
#include "renderer/scanline_renderer.h"

namespace ruvo {

void rendererWritePalette(ScanlineRenderer* r, uint32_t address, uint16_t colour) {
    writePalette(r, address, colour);
}

void recomputeEffectPalette(ScanlineRenderer* r) {
    for (uint32_t i = 0; i < 768; ++i) {
        const uint32_t p = r->basePalette[i];
        if (r->blendEffect == 2) setEffectEntry(r, i, brightenColour(p, r->brightnessLevel));
        else if (r->blendEffect == 3) setEffectEntry(r, i, darkenColour(p, r->brightnessLevel));
        else setEffectEntry(r, i, p);
    }
}

}  // namespace ruvo
