// Reads a pad record the way the game module does: through the get-gamepad
// slot of the service table and fixed byte offsets, without the runner's types.
#include "tests/velmo/input/gamepad_probe.h"

#include <cstddef>
#include <cstring>

namespace {

// Counted in pointer-sized entries, not bytes: with 8-byte pointers the slot starts at byte 22 * 8
// = 176.
constexpr size_t kGetGamepadSlot = 22;

using GetGamepadFn = unsigned char* (*)(int32_t);

unsigned char* gamepad(const void* services, int32_t index) {
    GetGamepadFn get;
    std::memcpy(&get, static_cast<const unsigned char*>(services) + kGetGamepadSlot * sizeof(void*), sizeof get);
    return get(index);
}

// Copying bytes instead of casting keeps the read valid for whatever alignment the offset has.
template <typename T>
void readAt(const unsigned char* base, size_t offset, T& out) {
    std::memcpy(&out, base + offset, sizeof out);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void probeRead(const void* services, int32_t index,
                                                               GamepadProbeReport* out) {
    // Cleared before the lookup, so an index without a pad reports found as 0 and keeps nothing of
    // an earlier report.
    std::memset(out, 0, sizeof *out);
    const unsigned char* pad = gamepad(services, index);
    if (!pad) return;
    out->found = 1;
    readAt(pad, 0, out->uidLength);
    const unsigned char* payload;
    readAt(pad, 8, payload);
    // The characters start 8 bytes into the payload. Only lengths 1 to 39 are copied into the
    // 40-byte buffer, so a zero from the memset always ends the text; with other lengths uid stays
    // empty.
    if (payload && out->uidLength > 0 && out->uidLength < static_cast<int64_t>(sizeof out->uid))
        std::memcpy(out->uid, payload + 8, static_cast<size_t>(out->uidLength));
    readAt(pad, 16, out->controllerType);
    readAt(pad, 17, out->nintendoLayout);
    readAt(pad, 20, out->axes);
    readAt(pad, 48, out->prevAxes);
    readAt(pad, 76, out->buttons);
    readAt(pad, 80, out->prevButtons);
    readAt(pad, 84, out->rumble);
    readAt(pad, 85, out->pinned);
    readAt(pad, 88, out->lastActive);
}

extern "C" __attribute__((visibility("default"))) void probeClaim(const void* services, int32_t index,
                                                                uint8_t pinned) {
    // Offset 85 is the byte probeRead reports as pinned.
    if (unsigned char* pad = gamepad(services, index)) pad[85] = pinned;
}
