// The real game, booted, that goes straight to the carnival for the headless
// harness. Before the first frame the test writes I/O words: 0x300 how the
// credits are reached (1 after the final cutscene, with statistics; 2 from
// the title), 0x302 the language, 0x304 1 for a save the debug menu marked,
// 0x306 1 to skip the credit lines to the thank-you lines.
//
// Words the harness reads: 0x308 the credits' scroll in pixels, 0x30A 1
// while a replay runs, 0x30C 1 once the statistics are shown, 0x30E 1 once
// the credits are finished.
#include <cstdint>

#include "drune/scenes.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "systems/credits.h"
#include "tests/support/scene_probe.h"

namespace {

namespace cr = systems::credits;
bool gSkipped = false;

// Once the test asks (0x306), the credits skip ahead to where they slow
// down, then the words the harness reads.
void publish(hw::SharedHardwareBlock* mem) {
    if (!gSkipped && mem->reg16(0x306) && cr::state.creditsSys) {
        gSkipped = true;
        cr::CreditsSys& c = *cr::state.creditsSys;
        c.position = 0;
        c.writeIndex = c.viewIndex = cr::kSlowFrom;
        c.writeY = c.viewY = 150;
    }
    const cr::CreditsSys* s = cr::state.creditsSys;
    mem->reg16(0x308) = s ? static_cast<uint16_t>(s->position / 256) : 0;
    mem->reg16(0x30A) = s && s->replaying ? 1 : 0;
    mem->reg16(0x30C) = s && s->statsShown ? 1 : 0;
    mem->reg16(0x30E) = cr::creditsFinished() ? 1 : 0;
}

void start(hw::SharedHardwareBlock* mem) {
    setLanguage(static_cast<uint8_t>(mem->reg16(0x302)));
    savedata::sav.debugSaveMark = mem->reg16(0x304) ? 1 : 0;
    savedata::sav.pickupCount = 88;
    savedata::sav.friendCount = 41;
    savedata::state.playtime = (7 * 3600 + 25 * 60 + 9) * 60 + 12;
    // The boot asked for its first scene; the carnival takes its place.
    drune::scenes::status = drune::scenes::ssIdle;
    if (mem->reg16(0x300) == 1)
        goToCreditsViaFinalCutscene();
    else
        goToCreditsViaMainMenu();
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
