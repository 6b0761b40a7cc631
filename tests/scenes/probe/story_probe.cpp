// The real game, booted, that goes straight to one of the story's in-engine
// cutscenes for the headless harness: before the first frame the test
// writes the cutscene into I/O word 0x300 (1 the attack, 2 the crash, 3 the
// cliff, 4 the landing) and the player's chosen palette into 0x302.
//
// Words the harness reads: 0x304 the cutscene now on (its number, 0 for
// any other scene).
#include <cstdint>

#include "drune/scenes.h"
#include "savedata.h"
#include "scenes/cutscene_ie_crashing.h"
#include "scenes/cutscene_ie_cropship_landing.h"
#include "scenes/cutscene_ie_croxattack.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "tests/support/scene_probe.h"

namespace {

const drune::scenes::SceneObj* const kScenes[] = {
    &scenes::cutscene_ie_croxattack::Cutscene_IE_Croxattack, &scenes::cutscene_ie_crashing::Cutscene_IE_Crashing,
    &scenes::cutscene_ie_maxcliff::Cutscene_IE_Maxcliff,
    &scenes::cutscene_ie_cropship_landing::Cutscene_IE_Cropship_Landing};

void publish(hw::SharedHardwareBlock* mem) {
    mem->reg16(0x304) = probe::sceneOnScreen(kScenes);
}

void start(hw::SharedHardwareBlock* mem) {
    savedata::sav.playerPalette = mem->reg16(0x302);
    // The boot asked for its first scene; the cutscene takes its place.
    probe::pickScene(kScenes, mem->reg16(0x300));
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
