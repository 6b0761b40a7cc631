// The title's whole frame on the fake host: the update, the vertical blank
// (the scene's draw of layers, stars, logo, menu and card) and the 180
// horizontal blanks whose handler switches the cloud and ship layers on
// below their edges and sets each line's blend. While the view rises (the
// three layers on their curves, the logo and card easing) and with the menu
// up (the card, four rows, the cursor).
#include <benchmark/benchmark.h>

#include "fake_host.h"
#include "korri/modules.h"
#include "scenes/newtitle_parts.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace nt = scenes::newtitle;

void frame(test::FakeHost& host) {
    korriAppUpdate();
    korriAppHandleIrq(0);
    for (uint16_t line = 0; line < 180; ++line) {
        host.mem().reg16(hw::reg::VCOUNT) = line;
        korriAppHandleIrq(1);
    }
}

struct Title {
    test::FakeHost host;
    Title() {
        host.install();
        korri::modules::runAll();
        host.storefrontLanguage = "english";
        wendle::boot();
        for (int i = 0; i < 70; ++i) frame(host);  // faded in, waiting for the key
    }
    ~Title() { korri::modules::runAll(); }
};

void BM_TitleRisingFrame(benchmark::State& state) {
    Title t;
    nt::NewTitleVars& v = *nt::vars;
    for (auto _ : state) {
        if (nt::look::arrived(v.movers[nt::kFar])) {
            // Down again and up again, so that the layers always move.
            for (int m = 0; m < 3; ++m) nt::look::place(v.movers[m], {106, 124});
            nt::look::toHighPositions();
            v.logoPos.y = -64 * 256;
        }
        frame(t.host);
    }
}
BENCHMARK(BM_TitleRisingFrame);

void BM_TitleMenuFrame(benchmark::State& state) {
    Title t;
    nt::NewTitleVars& v = *nt::vars;
    nt::look::toHighPositions();
    v.state = nt::tsLogoMoving;
    for (int i = 0; i < 120; ++i) frame(t.host);  // the menu is up
    for (auto _ : state) frame(t.host);
    state.counters["state"] = v.state;
}
BENCHMARK(BM_TitleMenuFrame);

}  // namespace
