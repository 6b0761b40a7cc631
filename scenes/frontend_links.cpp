#include "scenes/frontend_links.h"

#include <algorithm>

#include "drune/scenes.h"
#include "drune/systems.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "savedata.h"
#include "scenes/newtitle.h"
#include "systems/player.h"

namespace scenes::links {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
}  // namespace standin

namespace {

// The confetti stand-in: flakes are counted, not drawn; one starts a frame
// while fewer fall than wanted, and each leaves after its fall.
void confettiUpdate(drune::systems::System*) {
    auto& s = standin::state;
    int64_t kept = 0;
    for (int64_t i = 0; i < s.flakes; ++i)
        if (--s.life[i] > 0) s.life[kept++] = s.life[i];
    s.flakes = kept;
    if (s.flakes < std::min(s.confettiWanted, standin::kMaxFlakes)) s.life[s.flakes++] = standin::kFlakeLife;
}
void confettiClose(drune::systems::System* sys) {
    sys->procs = nullptr;
    standin::state.confettiOpen = false;
    standin::state.flakes = 0;
}
const char* confettiName() { return "confettiSys"; }
constexpr drune::systems::SystemProcs kConfettiProcs = {
    .update = confettiUpdate, .close = confettiClose, .getName = confettiName};

}  // namespace

void goToTitleScreen() { drune::scenes::setScene(&scenes::newtitle::NewTitle); }

void goToSavePoint() {
    // No level scenes yet: the spawn request is made and the title stands in
    // for the level of the save point.
    ++standin::state.goToSavePointCalls;
    systems::player::state.spawnMode = systems::player::smSavePoint;
    korri::logf("Save point %u: the level scenes are not built yet.", static_cast<unsigned>(savedata::sav.savePoint));
    goToTitleScreen();
}

void nextSceneAfterFmvBearshipAppear() {
    ++standin::state.nextAfterBearshipCalls;
    goToTitleScreen();
}

void forgetShards() { ++standin::state.forgetShardsCalls; }

void openConfettiSys(uint32_t priority) {
    auto* sys = drune::systems::newSystem<drune::systems::System>(&kConfettiProcs);
    standin::state.confettiOpen = true;
    standin::state.confettiPriority = priority;
    standin::state.confettiWanted = 0;
    standin::state.flakes = 0;
    drune::systems::addSystem(sys);
}

void setConfettiCount(int64_t count) { standin::state.confettiWanted = std::min(count, standin::kMaxFlakes); }

int64_t getActiveConfettiCount() { return standin::state.flakes; }

WENDLE_MODULE(601, scenes_frontend_links, standin::moduleInit)
WENDLE_MODULE_STATE(scenes_frontend_links, standin::state)

}  // namespace scenes::links
