// The real game, booted, that goes straight to one front-end screen for the
// headless harness: before the first frame the test writes the screen into
// I/O word 0x300 (1 accessory screen, 2 debug menu, 3 licences, 4 hidden
// picture) and the language into 0x302.
//
// Words the harness reads: 0x304 the accessory screen's step, 0x306 the
// debug menu's page, 0x308 the licences' scroll in pixels, 0x30A 1 once the
// title is up.
#include <cstdint>
#include <iterator>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "main.h"
#include "savedata.h"
#include "scenes/debug.h"
#include "scenes/licenses.h"
#include "scenes/newtitle.h"
#include "scenes/test_bg8.h"
#include "scenes/unlockgbp.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

extern "C" {
void korriAppInit(hw::SharedHardwareBlock* block);
}

namespace {

const drune::scenes::SceneObj* const kScreens[] = {&scenes::unlockgbp::UnlockGBP, &scenes::debug::Debug,
                                                   &scenes::licenses::Licenses, &scenes::test_bg8::TestBg8};
bool gStarted = false;

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    mem->reg16(0x304) = scenes::unlockgbp::state.step;
    mem->reg16(0x306) = scenes::debug::state.vars.page;
    mem->reg16(0x308) = static_cast<uint16_t>(scenes::licenses::state.vars.scroll / 256);
    mem->reg16(0x30A) = drune::scenes::currentScene == &scenes::newtitle::NewTitle ? 1 : 0;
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
        setLanguage(static_cast<uint8_t>(korriMem()->reg16(0x302)));
        // The boot asked for its first scene; this one takes its place.
        if (choice >= 1 && choice <= std::size(kScreens)) drune::scenes::nextScene = kScreens[choice - 1];
    }
    korriUpdate();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
