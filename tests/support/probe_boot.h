// The start of a probe module that boots the real game as the runner does
// and then goes its own way, and the Select key it turns pages with.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"
#include "korri/block.h"
#include "korri/kit/surface.h"
#include "korri/modules.h"
#include "main.h"

namespace probe {

// For korriAppInit: the block, the palette surface, every module at its
// start and the boot, then `then` (the probe's own start), all guarded.
inline void bootGame(hw::SharedHardwareBlock* block, void (*then)() = nullptr) {
    korriSetMem(block);
    m4_surface.palData = block->bgPalMem;
    wendle::guarded([then] {
        korri::modules::runAll();
        wendle::boot();
        if (then) then();
    });
}

// The handheld keys held now (the key register's bits are set while up).
inline uint16_t keysHeld(const hw::SharedHardwareBlock* block) {
    return static_cast<uint16_t>(~block->reg16(hw::reg::KEYINPUT));
}

// Select newly pressed: true on the frame it goes down.
struct SelectPress {
    bool wasHeld = false;
    bool operator()(uint16_t held) {
        const bool down = (held & hw::keySelect) != 0;
        const bool pressed = down && !wasHeld;
        wasHeld = down;
        return pressed;
    }
};

}  // namespace probe
