// The common body of the probes of one scene put together by hand on the
// engine's systems, without the game's boot: at the start every module, the
// probe's own `prepare` (its art, its level) and the vertical blank's
// handler; at the first frame `open`, given the handheld keys held (they pick
// what the scene shows); every frame the systems updated, and in each
// vertical blank after the opening the probe's `draw`. The probe defines
// `probe::systemsScene`; it includes this once.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/systems.h"
#include "korri/irq.h"
#include "korri/modules.h"
#include "korri/platform.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace probe {

struct SystemsScene {
    void (*prepare)();
    void (*open)(uint16_t held);
    void (*draw)();
};

// Defined by the probe.
extern const SystemsScene systemsScene;

namespace detail {
inline bool opened = false;
}  // namespace detail

}  // namespace probe

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    korri::modules::runAll();
    probe::systemsScene.prepare();
    korri::irq::put(korri::irq::iiVBlank, [] {
        if (probe::detail::opened) probe::systemsScene.draw();
    });
}

PROBE_EXPORT void korriAppUpdate() {
    if (!probe::detail::opened) {
        probe::systemsScene.open(static_cast<uint16_t>(~korriMem()->reg16(hw::reg::KEYINPUT) & 0x3FF));
        probe::detail::opened = true;
    }
    drune::systems::updateSystems();
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) { korri::irq::dispatch(irq); }

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
