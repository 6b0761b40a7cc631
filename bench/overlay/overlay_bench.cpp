// The dialogue box's costliest frame, the one that resumes after a video
// subscene: the box rebuilds its graphics, text layers and portrait and
// slides in again within the frame. Beside it an ordinary frame of a reveal.
#include <benchmark/benchmark.h>

#include <cstring>

#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "fake_host.h"
#include "main.h"
#include "savedata.h"
#include "systems/cutscene.h"
#include "systems/overlay.h"
#include "systems/overlay/dialogue.h"
#include "systems/uibuttons.h"
#include "wendle/utils.h"

namespace {

namespace sys = drune::systems;
namespace ov = systems::overlay;
namespace box = systems::overlay::dialogue;

void frame() {
    sys::updateSystems();
    sys::drawSystems();
}

// A level's overlay systems with the box up and its line revealed.
void boxUp(test::FakeHost& host, uint8_t language) {
    host.install();
    wendle::runModuleInitialisers();
    setLanguage(language);
    openFaderSys();
    sys::fader::setFade(0);
    openUibuttonsSys();
    openCutsceneSys();
    openOverlaySys();
    ov::setOverlayImpl(ov::okDialogue);
    box::show();
    box::setAvatar(1);
    std::strcpy(utils::commonTextBuffer, "A line that was on screen when the video began.");
    box::doReveal();
    for (int n = 0; n < 200 && box::state.isRevealing; ++n) frame();
    ov::state.overlaySys->flags |= sys::sfSuspendable;
}

void resumingFrame(benchmark::State& state, uint8_t language) {
    test::FakeHost host;
    boxUp(host, language);
    for (auto _ : state) {
        sys::suspendSystems();
        sys::resumeSystems();  // the rebuild and the slide, within the frame
        frame();
        if (box::state.dialogueState != box::bsShown) state.SkipWithError("the box did not come back");
    }
    state.SetLabel("per resuming frame");
    sys::moduleInit();
}

void BM_ResumingFrameEnglish(benchmark::State& state) { resumingFrame(state, 0); }
void BM_ResumingFrameArabic(benchmark::State& state) { resumingFrame(state, 6); }

void BM_RevealFrame(benchmark::State& state) {
    test::FakeHost host;
    boxUp(host, 0);
    for (auto _ : state) {
        box::doReveal();
        box::state.revealDelay = 0;
        box::state.revealTimer = 1;  // a piece every frame
        frame();
    }
    state.SetLabel("per frame writing a piece");
    sys::moduleInit();
}

}  // namespace

BENCHMARK(BM_ResumingFrameEnglish);
BENCHMARK(BM_ResumingFrameArabic);
BENCHMARK(BM_RevealFrame);
