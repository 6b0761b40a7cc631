// The controller list: one entry per player slot, in slot order.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "abi/velmo_abi.h"

namespace velmo::input {

enum class ControllerMode : uint8_t { Dead = 0, Alive = 1, KeyboardOnly = 2 };

struct Controller {
    ControllerMode mode = ControllerMode::Dead;
    hw::Gamepad pad{};  // only meaningful when Alive
    SDL_GameController* handle = nullptr;  // only when Alive
};

// The reordering keeps one 64-bit set of slots, so the list never grows past it.
inline constexpr int kMaxControllers = 64;

int controllerCount();
Controller& controllerAt(int slot);  // 0 <= slot < controllerCount()
bool isPinned(const Controller& entry);

// Exchanges two slots whole. Moved pads read their buttons as released until
// the next poll; taking part of slot 0 also drops the handheld key mask.
// Logs and changes nothing for slots outside the list.
void swapControllers(int a, int b);

// Appends an entry; false when the list is full.
bool appendController(ControllerMode mode);

// Polls one open pad into its record, stamping lastActive with `frame` when
// it shows input.
void pollController(Controller& entry, int64_t frame);

// Drops every entry (uid strings freed, controllers left to SDL_Quit).
void clearControllers();

}  // namespace velmo::input
