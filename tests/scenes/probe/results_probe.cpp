// The real game, booted, that goes straight to Rudodir's mission results or
// to the repair scene for the headless harness: before the first frame the
// test writes the screen into I/O word 0x300 (1 results with every frog
// apple, 2 results with seven, 3 the repair scene) and the language into
// 0x302. The play time shown is 10:05:03.
//
// Screens 4 and 5 are the two-player mission results of mission 1 (seven
// pawstars: 0, 1 and 3 found before, 0 and 1 again in this run, 2 new), the
// run 4:12 long and a new best: 4 straight in, 5 after the backdrop's
// transition closing over the boot's first screen. Word 0x308 is 1 when the
// run took the other route. The hero's palette is the first, the robot's
// the second; the hero has the most kills, the robot the most jumps.
//
// Words the harness reads: 0x304 the results' step or the mission results'
// state (0xFF when the scene is gone), 0x306 1 once the landing scene is up.
#include <cstdint>

#include "accolades.h"
#include "drune/scenes.h"
#include "missions.h"
#include "savedata.h"
#include "scenes/fixingsparks.h"
#include "scenes/mpmissionresults.h"
#include "scenes/rudodirresults.h"
#include "systems/playerpalettes.h"
#include "systems/resultstransition.h"
#include "tasks.h"
#include "tests/support/scene_probe.h"

namespace {

namespace rr = scenes::rudodirresults;
namespace mr = scenes::mpmissionresults;

constexpr uint16_t kMissionStraight = 4, kMissionAfterTransition = 5;

void publish(hw::SharedHardwareBlock* mem) {
    if (mr::state.record) {
        mem->reg16(0x304) = mr::state.record->state;
        return;
    }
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
    } else if (choice == kMissionStraight || choice == kMissionAfterTransition) {
        missions::beginMission(1);
        missions::mpFoundAltPath = mem->reg16(0x308) != 0;
        savedata::sav.missionPawstars[1] = 0x0B;
        savedata::sav.missionBestTimes[1] = 20000;
        missions::markPawstarFound(1, 0);
        missions::markPawstarFound(1, 1);
        missions::markPawstarFound(1, 2);
        savedata::state.playtime = (4 * 60 + 12) * 60;
        systems::playerpalettes::state.rorovazePaletteIndex = 1;
        for (int i = 0; i < 12; ++i) accolades::incKillsStat(0);
        for (int i = 0; i < 40; ++i) accolades::incJumpsStat(1);
        if (choice == kMissionStraight)
            drune::scenes::nextScene = &mr::MultiplayerMissionResults;
        else
            systems::resultstransition::openResultsTransitionSys();
    }
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
