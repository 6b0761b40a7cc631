// One game step (update, then the vertical blank with its 180 line
// interrupts) on a fake block, and one resume/yield pair of a script.
#include <benchmark/benchmark.h>

#include "drune/lib/lcoro.h"
#include "fake_host.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

void BM_GameStep(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    host.storefrontLanguage = "english";
    wendle::runModuleInitialisers();
    wendle::boot();
    host.holdKeys(0);
    for (auto _ : state) {
        korriAppUpdate();
        korriAppHandleIrq(0);
        for (int line = 0; line < 180; ++line) korriAppHandleIrq(1);
    }
    state.SetLabel("per frame");
}
BENCHMARK(BM_GameStep);

void BM_ScriptResumeYield(benchmark::State& state) {
    drune::lib::lcoro::moduleInit();
    drune::lib::lcoro::Coro script;
    drune::lib::lcoro::init(script, [](drune::lib::lcoro::Coro&) {
        for (;;) drune::lib::lcoro::jield();
    });
    for (auto _ : state) drune::lib::lcoro::resume(script);
    drune::lib::lcoro::release(script);
}
BENCHMARK(BM_ScriptResumeYield);

}  // namespace
