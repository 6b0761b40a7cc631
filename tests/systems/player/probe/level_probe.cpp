// The game module booted as usual, then opened on the proving grounds (the
// PlayerTestLevel scene, by its name) instead of its first screen; built
// with WENDLE_PROBE_THROUGH_LEVEL_SCENE, the proving grounds stand in for a
// level of the table and open through that level's own scene, as every
// level does (and a death re-enters it the same way). The
// handheld keys the harness scripts are read as the player's game keys
// (Right, Left, Up, Down; A Jump, B Shoot, R Look), the way the key bindings
// would deliver them, so a scripted run plays the real player. Pressing
// Select takes the gun away and hands the player the laser blade (the
// gunless set, which slashes), as a level that disarms the player would. L
// is the charge key. Built with WENDLE_PROBE_CHARGE_MODES, the level is the
// firing range and the player owns every charge mode (the power shot
// selected). Built with WENDLE_PROBE_SCRIPTED, Select is the switch key (the
// one held to be taken back to the ship) instead, on the probe's 40th
// frame a creature asks the player for a pat (the pat-pat begins, as its
// interact would start it), and the ship is parked in the outpost's garden,
// where the return takes the player. Built with
// WENDLE_PROBE_SECOND_FORM, the player starts the level as the second form
// holding the cloaking device, and Select is the switch key (the cloak).
// Built with WENDLE_PROBE_MINI_FORM, the shrink ray comes back to the player
// on the probe's 40th frame.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "main.h"
#include "tests/support/handheld_game_keys.h"
#include "tests/support/probe_boot.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"
#include "output/scenes/levelscenes.h"
#include "scenes/playertest/testlevel_data.h"
#include "systems/leveldata.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

hw::SharedHardwareBlock* gBlock = nullptr;
probe::SelectPress gSelect;
[[maybe_unused]] int gUpdates = 0;

constexpr uint16_t kLaserBlade = 1u << 8;
#ifdef WENDLE_PROBE_CHARGE_MODES
constexpr uint16_t kAllChargeModes = 0x1F;
[[maybe_unused]] const systems::levels::LevelData& probeLevel() { return scenes::playertest::firingRange; }
#else
[[maybe_unused]] const systems::levels::LevelData& probeLevel() { return scenes::playertest::provingGrounds; }
#endif

// Select, on the frame it is pressed: the gunless set with the blade.
[[maybe_unused]] void disarmOnSelect() {
    if (gSelect(probe::keysHeld(gBlock))) {
        savedata::sav.upgradeBits |= kLaserBlade;
        systems::player::setState(systems::player::psNoGun);
    }
}

#ifdef WENDLE_PROBE_THROUGH_LEVEL_SCENE
// The level whose scene shows the proving grounds: one whose show, hide and
// update add nothing to the template but its area visual.
constexpr int kLevel = 16;
#endif

}  // namespace

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    gBlock = block;
    probe::bootGame(block, [] {
        // In place of the first screen the boot asked for.
#ifdef WENDLE_PROBE_CHARGE_MODES
        savedata::sav.upgradeBits |= kAllChargeModes;
        savedata::sav.chargeShotMode = 0;
#endif
#ifdef WENDLE_PROBE_SCRIPTED
        constexpr uint32_t kOutpostShipPoint = 341;  // the ship where a new game parks it
        savedata::sav.shipPoint = kOutpostShipPoint;
#endif
#ifdef WENDLE_PROBE_SECOND_FORM
        constexpr uint8_t kCloakingDevice = 22;
        savedata::sav.pickupHave[kCloakingDevice >> 3] |= 1u << (kCloakingDevice & 7);
        systems::player::state.spawnAsRudodir = true;
#endif
#ifdef WENDLE_PROBE_THROUGH_LEVEL_SCENE
        systems::levels::levelList[kLevel] = &probeLevel();
        drune::scenes::nextScene = output::scenes::scenesByLevelId[kLevel];
#else
        drune::scenes::nextScene = drune::scenes::getSceneByName("PlayerTestLevel");
#endif
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        // Game keys are sticky between presses and releases; set them whole.
        const uint16_t handheld = probe::keysHeld(gBlock);
        gameinput::controls[0].keysNow = test::gameKeysFromHandheld(handheld);
#if defined(WENDLE_PROBE_SECOND_FORM)
        if (handheld & hw::keySelect) gameinput::controls[0].keysNow |= 1u << gameinput::gkWeaponSwitch;
#elif defined(WENDLE_PROBE_MINI_FORM)
        if (++gUpdates == 40) player_minimise();
#elif defined(WENDLE_PROBE_SCRIPTED)
        if (handheld & hw::keySelect) gameinput::controls[0].keysNow |= 1u << gameinput::gkWeaponSwitch;
        if (++gUpdates == 40) systems::player::beginPatpat();
#else
        disarmOnSelect();
#endif
#ifdef WENDLE_PROBE_THROUGH_LEVEL_SCENE
        // The view kept inside the map up and down, as the proving grounds'
        // own scene keeps it (a level scene leaves the bounds to the level),
        // while the proving grounds are the level.
        const auto& level = probeLevel();
        if (systems::world::state.currentLevelId == kLevel)
            drune::systems::camera::cameraBounds = {0, 0, 0, level.height * 16};
#endif
        korriUpdate();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
