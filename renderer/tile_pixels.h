// Eight pixels of one tile row on two four-lane vectors (SSE2): their colours
// looked up in a palette and the masks of their clear (value 0) pixels.
// Pixel k of a 4-bit row is nibble k of a 32-bit word, of an 8-bit row byte
// k of a 64-bit word; the lanes of lo hold pixels 0-3, of hi pixels 4-7.
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace ruvo {

// The row with its eight nibbles in reverse order (a horizontally flipped tile).
inline uint32_t reverseNibbles(uint32_t bits) {
    bits = __builtin_bswap32(bits);
    return ((bits >> 4) & 0x0F0F0F0Fu) | ((bits & 0x0F0F0F0Fu) << 4);
}

// All ones in the lanes whose pixel is 0.
inline void clearNibbleLanes(uint32_t bits, __m128i& lo, __m128i& hi) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(bits));
    const __m128i zero = _mm_setzero_si128();
    lo = _mm_cmpeq_epi32(_mm_and_si128(v, _mm_setr_epi32(0xF, 0xF0, 0xF00, 0xF000)), zero);
    hi = _mm_cmpeq_epi32(
        _mm_and_si128(v, _mm_setr_epi32(0xF0000, 0xF00000, 0xF000000, static_cast<int>(0xF0000000u))), zero);
}

inline void clearByteLanes(uint64_t bits, __m128i& lo, __m128i& hi) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i bytes = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bits)), zero);
    lo = _mm_cmpeq_epi32(_mm_unpacklo_epi16(bytes, zero), zero);
    hi = _mm_cmpeq_epi32(_mm_unpackhi_epi16(bytes, zero), zero);
}

// Colours of the four pixels in the low 16 bits (four nibbles) or the low 32
// bits (four bytes), looked up in palette (a 16-entry bank for nibbles).
inline __m128i nibbleColours(const uint32_t* palette, uint32_t bits) {
    return _mm_setr_epi32(static_cast<int>(palette[bits & 0xF]), static_cast<int>(palette[(bits >> 4) & 0xF]),
                          static_cast<int>(palette[(bits >> 8) & 0xF]), static_cast<int>(palette[(bits >> 12) & 0xF]));
}

inline __m128i byteColours(const uint32_t* palette, uint32_t bits) {
    return _mm_setr_epi32(static_cast<int>(palette[bits & 0xFF]), static_cast<int>(palette[(bits >> 8) & 0xFF]),
                          static_cast<int>(palette[(bits >> 16) & 0xFF]), static_cast<int>(palette[bits >> 24]));
}

}  // namespace ruvo
