// What the pad probe module reports: every field of a pad record, read from
// raw byte offsets the way the game module reads them.
#pragma once

#include <cstdint>

struct GamepadProbeReport {
    int found;  // 0 when the service gave no record
    int64_t uidLength;
    char uid[40];
    uint8_t controllerType;
    uint8_t nintendoLayout;
    float axes[7];
    float prevAxes[7];
    uint32_t buttons;
    uint32_t prevButtons;
    uint8_t rumble;
    uint8_t pinned;
    int64_t lastActive;
};

extern "C" {
// `services` is the start of the host service table.
using ProbeReadFn = void (*)(const void* services, int32_t index, GamepadProbeReport* out);
using ProbeClaimFn = void (*)(const void* services, int32_t index, uint8_t pinned);
}
