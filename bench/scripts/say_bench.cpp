// The frame in which a script goes on after the advance key and starts its
// next line: the cutscene runner resumes it, the line is looked up, formatted
// with its argument into the line buffer, the box shown with the speaker and
// the reveal started, and the frame's systems update and draw.
#include <benchmark/benchmark.h>

#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "fake_host.h"
#include "gameinput.h"
#include "main.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "systems/uibuttons.h"

namespace {

namespace sys = drune::systems;
namespace cs = systems::cutscene;
namespace box = systems::overlay::dialogue;

void frame() {
    sys::updateSystems();
    sys::drawSystems();
}

// Says the line with a place name in it, again and again.
void talker(drune::lib::lcoro::Coro&) {
    for (;;) scripts::steps::say(scripts::steps::kDeduver, txtdeduver_ohmyshipisstillats, "Saltsoup Basin");
}

void lineFrame(benchmark::State& state, uint8_t language) {
    test::FakeHost host;
    host.install();
    wendle::runModuleInitialisers();
    setLanguage(language);
    openFaderSys();
    sys::fader::setFade(0);
    openUibuttonsSys();
    openCutsceneSys();
    openOverlaySys();
    cs::startScript(talker);
    gameinput::PlayerControls& keys = gameinput::controls[0];
    for (auto _ : state) {
        state.PauseTiming();
        box::state.isRevealing = false;  // the line is read: the next press advances
        keys.keysBefore = 0;
        keys.keysNow = 1u << gameinput::gkConfirm;
        state.ResumeTiming();
        frame();  // resumes the script, which starts its next line
        if (!(cs::bools & cs::cbWaitingForAdvance)) state.SkipWithError("no line was started");
    }
    state.SetLabel("per frame starting a line");
    sys::moduleInit();
}

void BM_LineFrameEnglish(benchmark::State& state) { lineFrame(state, 0); }
void BM_LineFrameArabic(benchmark::State& state) { lineFrame(state, 6); }

}  // namespace

BENCHMARK(BM_LineFrameEnglish);
BENCHMARK(BM_LineFrameArabic);
