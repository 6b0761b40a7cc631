// The shooter's floor, one frame at a time while the camera flies and turns:
// the horizon and the line table (the vertical blank's work), the
// vertical-blank hook and the horizontal-blank handler of all 180 lines, and
// with it 40 posts, gems and rings ahead projected, fogged and drawn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "abi/velmo_abi.h"
#include "drune/objs.h"
#include "fake_host.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "minigames/dozidozivo/dozidozivo_entities.h"
#include "minigames/dozidozivo/mode7.h"

namespace {

namespace m7 = minigames::dozidozivo::mode7;
namespace ent = minigames::dozidozivo::dozidozivo_entities;

constexpr int32_t px(int32_t p) { return p * 256; }

// One frame of the floor: the draw's table, the hook, then each line's handler.
void floorFrame() {
    m7::m7_draw();
    m7::m7_vblank();
    for (int l = 0; l < m7::kLines; ++l) {
        korri::reg16(hw::reg::VCOUNT) = static_cast<uint16_t>(l);
        m7::m7_hbl_floor();
    }
}

void fly(int64_t& yaw) {
    m7::camera3d.z -= 2048;
    yaw += 37;
    m7::m7_set_rotation(yaw, 2560);
    m7::m7_update_camera();
}

void BM_FloorFrame(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    m7::m7_reset_camera();
    int64_t yaw = 0;
    for (auto _ : state) {
        fly(yaw);
        floorFrame();
    }
    korri::modules::runAll();
}
BENCHMARK(BM_FloorFrame);

void BM_FloorFrameWith40Entities(benchmark::State& state) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    m7::m7_reset_camera();
    ent::setupObstacleSystem();
    std::vector<ent::LilacEntity> entities(40);
    int64_t yaw = 0;
    for (auto _ : state) {
        fly(yaw);
        // Keep them all within sight: rows from 60 to 840 px ahead of the camera.
        for (int i = 0; i < 40; ++i) {
            const int32_t z = m7::camera3d.z - px(60 + 20 * i);
            const int32_t x = px((i % 5) * 40 - 80);
            ent::createEntity({x, i % 3 ? px(16) : 0, z}, static_cast<uint8_t>(i % 3), &entities[i]);
        }
        ent::updateObstacleSystem();
        for (ent::LilacEntity& e : entities) ent::update(&e);
        floorFrame();
        ent::drawObstacleSystem();
        for (ent::LilacEntity& e : entities) ent::draw(&e);
        drune::objs::oamUpdate();
    }
    ent::destroyObstacleSystem();
    korri::modules::runAll();
}
BENCHMARK(BM_FloorFrameWith40Entities);

}  // namespace
