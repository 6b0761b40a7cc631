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

// Spreads the three channels into 16-bit lanes of a 64-bit word.
inline uint64_t spreadChannels(uint32_t p) {
    return (p & 0xFFu) | (static_cast<uint64_t>(p & 0xFF00u) << 8) | (static_cast<uint64_t>(p & 0xFF0000u) << 16);
}

// Per channel min(255, (a * wA + b * wB) / 16); flag bits of the inputs are
// ignored. The three channels are worked on at once, one per 16-bit lane.
inline uint32_t mixColours(uint32_t wA, uint32_t a, uint32_t wB, uint32_t b) {
    uint64_t t = ((spreadChannels(a) * wA + spreadChannels(b) * wB) >> 4) & 0x000001FF01FF01FFull;
    const uint64_t over = t & 0x0000010001000100ull;  // the sum reached 256
    t = (t | (over - (over >> 8))) & 0x000000FF00FF00FFull;
    return static_cast<uint32_t>((t & 0xFF) | ((t >> 8) & 0xFF00) | ((t >> 16) & 0xFF0000));
}

}  // namespace ruvo
