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
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "tests/content/levels/tour.h"
#include "tests/content/levels/tour_travel.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
probe::SelectPress gSelect;
int gStep = 0;

void travel() { levels_tour::travelTo(levels_tour::levelAt(gStep)); }

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    probe::bootGame(block, [] {
        levels_tour::openAsOnASecondArrival();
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
