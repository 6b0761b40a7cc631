/*
 * Computes fixed-point sprite matrices, replaces bit fields in register words and mixes 15-bit
 * colours channel by channel. It works on the values and references the caller passes in, plus the
 * sine table, and keeps no state between calls.
 */
#include "korri/video.h"

#include "korri/kit/sin_lut.h"

namespace korri::video {

void setToScaleAndRotationRaw(OBJ_AFFINE& aff, int32_t sx, int32_t sy, uint16_t angle) {
    // Dropping 7 bits maps a turn onto the 512 table entries. Cosine is the sine a quarter turn,
    // 128 entries, further on, and the mask wraps it past the end.
    const int32_t i = angle >> 7;
    const int32_t s = sin_lut[i];
    const int32_t c = sin_lut[(i + 128) & 511];
    aff.pa = (sx * c) >> 12;
    aff.pb = (-sx * s) >> 12;
    aff.pc = (sy * s) >> 12;
    aff.pd = (sy * c) >> 12;
}

void premul(OBJ_AFFINE& dst, const OBJ_AFFINE& src) {
    // All four results are finished before the first store, because every element of dst feeds two
    // of them. The 64-bit products keep large elements from overflowing.
    const int64_t pa = (int64_t{src.pa} * dst.pa + int64_t{src.pb} * dst.pc) >> 8;
    const int64_t pb = (int64_t{src.pa} * dst.pb + int64_t{src.pb} * dst.pd) >> 8;
    const int64_t pc = (int64_t{src.pc} * dst.pa + int64_t{src.pd} * dst.pc) >> 8;
    const int64_t pd = (int64_t{src.pc} * dst.pb + int64_t{src.pd} * dst.pd) >> 8;
    dst.pa = static_cast<int32_t>(pa);
    dst.pb = static_cast<int32_t>(pb);
    dst.pc = static_cast<int32_t>(pc);
    dst.pd = static_cast<int32_t>(pd);
}

uint16_t layers(uint16_t dispcnt) { return static_cast<uint16_t>((dispcnt >> 8) & 31); }
void setLayers(uint16_t& dispcnt, uint16_t v) {
    dispcnt = static_cast<uint16_t>((dispcnt & ~0x1F00) | ((v & 31) << 8));
}
void setA(uint16_t& bldcnt, uint16_t v) { bldcnt = static_cast<uint16_t>((bldcnt & ~0x003F) | (v & 63)); }
void setB(uint16_t& bldcnt, uint16_t v) { bldcnt = static_cast<uint16_t>((bldcnt & ~0x3F00) | ((v & 63) << 8)); }
void setEvy(uint16_t& bldy, uint16_t v) { bldy = v; }
uint16_t toBgSize(uint16_t size) { return size; }

void clrBlend(const uint16_t* a, const uint16_t* b, uint16_t* dst, uint32_t count, uint32_t alpha) {
    const auto w = static_cast<int32_t>(alpha);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t ca = a[i], cb = b[i];
        int32_t out = 0;
        for (int shift = 0; shift < 15; shift += 5) {
            const int32_t x = (ca >> shift) & 31, y = (cb >> shift) & 31;
            // Dividing rounds toward zero where a shift would round down: x = 10, y = 5, w = 16
            // gives -80 / 32 = -2, so 8.
            out |= (x + (y - x) * w / 32) << shift;
        }
        dst[i] = static_cast<uint16_t>(out);
    }
}

void clrFadeFast(const uint16_t* src, uint16_t colour, uint16_t* dst, uint32_t count, uint32_t alpha) {
    const int32_t r = colour & 31, g = (colour >> 5) & 31, b = (colour >> 10) & 31;
    const auto a = static_cast<int32_t>(alpha);
    for (uint32_t i = 0; i < count; ++i) {
        const int32_t c = src[i];
        const int32_t sr = c & 31, sg = (c >> 5) & 31, sb = (c >> 10) & 31;
        // The shift rounds down, so fading darker can land one below clrBlend: 10 toward 5 at 16
        // gives -80 >> 5 = -3, so 7.
        const int32_t nr = sr + (((r - sr) * a) >> 5);
        const int32_t ng = sg + (((g - sg) * a) >> 5);
        const int32_t nb = sb + (((b - sb) * a) >> 5);
        dst[i] = static_cast<uint16_t>(nr | (ng << 5) | (nb << 10));
    }
}

}  // namespace korri::video
