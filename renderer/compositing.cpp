/*
 * Builds a line of pixel words in lineWords, each holding a colour in its low 24 bits and ordering
 * and blending flags above them. The backdrop is filled in first, layers are then merged word by
 * word, with the smaller word in front, and the final passes blend what the layers left
 * unfinished. Window spans decide which rule holds for which pixels, and the background flags must
 * be refreshed whenever that rule changes. The wide vector loops give the same result as the
 * scalar code and hand their leftover pixels to the narrower loops.
 */
#include "renderer/compositing.h"

#include "renderer/fill_words.h"
#include "renderer/merge_four.h"

#include <immintrin.h>

#include <algorithm>

namespace ruvo {

// Brightness on the backdrop is applied by choosing entry 0 of the effect palette, so no later
// pass has to brighten or darken it.
uint32_t backdropColour(const ScanlineRenderer* r, WindowRule rule) {
    if (r->backdropFirstTarget && effectIsBrightness(r) && (rule.enables & kRuleBlend)) return r->effectPalette[0];
    return r->basePalette[0];
}

namespace {
// Spans store only their right ends, so each one starts where the one before it ended; empty spans
// are skipped.
template <typename Fn>
void forEachSpan(ScanlineRenderer* r, Fn fn) {
    int start = 0;
    for (int k = 0; k < r->spanCount; ++k) {
        const int end = r->spans[k].endX;
        if (end > start) fn(start, end, r->spans[k].rule);
        start = end;
    }
}
}  // namespace

// Overwrites the whole line, flags included, so nothing of the last drawn line survives. It has to
// run before any layer is merged and before the sprite window is marked in the words.
void fillBackdrop(ScanlineRenderer* r) {
    forEachSpan(r, [r](int start, int end, WindowRule rule) {
        const uint32_t word = kBackdropFlags | backdropColour(r, rule);
        if (r->vectorLevel == VectorLevel::avx512) fillWordsSixteen(r->lineWords + start, end - start, word);
        else fillWords(r->lineWords + start, end - start, word);
    });
}

// Works out the flag bits the background's pixels carry, for outside and inside the sprite window.
// It reads currentRule, so the caller must have set the span first.
void updateBackgroundFlags(ScanlineRenderer* r, BackgroundState& bg) {
    // Priority sits above index so that a plain unsigned comparison orders the layers. Priority 0,
    // index 3 starts at 0x30000000 and beats priority 1, index 2 at 0x60000000; at equal priority
    // the lower index wins.
    uint32_t base = static_cast<uint32_t>(bg.priority) << 30 | static_cast<uint32_t>(bg.index) << 28 | kBackgroundBit;
    if (bg.secondTarget) base |= kSecondTargetBit;
    // Only effect 1 mixes layers. Under the others no background pixel is marked as first target.
    if (r->blendEffect != 1) {
        bg.pixelFlags = bg.objWindowPixelFlags = base;
    } else if (r->blendWeightA == 16 && r->blendWeightB == 0) {
        base &= ~kSecondTargetBit;
        bg.pixelFlags = bg.objWindowPixelFlags = base;
    } else if (bg.firstTarget) {
        // The span's rule and the sprite window's rule may disagree about blending, hence one set
        // of flags for each.
        bg.pixelFlags = base | ((r->currentRule.enables & kRuleBlend) ? kFirstTargetBit : 0);
        bg.objWindowPixelFlags = base | ((r->objWindowRule.enables & kRuleBlend) ? kFirstTargetBit : 0);
    } else {
        bg.pixelFlags = bg.objWindowPixelFlags = base;
    }
    // Brightness for a background is a matter of palette choice, made here for the span's own
    // rule.
    bg.useEffectPalette = bg.firstTarget && (r->currentRule.enables & kRuleBlend) && effectIsBrightness(r);
}

namespace {
// compositeSprites over [x, end), eight words at a time on AVX2 processors;
// returns where it stopped (fewer than eight words before end).
__attribute__((target("avx2"))) int compositeSpritesEight(ScanlineRenderer* r, int priority, int x, int end,
                                                          uint32_t second, bool objWindow, bool outsideShows,
                                                          bool insideShows) {
    // Weights are spread over 16-bit lanes because the colour bytes are widened to 16 bits before
    // they are multiplied.
    const __m256i weightA = _mm256_set1_epi16(static_cast<int16_t>(r->blendWeightA));
    const __m256i weightB = _mm256_set1_epi16(static_cast<int16_t>(r->blendWeightB));
    const __m256i zero = _mm256_setzero_si256();
    // AVX2 compares 32-bit integers only as signed. Flipping the top bit of both sides makes the
    // signed result equal to the unsigned order the words rely on.
    const __m256i sign = _mm256_set1_epi32(static_cast<int>(0x80000000u));
    const __m256i empty = _mm256_set1_epi32(static_cast<int>(kEmptySprite ^ 0x80000000u));
    const __m256i wantPriority = _mm256_set1_epi32(priority);
    const __m256i mark = _mm256_set1_epi32(static_cast<int>(kSecondTargetBit));
    const __m256i first = _mm256_set1_epi32(static_cast<int>(kFirstTargetBit));
    const __m256i secondMark = _mm256_set1_epi32(static_cast<int>(second));
    const __m256i outsideMask = _mm256_set1_epi32(outsideShows ? -1 : 0);
    const __m256i insideMask = _mm256_set1_epi32(insideShows ? -1 : 0);
    for (; x + 8 <= end; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r->spriteWords + x));
        // A lane is taken when it holds a sprite pixel (below kEmptySprite) whose top two bits
        // equal the priority being merged.
        __m256i take = _mm256_and_si256(_mm256_cmpgt_epi32(empty, _mm256_xor_si256(s, sign)),
                                        _mm256_cmpeq_epi32(_mm256_srli_epi32(s, 30), wantPriority));
        if (_mm256_testz_si256(take, take)) continue;
        __m256i* at = reinterpret_cast<__m256i*>(r->lineWords + x);
        const __m256i w = _mm256_loadu_si256(at);
        // In a line word, kSecondTargetBit marks a pixel inside the sprite window while that
        // window is on; in a layer word it means second blend target. The mark picks which rule
        // decides whether sprites show.
        if (objWindow) {
            const __m256i inside = _mm256_cmpeq_epi32(_mm256_and_si256(w, mark), mark);
            take = _mm256_and_si256(take, _mm256_blendv_epi8(outsideMask, insideMask, inside));
        } else {
            take = _mm256_and_si256(take, outsideMask);
        }
        // The layer pixel rule, as in mergeFour, where the word is writable.
        take = _mm256_andnot_si256(_mm256_cmpeq_epi32(_mm256_srli_epi32(w, 25), zero), take);
        if (_mm256_testz_si256(take, take)) continue;
        // The sprite word's own second-target bit is replaced by the setting that holds for all
        // sprites.
        const __m256i c = _mm256_or_si256(_mm256_andnot_si256(mark, s), secondMark);
        const __m256i inFront = _mm256_cmpgt_epi32(_mm256_xor_si256(w, sign), _mm256_xor_si256(c, sign));
        // A sprite pixel in front brings its own colour and flags but keeps the line word's window
        // mark, which layers merged later still need to read.
        const __m256i front = _mm256_or_si256(_mm256_andnot_si256(mark, c), _mm256_and_si256(w, mark));
        // A pixel that stays behind changes no colour, but the line word keeps only bits 24 and 26
        // of its flags. Unless bit 26 is set, the word then counts as no longer writable.
        __m256i result = _mm256_and_si256(w, _mm256_set1_epi32(0x05FFFFFF));
        const __m256i mixes = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_and_si256(w, first), first),
                                               _mm256_cmpeq_epi32(_mm256_and_si256(c, mark), mark));
        // The multiplications are skipped unless some taken lane really mixes: first target on the
        // line, second target in the sprite, and the sprite not in front.
        if (!_mm256_testz_si256(mixes, _mm256_andnot_si256(inFront, take))) {
            // Each channel becomes (line * weightA + sprite * weightB) / 16. With weights 10 and
            // 8, 200 and 100 give 175.
            const __m256i lo = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(w, zero), weightA),
                                                                  _mm256_mullo_epi16(_mm256_unpacklo_epi8(c, zero), weightB)),
                                                 4);
            const __m256i hi = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(w, zero), weightA),
                                                                  _mm256_mullo_epi16(_mm256_unpackhi_epi8(c, zero), weightB)),
                                                 4);
            // Packing saturates at 255, the same limit as in mixColours: weights of 16 and 16 turn
            // 200 and 100 into 300, then 255. Unpack and pack both work within 128-bit halves, so
            // pixel order is restored. Clearing the top byte also closes the word to later layers.
            const __m256i mixed = _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
            result = _mm256_blendv_epi8(result, mixed, mixes);
        }
        // Applied after the mix so that a sprite in front overrides it. The store then leaves
        // lanes that were not taken as they were.
        result = _mm256_blendv_epi8(result, front, inFront);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(w, result, take));
    }
    return x;
}
}  // namespace

