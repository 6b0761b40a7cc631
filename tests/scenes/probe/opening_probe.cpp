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
#include <iterator>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "main.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_following.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/cutscene_ie_problems.h"
#include "scenes/standins.h"
#include "systems/cutscene.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
void korriAppInit(hw::SharedHardwareBlock* block);
}

namespace {

const drune::scenes::SceneObj* const kScenes[] = {
    &scenes::cutscene_ie_noproblems::Cutscene_IE_No_Problems, &scenes::cutscene_ie_problems::Cutscene_IE_Problems,
    &scenes::cutscene_ie_following::Cutscene_IE_following, &scenes::cutscene_fmv::Cutscene_FMV_bearship_appear,
    &scenes::standins::Cutscene_IE_planet_est};
bool gStarted = false;

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    uint16_t on = 0;
    for (size_t i = 0; i < std::size(kScenes); ++i)
        if (drune::scenes::currentScene == kScenes[i]) on = static_cast<uint16_t>(i + 1);
    mem->reg16(0x304) = on;
    int64_t frames = 0;
    if (on == 1) frames = scenes::cutscene_ie_noproblems::state.frames;
    if (on == 2) frames = scenes::cutscene_ie_problems::state.frames;
    if (on == 3) frames = scenes::cutscene_ie_following::state.frames;
    mem->reg16(0x306) = static_cast<uint16_t>(frames);
    mem->reg16(0x308) = systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance ? 1 : 0;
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
        // The boot asked for its first scene; this one takes its place.
        if (choice >= 1 && choice <= 3) drune::scenes::nextScene = kScenes[choice - 1];
    }
    korriUpdate();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
