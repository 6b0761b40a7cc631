// What a probe game module saw of the runner, read back by tests through
// the module's exported probeObservations().
#pragma once

#include <cstdint>

struct ProbeObservations {
    int initCalls;
    int updates;
    int irqs[3];               // vertical blank, horizontal blank, line match
    bool slot35NullInInit;     // apply-video-settings slot during init
    bool slot35SetInUpdate;    // ... during the first update
    uint16_t keyInputInInit;   // KEYINPUT as the game found it in init
    uint16_t bg2paInInit;
    bool firstStart;           // init found WAITCNT not yet set by a boot
};

// Block offset of a probe-owned word in the unused I/O area: the number of
// times a probe was initialised on this block.
inline constexpr uint32_t kProbeLoadCounter = 0x300;

using ProbeObservationsFn = const ProbeObservations* (*)();
