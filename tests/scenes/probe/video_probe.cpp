// A game module that plays one video scene for the headless harness: the
// test writes the scene's number (1..11, in the order of the video table)
// into I/O word 0x300 before the first frame; the module enters it at once,
// as a story script's subscene would show it.
//
// Words the harness reads: 0x302 the player's frame index, 0x304 its change
// count, 0x306 1 while a video plays, 0x308 the fader's value.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/audio.h"
#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "drune/systems/rumbler.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/platform.h"
#include "main.h"
#include "savedata.h"
#include "scenes/cutscene_fmv.h"
#include "systems/fmv.h"
#include "tests/support/probe_frame.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace sc = scenes::cutscene_fmv;

constexpr uint32_t kChoice = 0x300;
constexpr uint32_t kFrameIndex = 0x302;
constexpr uint32_t kChanges = 0x304;
constexpr uint32_t kPlaying = 0x306;
constexpr uint32_t kFade = 0x308;

const drune::scenes::SceneObj* const kScenes[] = {
    &sc::Cutscene_FMV_BeastDie,  &sc::Cutscene_FMV_Appear,        &sc::Cutscene_FMV_SeeDrill,
    &sc::Cutscene_FMV_Jailbreak, &sc::Cutscene_FMV_Space_Dogfight, &sc::Cutscene_FMV_IntroMechanic,
    &sc::Cutscene_FMV_Ensis,     &sc::Cutscene_FMV_BearsFull,     &sc::Cutscene_FMV_Mamacuda_Exit,
    &sc::Cutscene_FMV_Xeno,      &sc::Cutscene_FMV_bearship_appear,
};

bool gStarted = false;

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    const auto* sys = systems::fmv::fmvSys;
    mem->reg16(kFrameIndex) = static_cast<uint16_t>(sys ? sys->frameIndex : 0);
    mem->reg16(kChanges) = static_cast<uint16_t>(sys ? sys->changeCount : 0);
    mem->reg16(kPlaying) = sys ? 1 : 0;
    mem->reg16(kFade) = static_cast<uint16_t>(drune::systems::fader::fadeValue);
}

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::startByHand(block);
    openFaderSys();
    openRumblerSys(false);
}

PROBE_EXPORT void korriAppUpdate() {
    if (!gStarted) {
        const uint16_t choice = korriMem()->reg16(kChoice);
        if (choice >= 1 && choice <= std::size(kScenes)) drune::scenes::setScene(kScenes[choice - 1]);
        gStarted = true;
    }
    probe::sceneFrame();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
