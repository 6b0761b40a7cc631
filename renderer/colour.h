// Colour conversion and the brightness and alpha operations on 0x00BBGGRR pixels.
#pragma once

#include <cstdint>

namespace ruvo {

// BGR555 -> 0x00BBGGRR, each 5-bit channel c becoming (c << 3) | (c >> 2).
inline uint32_t convertColour(uint16_t c) {
    uint32_t r = c & 0x1F, g = (c >> 5) & 0x1F, b = (c >> 10) & 0x1F;
    r = (r << 3) | (r >> 2);
    g = (g << 3) | (g >> 2);
    b = (b << 3) | (b >> 2);
    return r | (g << 8) | (b << 16);
}

// Each channel is worked on in its own position of the word (mask m).
inline uint32_t brightenChannel(uint32_t pixel, uint32_t m, uint32_t level) {
    const uint32_t a = pixel & m;
    return (a + (((m - a) * level) >> 4)) & m;
}
inline uint32_t darkenChannel(uint32_t pixel, uint32_t m, uint32_t level) {
    const uint32_t a = pixel & m;
    return (a - ((a * level) >> 4)) & m;
}

inline uint32_t brightenColour(uint32_t pixel, uint32_t level) {
    return brightenChannel(pixel, 0xFFu, level) | brightenChannel(pixel, 0xFF00u, level) |
           brightenChannel(pixel, 0xFF0000u, level);
}

inline uint32_t darkenColour(uint32_t pixel, uint32_t level) {
    return darkenChannel(pixel, 0xFFu, level) | darkenChannel(pixel, 0xFF00u, level) |
           darkenChannel(pixel, 0xFF0000u, level);
}

// Per channel min(255, (a * wA + b * wB) / 16); flag bits of the inputs are ignored.
inline uint32_t mixColours(uint32_t wA, uint32_t a, uint32_t wB, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        uint32_t t = (((a >> shift) & 0xFF) * wA + ((b >> shift) & 0xFF) * wB) >> 4;
        out |= (t > 0xFF ? 0xFFu : t) << shift;
    }
    return out;
}

}  // namespace ruvo
