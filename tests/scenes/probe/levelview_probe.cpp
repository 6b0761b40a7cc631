// The real game, booted, that goes straight to one level-view cutscene for
// the headless harness: before the first frame the test writes the scene
// into I/O word 0x300 (1 the outpost's opening, 2 the drill, 3 the council,
// 4 the sentry gun, 5 Davo) and the language into 0x302. The drill and the
// council return to a scripted point in the core, as their story scripts
// leave it. The council meets during the second character's mission.
//
// Words the harness reads: 0x304 the scene on screen (1..5 as above, 0 any
// other), 0x306 1 once the player is in play, 0x308 1 while a story script
// runs, 0x30A the text id of the last line said, 0x30C 1 while that line
// waits, wholly shown, for the player's confirm, 0x30E the player's centre x.
#include <cstdint>

#include "drune/scenes.h"
#include "savedata.h"
#include "scenes/levelview.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"
#include "systems/overlay/dialogue.h"
#include "systems/player.h"
#include "tests/support/scene_probe.h"

namespace {

namespace lv = scenes::levelview;

const drune::scenes::SceneObj* const kScenes[] = {&lv::Cutscene_IG_Introducing_PP, &lv::BiggieDrillAppear,
                                                  &lv::CouncilMeeting, &lv::SentryGunWakesUp, &lv::DavoEatEnsis};
constexpr int32_t kEchelonCore = 7;
int32_t lastLine = 0;

void publish(hw::SharedHardwareBlock* mem) {
    mem->reg16(0x304) = probe::sceneOnScreen(kScenes);
    mem->reg16(0x306) = systems::player::state.playerSys ? 1 : 0;
    mem->reg16(0x308) = systems::cutscene::scriptInProgress() ? 1 : 0;
    mem->reg16(0x30A) = static_cast<uint16_t>(lastLine);
    mem->reg16(0x30C) = (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance) &&
                                !systems::overlay::dialogue::state.isRevealing
                            ? 1
                            : 0;
    mem->reg16(0x30E) = static_cast<uint16_t>(systems::player::state.center.x);
}

void start(hw::SharedHardwareBlock* mem) {
    scripts::steps::observeLines([](uint8_t, int32_t text, const char*) { lastLine = text; });
    setLanguage(static_cast<uint8_t>(mem->reg16(0x302)));
    systems::player::setSpawnPos({600, 500}, kEchelonCore, 1);
    // The council meets while Rudodir snoops on it, in his mission: the bear is there.
    if (mem->reg16(0x300) == 3) savedata::sav.modeFlags |= 1;
    // The boot asked for its first scene; this one takes its place.
    probe::pickScene(kScenes, mem->reg16(0x300));
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
