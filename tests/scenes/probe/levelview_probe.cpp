// The real game, booted, that goes straight to one level-view cutscene for
// the headless harness: before the first frame the test writes the scene
// into I/O word 0x300 (1 the outpost's opening, 2 the drill, 3 the council,
// 4 the sentry gun, 5 Davo) and the language into 0x302. The drill and the
// council return to a scripted point in the core, as their story scripts
// leave it. The council meets during the second character's mission.
//
// Words the harness reads: 0x304 the scene on screen (1..5 as above, 0 any
// other), 0x306 1 once the player is in play.
#include <cstdint>
#include <iterator>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "main.h"
#include "savedata.h"
#include "scenes/levelview.h"
#include "systems/player.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

namespace lv = scenes::levelview;

const drune::scenes::SceneObj* const kScenes[] = {&lv::Cutscene_IG_Introducing_PP, &lv::BiggieDrillAppear,
                                                  &lv::CouncilMeeting, &lv::SentryGunWakesUp, &lv::DavoEatEnsis};
constexpr int32_t kEchelonCore = 7;
bool gStarted = false;

void publish() {
    hw::SharedHardwareBlock* mem = korriMem();
    uint16_t on = 0;
    for (size_t i = 0; i < std::size(kScenes); ++i)
        if (drune::scenes::currentScene == kScenes[i]) on = static_cast<uint16_t>(i + 1);
    mem->reg16(0x304) = on;
    mem->reg16(0x306) = systems::player::state.playerSys ? 1 : 0;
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
        systems::player::setSpawnPos({600, 500}, kEchelonCore, 1);
        // The council meets while Rudodir snoops on it, in his mission: the bear is there.
        if (choice == 3) savedata::sav.modeFlags |= 1;
        // The boot asked for its first scene; this one takes its place.
        if (choice >= 1 && choice <= std::size(kScenes)) drune::scenes::nextScene = kScenes[choice - 1];
    }
    korriUpdate();
    publish();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