// Merges the sprite pixels of one priority into the current span. spriteWords must already hold
// the line's sprites, and with the sprite window on, the line words must already carry its marks.
void compositeSprites(ScanlineRenderer* r, int priority) {
    const uint32_t second = r->objSecondTarget ? kSecondTargetBit : 0;
    const bool objWindow = r->displayControl & 0x8000;
    const bool outsideShows = r->currentRule.enables & kRuleSprites;
    const bool insideShows = r->objWindowRule.enables & kRuleSprites;
    if (!outsideShows && !(objWindow && insideShows)) return;  // no sprite pixel shows in this span
    // A pixel lent its priority by a later sprite lies inside that sprite's range.
    const int first = std::max(r->spanStart, r->spriteFirstX[priority]);
    const int end = std::min(r->spanEnd, r->spriteEndX[priority]);
    int x = first;
    // The loops hand x on: eight words at a time, then four, then one, so what one loop leaves the
    // next finishes. Ranges under eight words skip the AVX2 call.
    if (r->vectorLevel >= VectorLevel::avx2 && end - first >= 8) {
        x = compositeSpritesEight(r, priority, x, end, second, objWindow, outsideShows, insideShows);
    }
    if (end - x >= 4) {
        const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(r->blendWeightA));
        const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(r->blendWeightB));
        const __m128i sign = _mm_set1_epi32(static_cast<int>(0x80000000u));
        const __m128i empty = _mm_set1_epi32(static_cast<int>(kEmptySprite ^ 0x80000000u));
        const __m128i wantPriority = _mm_set1_epi32(priority);
        const __m128i mark = _mm_set1_epi32(static_cast<int>(kSecondTargetBit));
        const __m128i secondMark = _mm_set1_epi32(static_cast<int>(second));
        const __m128i outsideMask = _mm_set1_epi32(outsideShows ? -1 : 0);
        const __m128i insideMask = _mm_set1_epi32(insideShows ? -1 : 0);
        for (; x + 4 <= end; x += 4) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r->spriteWords + x));
            __m128i take = _mm_and_si128(_mm_cmplt_epi32(_mm_xor_si128(s, sign), empty),
                                         _mm_cmpeq_epi32(_mm_srli_epi32(s, 30), wantPriority));
            if (_mm_movemask_epi8(take) == 0) continue;
            if (objWindow) {
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r->lineWords + x));
                const __m128i inside = _mm_cmpeq_epi32(_mm_and_si128(w, mark), mark);
                take = _mm_and_si128(take, selectBits(inside, insideMask, outsideMask));
            } else {
                take = _mm_and_si128(take, outsideMask);
            }
            const __m128i c = _mm_or_si128(_mm_andnot_si128(mark, s), secondMark);
            mergeFour<true>(r->lineWords + x, c, take, weightA, weightB);
        }
    }
    for (; x < end; ++x) {
        const uint32_t s = r->spriteWords[x];
        if (s >= kEmptySprite || static_cast<int>(s >> 30) != priority) continue;
        uint32_t& w = r->lineWords[x];
        // mergeLayerPixel expects a writable word, so closed pixels must be filtered out first.
        if (!(w & kWritableMask)) continue;
        // The window mark counts only while the sprite window is on, and then chooses between the
        // inside and the outside rule.
        const bool shows = objWindow && (w & kSecondTargetBit) ? insideShows : outsideShows;
        if (!shows) continue;
        mergeLayerPixel(r, w, (s & ~kSecondTargetBit) | second);
    }
}

