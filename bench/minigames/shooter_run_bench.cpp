// One frame of the shooter at its busiest: the ship in play at level 5
// with 40 posts, gems and rings spread ahead and the five pieces of a
// break-up and three gem shards tumbling near it; the floor's line table
// and the handlers of its 180 lines, the sky, the borders and the score
// bar. The ship and camera are put back every frame, so the same scene is
// measured each time.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/objs.h"
#include "drune/scenes.h"
#include "fake_host.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "minigames/dozidozivo/dozidozivo_entities.h"
#include "minigames/dozidozivo/mode7.h"
#include "scenes/lilac_force_game.h"

namespace {

namespace game = scenes::lilac_force_game;
namespace ent = minigames::dozidozivo::dozidozivo_entities;
namespace m7 = minigames::dozidozivo::mode7;

constexpr int32_t px(int32_t p) { return p * 256; }

void frame() {
    drune::scenes::updateScene();
    drune::scenes::drawScene();
    m7::m7_vblank();
    for (int l = 0; l < m7::kLines; ++l) {
        korri::reg16(hw::reg::VCOUNT) = static_cast<uint16_t>(l);
        m7::m7_hbl_floor();
    }
    drune::objs::oamUpdate();
}

void add(uint8_t kind, m7::Vec3i at) {
    game::LilacEntity e;
    ent::createEntity(at, kind, &e);
    game::vars->entities.push_back(e);
}

// The run's world rebuilt around the ship where it stands.
void populate() {
    game::DozidOzivoGameVars& g = *game::vars;
    game::despawnEverything();
    const int32_t z = g.ship.obj.z;
    for (int row = 0; row < 10; ++row) {
        const int32_t rz = z - px(150 + 160 * row);
        add(ent::ekObstacle, {-px(200), 0, rz});
        add(ent::ekObstacle, {px(200), 0, rz});
        add(row % 3 ? ent::ekGem : ent::ekTarget, {px(row % 2 ? 60 : -60), px(32), rz});
        add(ent::ekObstacle, {px(row % 2 ? -90 : 90), 0, rz - px(80)});
    }
    const m7::Vec3i at = {g.ship.obj.x + px(80), g.ship.obj.y, z - px(120)};
    game::LilacEntity e;
    ent::createCockpitDebris(at, {300, 1000, 600}, &e);
    g.entities.push_back(e);
    for (bool side : {false, true}) {
        ent::createWingDebris({at.x + (side ? -5120 : 5120), at.y, at.z}, {side ? -900 : 900, 700, -600}, side, &e);
        g.entities.push_back(e);
        ent::createEngineDebris({at.x + (side ? -2048 : 2048), at.y, at.z + 2048}, {side ? -1100 : 1100, 1000, 1200}, side,
                                &e);
        g.entities.push_back(e);
    }
    for (int i = 0; i < 3; ++i) {
        ent::createGemDebris({at.x, at.y, at.z - px(20 * i)}, {i * 400 - 400, 600, -300}, &e);
        g.entities.push_back(e);
    }
}

void BM_ShooterBusiestRunFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    drune::scenes::setScene(&game::DozidOzivoGame);
    frame();
    game::DozidOzivoGameVars& g = *game::vars;
    game::setGameState(game::gsPlay);
    g.spawnerState = game::spIdle;
    g.pillarZ = -0x40000000;
    g.level = 5;
    g.ship.speed = 0;
    g.ship.vz = 0;
    g.ship.state = minigames::dozidozivo::ship::ssFlying;
    g.ship.controlsOn = true;
    populate();
    const m7::Vec3i home = {g.ship.obj.x, g.ship.obj.y, g.ship.obj.z};
    int64_t frames = 0, shown = 0;
    for (auto _ : state) {
        if (frames % 16 == 0) {
            g.ship.obj.x = home.x;
            g.ship.obj.y = home.y;
            g.ship.obj.z = home.z;
            g.lastShipZ = home.z;
            populate();
        }
        frame();
        ++frames;
    }
    for (const game::LilacEntity& e : g.entities) shown += e.obj.visible ? 1 : 0;
    state.counters["entities"] = static_cast<double>(g.entities.size());
    state.counters["shown"] = static_cast<double>(shown);
    state.counters["sprites"] = static_cast<double>(drune::objs::kObjCount - drune::objs::objNumPrev);
    korri::modules::runAll();
}
BENCHMARK(BM_ShooterBusiestRunFrame);

}  // namespace
