// The real game, booted, for the opening's storyboards through the headless
// harness. Before the first frame the test writes its run into I/O word
// 0x300: 0 the title as the player meets it (the runner's keyboard drives
// it), 1 the arrival at the planet, 2 the observatory's establishing shot,
// 3 the arrival with flashing turned off.
//
// Words the harness reads:
//   0x302 the opening chain's scene: 1 the first talk between the ships,
//         2 the alert, 3 the pursuer's video, 4 the chase, 5 the arrival,
//         6 the observatory, 7 the outpost's level view (its video
//         subscene included), 8 play (the player is in), 0 other
//   0x304 frames the scene has been up (1 on its first frame)
//   0x306 the current scene's script step (the arrival's and the
//         observatory's; 0 for the others)
//   0x308, 0x30A the camera centre (pixels, signed)
//   0x30C how the last scene of the chain was left: 1 through its script's
//         last step (a stand-in: through its own leaving; the video: at its
//         end), 2 otherwise, 0 nothing left yet
//   0x30E the passing ship's x on screen (pixels, signed)
//   0x310 the observatory's blend alpha (0..256)
//   0x312 1 while a pink palette copier is installed
#include <cstdint>
#include <iterator>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "output/scenes/levelscenes.h"
#include "savedata.h"
#include "scenes/cutscene_ie_observatory_est.h"
#include "scenes/cutscene_ie_planet_est.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "tests/support/scene_probe.h"

namespace {

namespace planet = scenes::cutscene_ie_planet_est;
namespace observatory = scenes::cutscene_ie_observatory_est;
using drune::scenes::SceneObj;

uint16_t gChain = 0;
uint16_t gFrames = 0;
uint16_t gLeft = 0;
bool gLastStepReached = false;  // of the scene up at the end of the last frame

// The chain's scenes by their registered names, whichever module holds them.
constexpr const char* kChain[] = {"Cutscene_IE_No_Problems", "Cutscene_IE_Problems",  "Cutscene_FMV_bearship_appear",
                                  "Cutscene_IE_following",   "Cutscene_IE_planet_est", "Cutscene_IE_observatory_est",
                                  "Cutscene_IG_Introducing_PP"};

uint16_t chainIndex(const SceneObj* s) {
    for (uint16_t i = 0; i < std::size(kChain); ++i)
        if (s == drune::scenes::getSceneByName(kChain[i])) return static_cast<uint16_t>(i + 1);
    for (const auto* level : output::scenes::scenesByLevelId)
        if (s == level) return 8;
    return 0;
}

// The scene of the chain that is up: a subscene (the level view's video)
// counts as its parent's; once the player is in (the level view opens it at
// its end), play.
uint16_t chainNow() {
    if (systems::player::state.playerSys) return 8;
    const SceneObj* p = drune::scenes::parentScene;
    return chainIndex(p ? p : drune::scenes::currentScene);
}

uint16_t step() {
    const SceneObj* s = drune::scenes::currentScene;
    if (s == &planet::Cutscene_IE_planet_est && planet::vars) return planet::vars->step;
    if (s == &observatory::Cutscene_IE_observatory_est && observatory::vars) return observatory::vars->step;
    return 0;
}

// Whether the scene up has reached the end of its script: the arrival's and
// the observatory's last step, a stand-in's own leaving, the video's end;
// the other scenes' scripts have ended.
bool lastStepReached() {
    const SceneObj* s = drune::scenes::currentScene;
    if (s == &planet::Cutscene_IE_planet_est) return planet::vars && planet::vars->step == planet::psDone;
    if (s == &observatory::Cutscene_IE_observatory_est)
        return observatory::vars && observatory::vars->step == observatory::osDone;
    // The video ends by itself; the level view hands over by letting the
    // player in, which only its script does.
    if (chainIndex(s) == 3 || chainIndex(s) == 7) return true;
    return !systems::cutscene::scriptInProgress();
}

void publish(hw::SharedHardwareBlock* mem) {
    const uint16_t chain = chainNow();
    if (chain != gChain) {
        if (gChain >= 1 && gChain <= 7) gLeft = gLastStepReached ? 1 : 2;
        gChain = chain;
        gFrames = 0;
    }
    ++gFrames;
    if (!drune::scenes::parentScene) gLastStepReached = lastStepReached();
    namespace cam = drune::systems::camera;
    mem->reg16(0x302) = chain;
    mem->reg16(0x304) = gFrames;
    mem->reg16(0x306) = step();
    mem->reg16(0x308) = static_cast<uint16_t>(cam::cameraCenter.x);
    mem->reg16(0x30A) = static_cast<uint16_t>(cam::cameraCenter.y);
    mem->reg16(0x30C) = gLeft;
    mem->reg16(0x30E) = planet::vars ? static_cast<uint16_t>(planet::vars->shipPos.x >> 8) : 0;
    mem->reg16(0x310) = observatory::vars ? static_cast<uint16_t>(observatory::vars->alpha) : 0;
    namespace fader = drune::systems::fader;
    mem->reg16(0x312) =
        customPaletteCopier == fader::flushPalsPink1 || customPaletteCopier == fader::flushPalsPink2 ? 1 : 0;
}

void start(hw::SharedHardwareBlock* mem) {
    const uint16_t run = mem->reg16(0x300);
    if (run == 3) savedata::opts.flashing = 0;
    // The boot asked for its first scene; this one takes its place.
    if (run == 1 || run == 3) drune::scenes::nextScene = &planet::Cutscene_IE_planet_est;
    if (run == 2) drune::scenes::nextScene = &observatory::Cutscene_IE_observatory_est;
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
