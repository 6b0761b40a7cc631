// One frame of the effect systems with everything live: the 48 debris
// records (a quarter each in place, flying, bouncing on a floor with walls,
// and falling through rock) and the gun effects' 8 blasts, 12 puffs, 2 reload
// shines and 2 slashes. Timed: both systems' update and draw. Untimed, each
// frame: whatever would end is put back, and what ended is made again, to
// keep every ring full.
#include <benchmark/benchmark.h>

#include <vector>

#include "drune/objs.h"
#include "drune/systems.h"
#include "fake_host.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/world.h"

namespace {

namespace debris = systems::debris;
namespace gunfx = systems::gunfx;
using drune::types::Vec2f;
using drune::types::Vec2i;

constexpr int kCells = 32;

Vec2f px(int x, int y) { return {x * 256, y * 256}; }

struct Scene {
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    systems::levels::LevelData level{};
    Scene() {
        // Ground at row 10 (160 px), walls every 6 columns, rock rows 2-4 on the right.
        for (int x = 0; x < kCells; ++x) {
            cells[static_cast<size_t>(10 * kCells + x)] = 1;
            if (x % 6 == 0) cells[static_cast<size_t>(9 * kCells + x)] = 1;
            if (x >= 12)
                for (int y = 2; y <= 4; ++y) cells[static_cast<size_t>(y * kCells + x)] = 1;
        }
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        systems::world::loadCells(&level);
        openDebrisSys();
        openGunFxSys();
        for (int i = 0; i < 12; ++i) {
            debris::createMediumExplosion(px(20 + 24 * i, 40));
            debris::createMudParticle(px(20 + 24 * i, 60), {200 - 40 * i, -900});
            debris::createShardrockDebris(px(20 + 24 * i, 120), {300 - 50 * i, -600});
            debris::createTrueCoreDebris(px(200 + 8 * i, 50), {64, 0});
        }
        for (int i = 0; i < 8; ++i) gunfx::muzzle(Vec2i{30 + 30 * i, 100}, uint8_t{0});
        for (int i = 0; i < 12; ++i) gunfx::puff(px(20 + 24 * i, 90));
        gunfx::createReloadShine({100, 80});
        gunfx::createMReloadShine(1, {140, 80});
        gunfx::createMSlash(0, korri::graphics::animMuzzleFlash);
        gunfx::createMSlash(1, korri::graphics::animMuzzleFlash);
    }
    // Keeps every record and entry live.
    static void refill() {
        // A piece the update ended (a corner, off the screen) comes back in its record.
        const int64_t cursor = debris::debrisNext;
        for (int64_t i = 0; i < debris::kRingSize; ++i) {
            if (debris::debris[i].life) continue;
            debris::debrisNext = i;
            debris::createShardrockDebris(px(40 + 4 * static_cast<int>(i), 100), {200, -700});
        }
        debris::debrisNext = cursor;
        for (debris::Debris& d : debris::debris) {
            if (d.motion == debris::dmInPlace) {
                if (d.anim.frame >= d.anim.anim->count - 2) d.anim.frame = 0;
            } else {
                d.life = 150;
                if (d.pos.y > 150 * 256) d.vel.y = -900;
            }
        }
        gunfx::GunFxSys& s = *gunfx::gunFxSys;
        for (gunfx::Blast& b : s.blasts)
            if (b.anim.frame >= b.anim.anim->count - 1) b.anim.frame = 0;
        for (gunfx::Puff& p : s.puffs)
            if (p.anim.frame >= p.anim.anim->count - 1) {
                p.anim.frame = 0;
                p.y = 90 * 256;
            }
        for (gunfx::ReloadShine& r : s.shines)
            if (r.anim.frame >= r.anim.anim->count - 2) r.anim.frame = 0;
        for (gunfx::Slash& sl : s.slashes)
            if (sl.anim.frame >= sl.anim.anim->count - 1) sl.anim.frame = 0;
    }
};

void BM_EffectsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    int64_t live = 0;
    for (auto _ : st) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        st.PauseTiming();
        drune::objs::oamUpdate();
        live = 0;
        for (const debris::Debris& d : debris::debris) live += d.life != 0;
        Scene::refill();
        st.ResumeTiming();
    }
    st.counters["debris live"] = static_cast<double>(live);
    korri::modules::runAll();
}
BENCHMARK(BM_EffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
