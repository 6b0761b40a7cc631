// Filling a run of line words with one value: four at a time (SSE2), or
// sixteen at a time under a lane mask on AVX-512 processors.
#pragma once

#include <immintrin.h>

#include <cstdint>

namespace ruvo {

inline void fillWords(uint32_t* words, int count, uint32_t value) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(value));
    int i = 0;
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(words + i), v);
    for (; i < count; ++i) words[i] = value;
}

__attribute__((target("avx512f"))) inline void fillWordsSixteen(uint32_t* words, int count, uint32_t value) {
    const __m512i v = _mm512_set1_epi32(static_cast<int>(value));
    int i = 0;
    for (; i + 16 <= count; i += 16) _mm512_storeu_si512(words + i, v);
    if (i < count) _mm512_mask_storeu_epi32(words + i, static_cast<__mmask16>((1u << (count - i)) - 1), v);
}

}  // namespace ruvo