namespace {
// The backdrop blend over count words from the first, eight at a time on
// AVX2 processors; returns how many words it covered (a multiple of 8).
__attribute__((target("avx2"))) int backdropBlendEight(uint32_t* words, int count, uint32_t backdrop, uint32_t wA,
                                                       uint32_t wB) {
    // The line word is the first target and takes weight wA; the backdrop behind it takes wB.
    const __m256i backdrops = _mm256_set1_epi32(static_cast<int>(backdrop));
    const __m256i weightA = _mm256_set1_epi16(static_cast<int16_t>(wA));
    const __m256i weightB = _mm256_set1_epi16(static_cast<int16_t>(wB));
    const __m256i first = _mm256_set1_epi32(static_cast<int>(kFirstTargetBit));
    const __m256i zero = _mm256_setzero_si256();
    // The backdrop's share of each channel is the same for every word.
    const __m256i backdropLo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(backdrops, zero), weightB);
    const __m256i backdropHi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(backdrops, zero), weightB);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        __m256i* at = reinterpret_cast<__m256i*>(words + x);
        const __m256i w = _mm256_loadu_si256(at);
        const __m256i mixes = _mm256_cmpeq_epi32(_mm256_and_si256(w, first), first);
        if (_mm256_testz_si256(mixes, mixes)) continue;
        const __m256i lo =
            _mm256_srli_epi16(_mm256_add_epi16(backdropLo, _mm256_mullo_epi16(_mm256_unpacklo_epi8(w, zero), weightA)), 4);
        const __m256i hi =
            _mm256_srli_epi16(_mm256_add_epi16(backdropHi, _mm256_mullo_epi16(_mm256_unpackhi_epi8(w, zero), weightA)), 4);
        const __m256i mixed = _mm256_and_si256(_mm256_packus_epi16(lo, hi), _mm256_set1_epi32(0x00FFFFFF));
        // Words without the first-target bit are written back unchanged, and mixed ones lose all
        // their flags.
        _mm256_storeu_si256(at, _mm256_blendv_epi8(w, mixed, mixes));
    }
    return x;
}

