// The popups the overlay system switches to, as stand-ins until their own
// modules land: each kind keeps whether it is up, what it was asked to show
// and its completion. A stand-in draws nothing; it ends when the player
// presses confirm or cancel, or when it is closed, and then runs its
// completion once. The other popups are modules of their own.
#pragma once

#include <cstdint>

#include "systems/overlay.h"

namespace systems::overlay::popups {

struct Popup {
    bool shown = false;
    int64_t value = 0;   // friend or message
    int64_t extra = 0;   // new-friend flag or player
    Proc completion = nullptr;
    int opens = 0;
    int ends = 0;
    bool operator==(const Popup&) const = default;
};

struct State {
    Popup popups[kLastOverlayKind + 1] = {};
    bool operator==(const State&) const = default;
};
extern State state;

void open(uint8_t kind);
void close(uint8_t kind);
void update(uint8_t kind);

// Puts the popup up (again); a kind already up only takes the new values.
void show(uint8_t kind, int64_t value, int64_t extra, Proc completion);
// The popup leaves the screen: hidden, its completion run once.
void finish(uint8_t kind);

void moduleInit();

}  // namespace systems::overlay::popups
