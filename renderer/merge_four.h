// The layer pixel rule on four line words at once (SSE2, part of every
// x86-64 processor): the same result as mergedWord for each lane.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "renderer/scanline_renderer.h"

namespace ruvo {

inline __m128i selectBits(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Per channel min(255, (a * wA + b * wB) / 16) of four pixels; top bytes 0.
inline __m128i mixFour(__m128i a, __m128i b, __m128i weightA, __m128i weightB) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), weightA),
                                                    _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), weightB)),
                                      4);
    const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), weightA),
                                                    _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), weightB)),
                                      4);
    return _mm_and_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(0x00FFFFFF));
}

// Merges layer words c into the four words at out where take is set (opaque
// pixels); words that are final stay. kBlend: the layer may be mixed into.
template <bool kBlend>
inline void mergeFour(uint32_t* out, __m128i c, __m128i take, __m128i weightA, __m128i weightB) {
    const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out));
    const __m128i writable = _mm_cmpgt_epi32(_mm_srli_epi32(w, 25), _mm_setzero_si128());
    take = _mm_and_si128(take, writable);
    if (_mm_movemask_epi8(take) == 0) return;
    const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i inFront = _mm_cmplt_epi32(_mm_xor_si128(c, sign), _mm_xor_si128(w, sign));
    const __m128i mark = _mm_set1_epi32(static_cast<int>(kSecondTargetBit));
    const __m128i front = _mm_or_si128(_mm_andnot_si128(mark, c), _mm_and_si128(w, mark));
    __m128i result = _mm_and_si128(w, _mm_set1_epi32(0x05FFFFFF));
    if constexpr (kBlend) {
        const __m128i first = _mm_set1_epi32(static_cast<int>(kFirstTargetBit));
        const __m128i mixes = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(w, first), first),
                                            _mm_cmpeq_epi32(_mm_and_si128(c, mark), mark));
        if (_mm_movemask_epi8(_mm_andnot_si128(inFront, _mm_and_si128(mixes, take)))) {
            result = selectBits(mixes, mixFour(w, c, weightA, weightB), result);
        }
    }
    result = selectBits(inFront, front, result);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), selectBits(take, result, w));
}

// All ones in the lanes of final line words (bits 25-31 clear).
inline __m128i finalLanes(__m128i w) { return _mm_cmpeq_epi32(_mm_srli_epi32(w, 25), _mm_setzero_si128()); }

// The four line words w after merging the words c of one background, whose
// lanes share the flag bits (kSecond: they carry the second-target bit);
// lanes set in keep stay as they are. Without branches: a mix is worked out
// in every lane and kept where the rule asks for it.
template <bool kSecond>
inline __m128i mergedBackgroundFour(__m128i w, __m128i c, __m128i keep, __m128i weightA, __m128i weightB) {
    const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
    const __m128i inFront = _mm_cmplt_epi32(_mm_xor_si128(c, sign), _mm_xor_si128(w, sign));
    const __m128i mark = _mm_set1_epi32(static_cast<int>(kSecondTargetBit));
    const __m128i front = _mm_or_si128(_mm_andnot_si128(mark, c), _mm_and_si128(w, mark));
    __m128i behind = _mm_and_si128(w, _mm_set1_epi32(0x05FFFFFF));
    if constexpr (kSecond) {
        const __m128i first = _mm_set1_epi32(static_cast<int>(kFirstTargetBit));
        const __m128i mixes = _mm_cmpeq_epi32(_mm_and_si128(w, first), first);
        behind = selectBits(mixes, mixFour(w, c, weightA, weightB), behind);
    }
    return selectBits(keep, w, selectBits(inFront, front, behind));
}

}  // namespace ruvo
