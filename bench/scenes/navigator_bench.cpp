// One frame of the world map as the game runs it, at its busiest: the ship
// flying back and forth along a pathway near the lower city (cloaked, a puff
// playing now and then), a reveal's glow spring running (the pathway's bank
// brightened every frame), the floating city blending in and the three
// police cruisers bobbing; then the draw of every sprite.
#include <benchmark/benchmark.h>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/navigator.h"
#include "scenes/navigator_internal.h"
#include "systems/cutscene.h"

namespace {

namespace nav = scenes::navigator;

void nothing() {}
constexpr drune::scenes::SceneObj kLevel = {.show = nothing, .hide = nothing, .update = nothing, .draw = nothing};

void frame() {
    drune::scenes::updateScene();
    drune::scenes::drawScene();
    drune::objs::oamUpdate();
}

void showcaseForever(drune::lib::lcoro::Coro&) {
    drune::scenes::beginSubscene(&nav::Navigator);
    for (;;) systems::cutscene::wait(1000);
}

void BM_NavigatorFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::reset(false);
    savedata::sav.knownLocations = savedata::sav.unlockedLocations = 0xFFFE;
    savedata::sav.lunarPenStage = 0;
    savedata::sav.echelonFlags = 0x10 | 0x100;
    openFaderSys();
    drune::scenes::setScene(&kLevel);
    drune::scenes::updateScene();
    openCutsceneSys();
    systems::cutscene::startScript(showcaseForever);
    for (int i = 0; i < 30; ++i) frame();
    nav::navSetCursor(10);
    nav::navShowCursor();
    nav::navFadeInEchelon();
    nav::detail::createPolice();
    nav::navSetCloakDistanceThreshold(200);
    int n = 0;
    for (auto _ : state) {
        const int step = n++ % 240;
        if (step == 0) {
            nav::navAddRevealLocation(static_cast<uint8_t>(11 + (n / 240) % 3));
            nav::navRevealPathways();
            if (nav::vars->revealCount >= 6) nav::vars->revealCount = 0;
        }
        if (step % 60 == 0) nav::navMoveShip(step % 120 == 0 ? 1 : 2);  // 10 <-> 11
        frame();
    }
    state.counters["sprites"] = static_cast<double>(drune::objs::kObjCount - drune::objs::objNumPrev);
    state.counters["onMap"] = drune::scenes::currentScene == &nav::Navigator ? 1 : 0;
    korri::modules::runAll();
}
BENCHMARK(BM_NavigatorFrame);

}  // namespace
