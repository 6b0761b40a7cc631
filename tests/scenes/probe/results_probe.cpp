// The real game, booted, that goes straight to Rudodir's mission results or
// to the repair scene for the headless harness: before the first frame the
// test writes the screen into I/O word 0x300 (1 results with every frog
// apple, 2 results with seven, 3 the repair scene) and the language into
// 0x302. The play time shown is 10:05:03.
//
// Words the harness reads: 0x304 the results' step (0xFF when the scene is
// gone), 0x306 1 once the landing scene is up.
#include <cstdint>

#include "drune/scenes.h"
#include "savedata.h"
#include "scenes/fixingsparks.h"
#include "scenes/rudodirresults.h"
#include "tasks.h"
#include "tests/support/scene_probe.h"

namespace {

namespace rr = scenes::rudodirresults;

void publish(hw::SharedHardwareBlock* mem) {
    mem->reg16(0x304) = rr::state.record ? rr::state.record->step : 0xFF;
    mem->reg16(0x306) =
        drune::scenes::currentScene == drune::scenes::getSceneByName("Cutscene_IE_Cropship_Landing") ? 1 : 0;
}

void holdApples(int n) {
    for (int i = 0; i < n; ++i) savedata::setBit(savedata::sav.pickupHave, tasks::frogappleSlice.first + i);
}

void start(hw::SharedHardwareBlock* mem) {
    const uint16_t choice = mem->reg16(0x300);
    setLanguage(static_cast<uint8_t>(mem->reg16(0x302)));
    savedata::state.playtime = 10 * 216000 + 5 * 3600 + 3 * 60;
    savedata::pausePlaytime();
    // The boot asked for its first scene; this one takes its place.
    if (choice == 1 || choice == 2) {
        holdApples(choice == 1 ? 8 : 7);
        drune::scenes::nextScene = &rr::RudodirMissionResults;
    } else if (choice == 3) {
        drune::scenes::nextScene = &scenes::fixingsparks::FixingStuffSparks;
    }
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
