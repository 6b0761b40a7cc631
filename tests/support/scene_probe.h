// The common body of the probes that boot the real game and, on its first
// frame, put a scene of the test's choosing in place of the boot's first.
// Before that frame the test writes its choice into the I/O words; the probe
// defines `probe::sceneStart`: what it does on the first frame (`start`,
// before the game's own frame) and what it writes for the harness after
// every frame (`publish`). Every export runs guarded, so an exception
// reaches the panic service with its message. A probe includes this once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/scenes.h"
#include "korri/block.h"
#include "korri/irq.h"
#include "main.h"

#define PROBE_EXPORT extern "C" __attribute__((visibility("default")))

namespace probe {

struct SceneStart {
    void (*start)(hw::SharedHardwareBlock* mem);    // the first frame, before the game's own
    void (*publish)(hw::SharedHardwareBlock* mem);  // after every frame
};

// Defined by the probe.
extern const SceneStart sceneStart;

using SceneList = const drune::scenes::SceneObj* const*;

// Scene `choice` of the list (1 the first, up to `count`) in place of the
// boot's first; any other choice leaves the boot's.
inline void pickScene(SceneList list, size_t count, uint16_t choice) {
    if (choice >= 1 && choice <= count) drune::scenes::nextScene = list[choice - 1];
}
template <size_t N>
void pickScene(const drune::scenes::SceneObj* const (&list)[N], uint16_t choice) {
    pickScene(list, N, choice);
}

// The number (1 the first) of the list's scene on screen; 0 for any other.
template <size_t N>
uint16_t sceneOnScreen(const drune::scenes::SceneObj* const (&list)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (drune::scenes::currentScene == list[i]) return static_cast<uint16_t>(i + 1);
    return 0;
}

namespace detail {
inline bool started = false;
}  // namespace detail

}  // namespace probe

PROBE_EXPORT void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    wendle::guarded([] {
        wendle::runModuleInitialisers();
        wendle::boot();
    });
}

PROBE_EXPORT void korriAppUpdate() {
    wendle::guarded([] {
        if (!probe::detail::started) {
            probe::detail::started = true;
            probe::sceneStart.start(korriMem());
        }
        korriUpdate();
        probe::sceneStart.publish(korriMem());
    });
}

PROBE_EXPORT void korriAppHandleIrq(int32_t irq) {
    wendle::guarded([irq] { korri::irq::dispatch(irq); });
}

PROBE_EXPORT hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
