// The real game, booted, that goes straight to the carnival for the headless
// harness. Before the first frame the test writes I/O words: 0x300 how the
// credits are reached (1 after the final cutscene, with statistics; 2 from
// the title), 0x302 the language, 0x304 1 for a save the debug menu marked,
// 0x306 1 to skip the credit lines to the thank-you lines.
//
// Words the harness reads: 0x308 the credits' scroll in pixels, 0x30A 1
// while a replay runs, 0x30C 1 once the statistics are shown, 0x30E 1 once
// the credits are finished, 0x310 the fader's value (0 when nothing is faded
// towards its colour). And a function: carnivalCreditPixel(x, y), the
// pixel of the credits' text layer shown at screen point (x, y) (0 clear,
// 1 ink, 2 shadow), read from the layer's tiles as the display shows them.
#include <cstdint>

#include "drune/scenes.h"
#include "drune/systems/fader.h"
#include "korri/tte/surface.h"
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
    mem->reg16(0x310) = static_cast<uint16_t>(drune::systems::fader::fadeValue);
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

PROBE_EXPORT int32_t carnivalCreditPixel(int32_t x, int32_t y) {
    const cr::CreditsSys* s = cr::state.creditsSys;
    if (!s || s->replaying) return 0;
    // The layer's offsets as the credits' draw sets them: 32 to the left,
    // the scroll down; the 256-pixel ring repeats down and is blank beside.
    const int32_t rx = x - 32, ry = static_cast<int32_t>(((y + s->position / 256) % 256 + 256) % 256);
    if (rx < 0 || rx >= 256) return 0;
    return static_cast<int32_t>(chr4c_get_pixel(&cr::state.text.dst, rx, ry));
}
