// Filling a run of line words with one value, four at a time (SSE2).
#pragma once

#include <emmintrin.h>

#include <cstdint>

namespace ruvo {

inline void fillWords(uint32_t* words, int count, uint32_t value) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    int i = 0;
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), v);
    for (; i < count; ++i) words[i] = value;
}

}  // namespace ruvo
