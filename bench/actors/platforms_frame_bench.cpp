// One frame of sixteen moving platforms (all six kinds, on open and closed
// polylines), the player riding one of them and an actor that stands on
// platforms carried by each: every platform moves, carries its riders and
// scans the actor list for actors to land. Timed: the systems' update and
// draw (the platforms' shared tiles and their sprites among them).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "actors/movingplatform.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

using systems::actors::Actor;
using systems::levels::Polyline;
using systems::levels::Polypoint;

constexpr int kCells = 64;
constexpr int kPlatforms = 16;

const char* crateName() { return "Load"; }
void crateCreate(Actor* a, uint32_t) {
    // Whole pixels, where positions are in 1/256 of a pixel. The constructor's 12 * 256 offset
    // relies on this height to rest the load's bottom edge on the platform's top.
    a->body.w = 16;
    a->body.h = 12;
    a->flags = systems::actors::afCarriable;
}
// Serves as both destroy and draw: a load owns nothing to release and adds no sprite to the timed
// draw.
void nothing(Actor*) {}
void crateUpdate(Actor* a) {
    // Dropped at every update, so the flag stays set only if something raises it again afterwards.
    a->flags &= ~systems::actors::afCarried;
    // Fall speed grows by 51 an update up to 1024: from rest, 1020 after twenty updates, then held
    // at 1024.
    const int32_t vy = std::min(systems::actors::ownVelocityY(a) + 51, 1024);
    systems::actors::setOwnVelocityY(a, vy);
    systems::world::moveY(a->body, vy, systems::world::cfSolid | systems::world::cfOneWay);
}
constexpr systems::actors::ActorImpl LoadImpl = {
    .getName = crateName, .create = crateCreate, .destroy = nothing, .update = crateUpdate, .draw = nothing};

struct Scene {
    // level points into these vectors without owning them, so they must neither grow nor go while
    // the systems use it.
    std::vector<uint8_t> cells = std::vector<uint8_t>(kCells * kCells);
    std::vector<std::vector<Polypoint>> points;
    std::vector<Polyline> lines;
    systems::levels::LevelData level{};

    Scene() {
        for (int i = 0; i < kPlatforms; ++i) {
            // Starts form a four by four grid: platform 5 gets x = 40 + 70 = 110, y = 40 + 60 =
            // 100.
            const int64_t x = 40 + 70 * (i % 4), y = 40 + 60 * (i / 4);
            if (i % 2)
                points.push_back({{x, y}, {x + 50, y + 20}, {x + 20, y + 45}, {x, y}});  // closed
            else
                points.push_back({{x, y}, {x + 40, y}, {x + 40, y + 30}});  // open
        }
        for (auto& p : points) lines.push_back({p.data(), static_cast<int64_t>(p.size())});
        level.width = kCells;
        level.height = kCells;
        level.cells = cells.data();
        level.polylines = lines.data();
        level.polylineCount = static_cast<int64_t>(lines.size());
        systems::world::openWorldSys(&level, 0, false);
        openCameraSys();
        openActorSys();
        openMovingPlatformSys();
        for (int i = 0; i < kPlatforms; ++i) {
            // Kind repeats every three and path shape every two, so six platforms in a row cover
            // each kind on both shapes: 0 is kind 0 open, 3 is kind 0 closed.
            const uint32_t kind = static_cast<uint32_t>(i % 3);  // continuous kinds run all the time
            // The low field picks the platform's own polyline, whose first point is also its
            // starting place. The fields don't overlap: for i = 5 they are 5 << 2, 2 << 15, 40 <<
            // 18 and 3 << 28.
            const uint32_t param = static_cast<uint32_t>(i) << 2 | kind << 15 | (40u + 8u * (i % 5)) << 18 | 3u << 28;
            Actor* p = systems::actors::createImpl(&actors::movingplatform::MovingPlatformImpl,
                                                   {static_cast<int32_t>(points[i][0].x * 256),
                                                    static_cast<int32_t>(points[i][0].y * 256)},
                                                   param);
            systems::actors::createImpl(&LoadImpl, {p->body.x + 4 * 256, p->body.y - 12 * 256}, 0);
            if (i == 5) {
                auto& s = systems::player::state;
                s.body.x = p->body.x + 8 * 256;
                s.body.y = p->body.y - s.body.h * 256;
                // Set by hand, so the player is a rider from the first frame without having to
                // land.
                s.ride = systems::actors::ActorRef(p);
            }
        }
    }
};

void BM_PlatformsFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    for (auto _ : st) {
        drune::systems::updateSystems();
        drune::systems::drawSystems();
        st.PauseTiming();
        // Needed once a frame after the draw, but kept off the clock.
        drune::objs::oamUpdate();
        st.ResumeTiming();
    }
    korri::modules::runAll();
}
BENCHMARK(BM_PlatformsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
