// A frame of the goons' dance at the end of Mamacuda's fight in the temple:
// six goons lined up before the door, one of them turning and stepping out
// each twelve frames in the dance's order, a squeak and an emote over every
// other step, and the camera gliding between the hero and the line. Timed:
// the systems' update and draw. Untimed, each frame: the dance's next move
// (the step the script would take), the emotes kept coming, the glide
// restarted at its end and the player kept where it stands.
#include <benchmark/benchmark.h>

#include <array>

#include "actor_frame.h"
#include "actors/emote.h"
#include "actors/npcs/goon.h"
#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "fake_host.h"
#include "korri/modules.h"
#include "systems/actors.h"
#include "systems/world.h"

namespace {

namespace goon = actors::npcs::goon;
namespace cam = drune::systems::camera;
using systems::actors::Actor;

constexpr int kCells = 64;
constexpr int kFloorRow = 20;
constexpr int kFloorY = kFloorRow * 16;
constexpr int kDanceOrder[12] = {5, 1, 0, 2, 3, 4, 0, 4, 2, 5, 3, 1};
constexpr int kStepFrames = 12, kStepOut = 3, kStepBack = 12;  // turn, step out, stop

struct Scene {
    benchactors::WalledRoom room{kCells, kFloorRow, kCells - 1};
    std::array<Actor*, 6> goons{};
    int frame = 0;

    Scene() {
        systems::world::openWorldSys(&room.level, 0, false);
        openCameraSys();
        openActorSys();
        keepPlayer();
        for (int i = 0; i < 6; ++i) {
            const int32_t x = 200 + 36 * i + (i >= 3 ? 60 : 0);
            goons[static_cast<size_t>(i)] =
                systems::actors::createImpl(&goon::GoonImpl, {x * 256, (kFloorY - 8) * 256}, 0);
            goon::of(goons[static_cast<size_t>(i)]).targetX = x;
        }
    }
    static void keepPlayer() { benchactors::keepPlayer(296, kFloorY); }

    void dance() {
        const int step = frame / kStepFrames % 12, at = frame % kStepFrames;
        Actor* g = goons[static_cast<size_t>(kDanceOrder[step])];
        goon::Goon& d = goon::of(g);
        const bool left = (d.words.attr1 & actors::prop::kHFlip) != 0;
        if (at == 0) d.words.attr1 ^= actors::prop::kHFlip;
        if (at == kStepOut) {
            d.vx = left ? 409 : -409;
            if (step == 0 || step == 1 || step == 3 || step == 5)
                systems::actors::createImpl(&actors::emote::EmoteImpl, {g->body.x + 6 * 256, g->body.y}, 0);
        }
        if (at == kStepBack - 1) d.vx = 0;
        if (frame % 60 == 0)
            cam::lookAtWithSpeed({(frame / 60 % 2 ? 260 : 330) * 256, (kFloorY - 40) * 256}, 5, true);
        ++frame;
    }
};

void BM_MamacudaDanceFrame(benchmark::State& st) {
    test::FakeHost host;
    host.install();
    korri::modules::runAll();
    Scene scene;
    const auto upkeep = [&scene] {
        Scene::keepPlayer();
        scene.dance();
    };
    benchactors::settle(60, upkeep);
    benchactors::frames(st, upkeep);
    st.counters["goons"] = benchactors::live(&goon::GoonImpl);
    st.counters["emotes"] = benchactors::live(&actors::emote::EmoteImpl);
    korri::modules::runAll();
}
BENCHMARK(BM_MamacudaDanceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
