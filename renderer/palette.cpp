// Palette hand-over: every colour converted once, with its effect form beside it.
#include "renderer/colour.h"
#include "renderer/palette.h"
#include "renderer/scanline_renderer.h"

namespace ruvo {

namespace {
void setPlanes(uint8_t (&planes)[3][768], uint32_t entry, uint32_t pixel) {
    planes[0][entry] = static_cast<uint8_t>(pixel);
    planes[1][entry] = static_cast<uint8_t>(pixel >> 8);
    planes[2][entry] = static_cast<uint8_t>(pixel >> 16);
}
void setEffectEntry(ScanlineRenderer* r, uint32_t entry, uint32_t pixel) {
    r->effectPalette[entry] = pixel;
    setPlanes(r->effectPlanes, entry, pixel);
}
}  // namespace

void rendererWritePalette(ScanlineRenderer* r, uint32_t address, uint16_t colour) {
    const uint32_t entry = (address >> 1) % 768;
    const uint32_t pixel = convertColour(colour);
    r->basePalette[entry] = pixel;
    setPlanes(r->basePlanes, entry, pixel);
    if (r->blendEffect == 2) setEffectEntry(r, entry, brightenColour(pixel, r->brightnessLevel));
    else if (r->blendEffect == 3) setEffectEntry(r, entry, darkenColour(pixel, r->brightnessLevel));
    markAllLinesDirty(r);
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