// The backdrop blend over count words, sixteen at a time under lane masks
// on AVX-512 processors.
__attribute__((target("avx512f,avx512bw"))) void backdropBlendSixteen(uint32_t* words, int count, uint32_t backdrop,
                                                                     uint32_t wA, uint32_t wB) {
    // Each word and the backdrop side by side in byte pairs, weighted wA and wB.
    const __m512i weights = _mm512_set1_epi16(static_cast<int16_t>(wA | wB << 8));
    // Interleaving puts each line byte beside its backdrop byte, so one multiply-add gives the
    // weighted sum of a channel. Even 255 * 16 twice over is 8160, which fits a signed 16-bit
    // lane.
    const __m512i backdrops = _mm512_set1_epi32(static_cast<int>(backdrop));
    const __m512i first = _mm512_set1_epi32(static_cast<int>(kFirstTargetBit));
    const __m512i colourBits = _mm512_set1_epi32(0x00FFFFFF);
    for (int x = 0; x < count; x += 16) {
        // The last group may be partial: with five words left the mask is 0x1F. Masked loads and
        // stores then touch nothing past count, and no scalar tail is needed.
        const __mmask16 lanes = count - x >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << (count - x)) - 1);
        const __m512i w = _mm512_maskz_loadu_epi32(lanes, words + x);
        // No branch on whether any word mixes: it would be guessed wrong often.
        const __mmask16 mixes = _mm512_mask_test_epi32_mask(lanes, w, first);
        const __m512i lo = _mm512_srli_epi16(_mm512_maddubs_epi16(_mm512_unpacklo_epi8(w, backdrops), weights), 4);
        const __m512i hi = _mm512_srli_epi16(_mm512_maddubs_epi16(_mm512_unpackhi_epi8(w, backdrops), weights), 4);
        _mm512_mask_storeu_epi32(words + x, mixes, _mm512_and_si512(_mm512_packus_epi16(lo, hi), colourBits));
    }
}
}  // namespace

