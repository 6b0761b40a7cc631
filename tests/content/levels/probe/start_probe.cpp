// The game module booted as usual, then sent to each level in turn through
// the scene switches, instead of its first screen: to its player start
// (goToLevel) when it has one, else to its first level point. Select travels
// to the next level (by id, tour.h); after the last it stays there.
// LEVEL_STARTS_FIRST=<step> begins the tour at that step.
#include <cstdint>
#include <cstdlib>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/transition.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "main.h"
#include "output/scenes/switches.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scenes/prison_day.h"
#include "savedata.h"
#include "scripts/lunarpenscripts.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "tests/content/levels/tour.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
probe::SelectPress gSelect;
int gStep = 0;

// The lowest level point of a level other than the "none" point.
int32_t firstPoint(int level) {
    for (int p = 1; p < systems::levels::kLevelPointCount; ++p)
        if (systems::levels::levelPointLevels[p] == level) return p;
    return 0;
}

bool hasStart(int level) {
    const auto* l = systems::levels::levelList[level];
    for (int64_t i = 0; i < l->spawnCount; ++i)
        if (l->spawns[i].kind == 0) return true;
    return false;
}

// What a level leaves behind that a door would undo on the way out: the
// circle a limited opening leaves wobbling round the player (a door's closing
// circle takes it over and shuts it). And the random numbers start afresh, so
// a level's first picture does not hang on the levels the tour saw before.
void leaveLevel() {
    namespace cw = drune::systems::circularwindow;
    namespace transition = drune::systems::transition;
    if (transition::transitionSys) transition::transitionSys->procs->close(transition::transitionSys);
    if (cw::circularWindowSys) cw::circularWindowSys->procs->close(cw::circularWindowSys);
    transition::transitionKind = transition::tkFade;
    korri::utils::prngState = korri::utils::kPrngSeed;
}

void travel() {
    const int level = levels_tour::levelAt(gStep);
    leaveLevel();
    // A level that starts in the companion's form asks for it until a door
    // of that form asks again; the tour jumps instead of going through doors,
    // so each level is entered with the plain request.
    systems::player::state.spawnAsRudodir = false;
    // The true core's start and arrival stand on the trigger of the core's
    // collapse, which plays on into the final chapter: the tour stands a
    // little further in.
    constexpr int kTrueCore = 16, kInsideTheTrueCore = 214;
    if (level == kTrueCore)
        goToLevelPoint(kInsideTheTrueCore);
    else if (hasStart(level))
        goToLevel(level);
    else
        goToLevelPoint(firstPoint(level));
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    probe::bootGame(block, [] {
        // Each level opens as on a second arrival: the council level's first
        // one in a run hands over to the view over the cliff.
        scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = true;
        // Likewise the prison's day card and the day begun: cell B opens
        // without leaving for the card or the morning.
        scenes::prison_day::state.hasShownDay = true;
        savedata::sav.prisonDayFlags = static_cast<uint8_t>(savedata::sav.prisonDayFlags | scripts::lunarpenscripts::kDayBegun);
        drune::scenes::status = drune::scenes::ssIdle;
        if (const char* f = std::getenv("LEVEL_STARTS_FIRST")) gStep = std::atoi(f);
        travel();
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        if (gSelect(probe::keysHeld(gBlock)) && gStep + 1 < levels_tour::kLevels) {
            ++gStep;
            travel();
        }
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
