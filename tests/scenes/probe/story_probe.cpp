// The real game, booted, that goes straight to one of the story's in-engine
// cutscenes for the headless harness: before the first frame the test
// writes the cutscene into I/O word 0x300 (1 the attack, 2 the crash, 3 the
// cliff, 4 the landing) and the player's chosen palette into 0x302.
//
// Words the harness reads: 0x304 the cutscene now on (its number, 0 for
// any other scene).
#include <cstdint>
#include <iterator>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "main.h"
#include "savedata.h"
#include "scenes/cutscene_ie_crashing.h"
#include "scenes/cutscene_ie_cropship_landing.h"
#include "scenes/cutscene_ie_croxattack.h"
#include "scenes/cutscene_ie_maxcliff.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
void korriAppInit(hw::SharedHardwareBlock* block);
}

namespace {

const drune::scenes::SceneObj* const kScenes[] = {
    &scenes::cutscene_ie_croxattack::Cutscene_IE_Croxattack, &scenes::cutscene_ie_crashing::Cutscene_IE_Crashing,
    &scenes::cutscene_ie_maxcliff::Cutscene_IE_Maxcliff,
    &scenes::cutscene_ie_cropship_landing::Cutscene_IE_Cropship_Landing};
bool gStarted = false;

void publish() {
    uint16_t on = 0;
    for (size_t k = 0; k < std::size(kScenes); ++k)
        if (drune::scenes::currentScene == kScenes[k]) on = static_cast<uint16_t>(k + 1);
    korriMem()->reg16(0x304) = on;
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    wendle::runModuleInitialisers();
    wendle::boot();
}

PROBE_EXPORT void korriAppUpdate() {
    if (!gStarted) {
        gStarted = true;
        const uint16_t choice = korriMem()->reg16(0x300);
        savedata::sav.playerPalette = korriMem()->reg16(0x302);
        // The boot asked for its first scene; the cutscene takes its place.
        if (choice >= 1 && choice <= std::size(kScenes)) drune::scenes::nextScene = kScenes[choice - 1];
    }
    korriUpdate();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
