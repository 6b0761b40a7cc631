// The gamepad services of the host table: pads by player slot, swaps,
// keyboard-only slots and rumble. Negative player indexes change nothing.
#include <SDL.h>

#include <algorithm>

#include "velmo/input/controllers.h"
#include "velmo/input/input.h"

namespace velmo::input {
namespace {

// Gives the host access to the controller list by player number, checking each index before the
// list is touched or leaving that to swapControllers. Pads are handed out and rumbled only while
// their slot is Alive. A keyboard-only player is an entry without a pad that counts as pinned, so
// the reordering passes it by.
constexpr Uint32 kRumbleMs = 67;

Controller* aliveAt(int32_t slot) {
    if (slot < 0 || slot >= controllerCount()) return nullptr;
    Controller& entry = controllerAt(slot);
    return entry.mode == ControllerMode::Alive ? &entry : nullptr;
}

void makeKeyboardOnly(int32_t player) {
    if (player < 0) return;
    // The new entry needs a free place at the end, and player itself must be a valid slot. With
    // two entries and player 5, slots 2..4 are filled as Dead and the keyboard entry lands on 5.
    if (std::max(controllerCount(), player) >= kMaxControllers) {
        SDL_Log("Warning: can't add a keyboard controller for %d: the controller list is full.", player);
        return;
    }
    while (controllerCount() < player) appendController(ControllerMode::Dead);
    appendController(ControllerMode::KeyboardOnly);
    int last = controllerCount() - 1;
    if (last == player) return;
    if (isPinned(controllerAt(player))) {
        SDL_Log("Warning: can't replace controller %d with a keyboard controller because it's pinned.", player);
        return;
    }
    // The former occupant isn't lost: it moves to the end of the list, where the keyboard entry
    // was appended.
    swapControllers(player, last);
}

void freeKeyboardOnly(int32_t player) {
    if (player < 0 || player >= controllerCount() || controllerAt(player).mode != ControllerMode::KeyboardOnly) {
        SDL_Log("Warning: %d is already not keyboard-only.", player);
        return;
    }
    // The slot turns Dead instead of being removed, so later players keep their numbers.
    controllerAt(player) = Controller{};
}

// Strength 0..1 as a motor speed; anything outside (NaN included) is clamped.
Uint16 rumbleSpeed(float strength) {
    float s = strength * 65535.0f;
    // Written as a negated test so that NaN, which fails every comparison, ends here too. A
    // strength of 0.5 gives 32767.5, cut to 32767.
    if (!(s > 0.0f)) return 0;
    if (s >= 65535.0f) return 65535;
    return static_cast<Uint16>(s);
}

}  // namespace
}  // namespace velmo::input

using namespace velmo::input;

extern "C" {

hw::Gamepad* velmoGetGamepad(int32_t index) {
    Controller* entry = aliveAt(index);
    // This points into the slot itself, so after a swap it shows the pad that moved in.
    return entry ? &entry->pad : nullptr;
}

int32_t velmoNumGamepads() { return controllerCount(); }

void velmoSwapGamepads(int32_t a, int32_t b) { swapControllers(a, b); }

void velmoSetKeyboardOnly(int32_t player, bool on) {
    if (on) {
        makeKeyboardOnly(player);
    } else {
        freeKeyboardOnly(player);
    }
}

bool velmoIsKeyboardOnly(int32_t player) {
    return player >= 0 && player < controllerCount() && controllerAt(player).mode == ControllerMode::KeyboardOnly;
}

void velmoApplyRumble(int32_t player, float strength) {
    Controller* entry = aliveAt(player);
    if (!entry || !entry->pad.rumble) return;
    Uint16 speed = rumbleSpeed(strength);
    SDL_GameControllerRumble(entry->handle, speed, speed, kRumbleMs);
}

}  // extern "C"
