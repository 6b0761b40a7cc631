// The real game, booted, that goes straight to one front-end screen for the
// headless harness: before the first frame the test writes the screen into
// I/O word 0x300 (1 accessory screen, 2 debug menu, 3 licences, 4 hidden
// picture) and the language into 0x302.
//
// Words the harness reads: 0x304 the accessory screen's step, 0x306 the
// debug menu's page, 0x308 the licences' scroll in pixels, 0x30A 1 once the
// title is up, 0x30C the step of the page of a copy whose save folder is in
// use (which the boot chooses itself).
#include <cstdint>

#include "drune/scenes.h"
#include "savedata.h"
#include "scenes/debug.h"
#include "scenes/licenses.h"
#include "scenes/newtitle.h"
#include "scenes/savefolderinuse.h"
#include "scenes/test_bg8.h"
#include "scenes/unlockgbp.h"
#include "tests/support/scene_probe.h"

namespace {

const drune::scenes::SceneObj* const kScreens[] = {&scenes::unlockgbp::UnlockGBP, &scenes::debug::Debug,
                                                   &scenes::licenses::Licenses, &scenes::test_bg8::TestBg8};

void publish(hw::SharedHardwareBlock* mem) {
    mem->reg16(0x304) = scenes::unlockgbp::state.step;
    mem->reg16(0x306) = scenes::debug::state.vars.page;
    mem->reg16(0x308) = static_cast<uint16_t>(scenes::licenses::state.vars.scroll / 256);
    mem->reg16(0x30A) = drune::scenes::currentScene == &scenes::newtitle::NewTitle ? 1 : 0;
    mem->reg16(0x30C) = scenes::savefolderinuse::state.step;
}

void start(hw::SharedHardwareBlock* mem) {
    setLanguage(static_cast<uint8_t>(mem->reg16(0x302)));
    // The boot asked for its first scene; this one takes its place.
    probe::pickScene(kScreens, mem->reg16(0x300));
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
