// One frame of the handheld menu as the game runs it: the scene and its
// systems updated (the picker scrolling and an icon hopping, the stat box,
// the app's window sliding, the desktop's band rolling and jittering), then
// the vertical blank's table request and the draw of every sprite.
#include <benchmark/benchmark.h>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/systems/visuals.h"
#include "fake_host.h"
#include "gameinput.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/pda/pda.h"
#include "systems/uibuttons.h"

namespace {

void nothing() {}
constexpr drune::scenes::SceneObj kLevel = {.show = nothing, .hide = nothing, .update = nothing, .draw = nothing};

void frame(uint32_t keys) {
    gameinput::PlayerControls& c = gameinput::controls[0];
    c.keysBefore = c.keysNow;
    c.keysNow = keys;
    drune::scenes::updateScene();
    if (auto* hook = drune::systems::visuals::state.vblank) hook();
    drune::scenes::drawScene();
    drune::objs::oamUpdate();
}

// Every app listed; the selection walks right and back, so the row scrolls
// and icons are cut at the band's edges on most frames.
void BM_MenuFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::reset(false);
    savedata::sav.friendCount = 1;
    savedata::sav.appsGranted = savedata::sav.appsInstalled = 0x03FE;
    savedata::sav.minesweeperWins = 1;
    openUibuttonsSys();
    openFaderSys();
    drune::scenes::setScene(&kLevel);
    drune::scenes::updateScene();
    drune::scenes::beginSubscene(&scenes::pda::Pda);
    for (int i = 0; i < 12; ++i) frame(0);
    int n = 0;
    for (auto _ : state) {
        const int step = n++ % 64;
        uint32_t keys = 0;
        if (step % 8 == 0) keys = 1u << (step < 32 ? gameinput::gkCharge : gameinput::gkLook);
        frame(keys);
    }
    korri::modules::runAll();
}
BENCHMARK(BM_MenuFrame);

}  // namespace