// Must run after every layer is merged, because it settles the words whose flags show that no
// layer has finished them. The backdrop blend comes before the brightness pass, and a word mixed
// in the first has no flags left to be picked up by the second.
void runFinalPasses(ScanlineRenderer* r) {
    bool anyFirstTarget = false;
    for (const auto& bg : r->backgrounds) anyFirstTarget |= bg.firstTarget != 0;
    // The blend needs the backdrop as second target and a possible first target in front of it:
    // either a background set as one, or sprites that asked for a second pass.
    if (r->backdropSecondTarget && (r->secondPassNeeded || anyFirstTarget)) {
        forEachSpan(r, [r](int start, int end, WindowRule rule) {
            const uint32_t backdrop = backdropColour(r, rule);
            if (r->vectorLevel == VectorLevel::avx512) {
                backdropBlendSixteen(r->lineWords + start, end - start, backdrop, r->blendWeightA, r->blendWeightB);
                return;
            }
            const __m128i backdrops = _mm_set1_epi32(static_cast<int>(backdrop));
            const __m128i weightA = _mm_set1_epi16(static_cast<int16_t>(r->blendWeightA));
            const __m128i weightB = _mm_set1_epi16(static_cast<int16_t>(r->blendWeightB));
            const __m128i first = _mm_set1_epi32(static_cast<int>(kFirstTargetBit));
            int x = start;
            if (r->vectorLevel >= VectorLevel::avx2) {
                // The returned count is a multiple of eight, so the loops below finish at most
                // seven words.
                x += backdropBlendEight(r->lineWords + start, end - start, backdrop, r->blendWeightA, r->blendWeightB);
            }
            for (; x + 4 <= end; x += 4) {
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r->lineWords + x));
                const __m128i mixes = _mm_cmpeq_epi32(_mm_and_si128(w, first), first);
                if (_mm_movemask_epi8(mixes) == 0) continue;
                // The operands are swapped compared with the names: the backdrop goes first,
                // paired with weightB, and the line words go with weightA.
                const __m128i mixed = mixFour(backdrops, w, weightB, weightA);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(r->lineWords + x), selectBits(mixes, mixed, w));
            }
            for (; x < end; ++x) {
                uint32_t& w = r->lineWords[x];
                if (w & kFirstTargetBit) w = mixColours(r->blendWeightB, backdrop, r->blendWeightA, w);
            }
        });
    }
    // Brightness for sprites is applied here; the test against kBackgroundBit keeps backgrounds
    // out, since their palette already took care of it.
    if (r->secondPassNeeded && effectIsBrightness(r)) {
        const bool objWindow = r->displayControl & 0x8000;
        const bool o = r->objWindowRule.enables & kRuleBlend;
        forEachSpan(r, [&](int start, int end, WindowRule rule) {
            const bool rb = rule.enables & kRuleBlend;
            uint32_t mask = kSecondPassBit | kBackgroundBit;
            uint32_t want = kSecondPassBit;
            // When the rules inside and outside the sprite window disagree on blending, only one
            // side of the window may change. If the inside allows it, the mark must be set; if the
            // span's rule does, the mark must be clear. When they agree, the mark is not tested.
            if (objWindow && o != rb) {
                mask |= kSecondTargetBit;
                if (o) want |= kSecondTargetBit;
            } else if (!rb) {
                return;
            }
            for (int x = start; x < end; ++x) {
                uint32_t& w = r->lineWords[x];
                if ((w & mask) != want) continue;
                // The guard above leaves only effects 2 and 3, so anything but 2 darkens. Both
                // functions return bare colours without flags.
                w = r->blendEffect == 2 ? brightenColour(w, r->brightnessLevel) : darkenColour(w, r->brightnessLevel);
            }
        });
    }
}

}  // namespace ruvo
