// The common body of the probes that boot the game module and send it to a
// level (one of the test build's fixture levels, tests/actors/levels, the
// game's own, or one the probe builds, probe_level.h) or to a level point,
// instead of its first screen. The handheld keys are the player's (Right,
// Left, Up, Down, A Jump, B Shoot, R Look, L Charge). A probe includes this
// once and defines `probe::fixture`.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "main.h"
#include "output/scenes/switches.h"
#include "tests/support/handheld_game_keys.h"
#include "tests/support/probe_boot.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace probe {

struct Fixture {
    int level;
    int levelPoint = -1;              // when set: travel to this level point instead of the level's start
    void (*beforeBoot)() = nullptr;   // after the modules' start, before the boot (levels of the probe's own)
    void (*beforeLevel)() = nullptr;  // after the boot, before the level opens
    void (*onSelect)() = nullptr;     // Select newly pressed
    void (*afterFrame)() = nullptr;   // after every game frame
    void (*afterDraw)() = nullptr;    // after the game's vertical-blank drawing, before the runner renders
    int (*chooseLevelPoint)() = nullptr;         // when set: the level point, chosen after beforeLevel
    uint32_t (*moreKeys)(uint16_t) = nullptr;  // game keys of the held handheld keys beside the player's
    bool runnerInput = false;  // the players' keys come from the runner's keyboard and pads, read by the game itself
};

// Defined by the probe.
extern const Fixture fixture;

namespace detail {
inline hw::SharedHardwareBlock* block = nullptr;
inline SelectPress selectKey;
}  // namespace detail

}  // namespace probe

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    probe::detail::block = block;
    korriSetMem(block);
    m4_surface.palData = block->bgPalMem;
    wendle::guarded([] {
        korri::modules::runAll();
        if (probe::fixture.beforeBoot) probe::fixture.beforeBoot();
        wendle::boot();
        drune::scenes::status = drune::scenes::ssIdle;
        if (probe::fixture.beforeLevel) probe::fixture.beforeLevel();
        const int point = probe::fixture.chooseLevelPoint ? probe::fixture.chooseLevelPoint() : probe::fixture.levelPoint;
        if (point >= 0)
            goToLevelPoint(point);
        else
            goToLevel(probe::fixture.level);
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        const uint16_t held = probe::keysHeld(probe::detail::block);
        if (probe::detail::selectKey(held) && probe::fixture.onSelect) probe::fixture.onSelect();
        if (!probe::fixture.runnerInput)
            gameinput::controls[0].keysNow =
                test::gameKeysFromHandheld(held) | (probe::fixture.moreKeys ? probe::fixture.moreKeys(held) : 0);
        korriUpdate();
        if (probe::fixture.afterFrame) probe::fixture.afterFrame();
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] {
        korri::irq::dispatch(irq);
        if (irq == hw::irqVBlank && probe::fixture.afterDraw) probe::fixture.afterDraw();
    });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
