// One frame of the handheld menu as the game runs it: the scene and its
// systems updated (the picker scrolling and an icon hopping, the stat box,
// the app's window sliding, the desktop's band rolling and jittering), then
// the vertical blank's table request and the draw of every sprite. Also the
// room map scrolling diagonally over a real level with every room known: its
// chunk sprites repainted as columns and rows come in, its icons, and the
// two line-match handlers that hide its sprites below the map band.
#include <benchmark/benchmark.h>

#include "drune/objs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/fader.h"
#include "drune/systems/visuals.h"
#include "fake_host.h"
#include "gameinput.h"
#include "korri/input.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/modules.h"
#include "savedata.h"
#include "scenes/pda/app_roommap.h"
#include "scenes/pda/apps.h"
#include "scenes/pda/pda.h"
#include "systems/world.h"
#include "systems/uibuttons.h"

namespace {

void nothing() {}
constexpr drune::scenes::SceneObj kLevel_ = {.show = nothing, .hide = nothing, .update = nothing, .draw = nothing};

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
    drune::scenes::setScene(&kLevel_);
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

// Level 34 (the outpost's outside) with all its rooms discovered; right and
// down held, so the map runs at full speed and both a column and a row come
// into the chunk ring on most frames.
void BM_RoomMapScrollingFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    savedata::reset(false);
    savedata::sav.appsGranted = savedata::sav.appsInstalled = 0x03FE;
    constexpr int kLevel = 34;
    systems::world::state.currentLevelId = kLevel;
    savedata::sav.roomsDiscovered[kLevel] = 0xFFFFFFFFu;
    openUibuttonsSys();
    openFaderSys();
    drune::scenes::setScene(&kLevel_);
    drune::scenes::updateScene();
    scenes::pda::pda_setTrueAppKind(scenes::pda::pakRoomMap);
    drune::systems::fader::setFade(256);
    drune::scenes::beginSubscene(&scenes::pda::Pda);
    for (int i = 0; i < 40; ++i) frame(0);
    korri::reg16(hw::reg::IME) = 1;
    host.holdKeys(hw::keyRight | hw::keyDown);
    namespace rm = scenes::pda::app_roommap;
    const uint64_t startX = rm::vars->originX;
    int64_t frames = 0, mapSprites = 0;
    for (auto _ : state) {
        korri::input::readKeys();
        korri::input::updateRepeater();
        frame(0);
        korri::irq::dispatch(korri::irq::iiVCount);  // the hide line
        korri::irq::dispatch(korri::irq::iiVCount);  // the show line
        mapSprites = rm::chunkSpriteEnd - rm::chunkSpriteStart + 1;
        ++frames;
    }
    // Cells the map moved a frame (1 at full speed) and the sprites the
    // line-match handlers hide below the band.
    state.counters["cells/frame"] = static_cast<double>(rm::vars->originX - startX) / static_cast<double>(frames);
    state.counters["map sprites"] = static_cast<double>(mapSprites);
    korri::modules::runAll();
}
BENCHMARK(BM_RoomMapScrollingFrame);

}  // namespace
