// Sprite affine matrices, display and blend register fields, colour fades.
#pragma once

#include <cstdint>

#include "korri/kit/oam.h"

namespace korri::video {

// sx, sy: 8.8 scale (256 = 1.0); angle: 0x10000 per turn.
void setToScaleAndRotationRaw(OBJ_AFFINE& aff, int32_t sx, int32_t sy, uint16_t angle);
// dst = src * dst in 8.8.
void premul(OBJ_AFFINE& dst, const OBJ_AFFINE& src);

uint16_t layers(uint16_t dispcnt);               // bits 8..12
void setLayers(uint16_t& dispcnt, uint16_t v);   // replaces bits 8..12
void setA(uint16_t& bldcnt, uint16_t v);         // first-target layers, bits 0..5
void setB(uint16_t& bldcnt, uint16_t v);         // second-target layers, bits 8..13
void setEvy(uint16_t& bldy, uint16_t v);         // the whole brightness word
uint16_t toBgSize(uint16_t size);
// count colours: dst = a + (b - a) * alpha / 32 per channel (alpha 0..32,
// the division rounding toward zero); dst may be a or b.
void clrBlend(const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t count, uint32_t alpha);
// count colours of src faded toward colour by alpha/32 into dst.
void clrFadeFast(const uint16_t* src, uint16_t colour, uint16_t* dst, uint32_t count, uint32_t alpha);

}  // namespace korri::video
