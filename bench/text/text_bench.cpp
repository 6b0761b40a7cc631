// Cost of filling a dialogue box: erase its tiles and write three lines of
// text in the dialogue font, left to right and right to left.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>

#include "drune/fonts.h"
#include "drune/translations/translations.h"
#include "drune/tte_rtl.h"
#include "korri/tte/chr4c.h"
#include "korri/tte/context.h"
#include "korri/tte/writer.h"

namespace {

// A 288 x 40 box: 36 columns of 5 tiles.
constexpr int kBoxW = 288;
constexpr int kBoxH = 40;

void fillBox(benchmark::State& state, uint8_t language, bool rtl) {
    static std::array<uint8_t, kBoxW * kBoxH / 2> tiles{};
    TTC tc;
    tte_set_context(&tc);
    srf_init(&tc.dst, SRF_CHR4C, tiles.data(), kBoxW, kBoxH, 4, nullptr);
    tte_init_base(&DialogueFont, chr4c_drawg_b4cts, chr4c_erase);
    tte_set_margins(4, 2, kBoxW - 4, kBoxH);
    tte_set_paper(3);
    // Three texts that wrap into the box's three lines.
    const uint16_t ids[] = {txtFrSpatchiDesc, txtTaskReuniteTeekoJeekoDesc1, txtFrWilboDesc};
    int64_t bytes = 0;
    for (auto _ : state) {
        tte_erase_screen();
        tte_set_pos(rtl ? kBoxW - 4 : 4, 2);
        for (uint16_t id : ids) {
            const char* text = drune::translations::getText(id, language);
            bytes += rtl ? tte_write_rtl(text) : tte_write(text);
            bytes += rtl ? tte_write_rtl(" ") : tte_write(" ");
        }
        benchmark::DoNotOptimize(tiles.data());
    }
    state.counters["bytes/box"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
    tte_set_context(nullptr);
}

void BM_DialogueBoxEnglish(benchmark::State& state) { fillBox(state, 0, false); }
void BM_DialogueBoxJapanese(benchmark::State& state) { fillBox(state, 3, false); }
void BM_DialogueBoxArabic(benchmark::State& state) { fillBox(state, 6, true); }

}  // namespace

BENCHMARK(BM_DialogueBoxEnglish);
BENCHMARK(BM_DialogueBoxJapanese);
BENCHMARK(BM_DialogueBoxArabic);
