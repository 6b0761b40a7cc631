// The real game, booted, that goes straight to one of the opening's
// in-engine cutscenes for the headless harness: before the first frame the
// test writes the scene into I/O word 0x300 (1 No_Problems, 2 Problems,
// 3 following).
//
// Words the harness reads: 0x304 the scene on screen (1..3 as above, 4 the
// bear ship's video, 5 the arrival at the planet, 0 any other), 0x306 the
// scene's update count, 0x308 1 while a dialogue line waits for the
// advance key.
#include <cstdint>

#include "drune/scenes.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_following.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/cutscene_ie_planet_est.h"
#include "scenes/cutscene_ie_problems.h"
#include "systems/cutscene.h"
#include "tests/support/scene_probe.h"

namespace {

const drune::scenes::SceneObj* const kScenes[] = {
    &scenes::cutscene_ie_noproblems::Cutscene_IE_No_Problems, &scenes::cutscene_ie_problems::Cutscene_IE_Problems,
    &scenes::cutscene_ie_following::Cutscene_IE_following, &scenes::cutscene_fmv::Cutscene_FMV_bearship_appear,
    &scenes::cutscene_ie_planet_est::Cutscene_IE_planet_est};

void publish(hw::SharedHardwareBlock* mem) {
    const uint16_t on = probe::sceneOnScreen(kScenes);
    mem->reg16(0x304) = on;
    int64_t frames = 0;
    if (on == 1) frames = scenes::cutscene_ie_noproblems::state.frames;
    if (on == 2) frames = scenes::cutscene_ie_problems::state.frames;
    if (on == 3) frames = scenes::cutscene_ie_following::state.frames;
    mem->reg16(0x306) = static_cast<uint16_t>(frames);
    mem->reg16(0x308) = systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance ? 1 : 0;
}

void start(hw::SharedHardwareBlock* mem) {
    // The boot asked for its first scene; one of the first three takes its place.
    probe::pickScene(kScenes, 3, mem->reg16(0x300));
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
