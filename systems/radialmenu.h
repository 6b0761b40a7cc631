// The radial charge-mode selector: tilting the stick that does not move the
// player opens a ring of four slots around the player (up, right, down,
// left); the slot pointed at is marked by a turning arrow and its mode is
// selected at once, its name shown as a toast. Player one's ring keys on the
// keyboard (1 to 4) point at the slots of the modes they name. The hyper beam, when owned,
// takes the slot of the mode selected when the ring opens, so the ring
// always offers the other choices. The player opens it with itself
// (single-player levels) and holds back its own mode key while it shows.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "korri/kit/oam.h"

namespace systems::radialmenu {

inline constexpr uint8_t kSystemOrder = 178;
inline constexpr int64_t kLinger = 12;  // frames the ring stays after the stick lets go
inline constexpr float kDeadZone = 0.5f;

enum Slot : uint8_t { slotUp = 0, slotRight = 1, slotDown = 2, slotLeft = 3 };

struct State {
    drune::systems::System* radialSys = nullptr;
    uint8_t unlockedItems = 0;   // slots 0..3 holding an owned mode
    int64_t hyperbeamIndex = -1;  // the slot holding the hyper beam, -1 none
    uint8_t currentItem = 0;      // the slot pointed at
    float arrowAngle = 0.0f;      // the stick's angle, radians (screen y down)
    int64_t displayTimer = 0;     // shown while > 0
    float bumpAmount = 0.0f;      // the slots' spring outward, pixels
    float bumpVel = 0.0f;
    OBJ_ATTR backingObj = {};  // the slot backgrounds (the up slot's tiles)
    OBJ_ATTR iconsObj = {};
    OBJ_ATTR arrowObj = {};
    int64_t backingTid1 = -1;  // the right, down and left slots' tiles
    int64_t backingTid2 = -1;
    int64_t backingTid3 = -1;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& radialSys = state.radialSys;

bool radialMenuShown();
// The owned slots from the save (the charge shot calls it when it refreshes).
void updateRadialItems();
// The slot the hyper beam takes: the selected mode's, when it is owned.
void updateHyperbeamIndex();
// The mode a slot gives.
uint8_t slotMode(uint8_t slot);

void moduleInit();

}  // namespace systems::radialmenu

void openRadialMenuSystem();
