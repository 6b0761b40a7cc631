// The spin trap: a spinning block on a chain that runs up and down a fixed
// track on a timetable shared by every trap of the level. Standing on a pole
// it catches a player who lands on it, holds the player while it rises and
// flings the player up at the top of its run; it crushes a player against a
// ceiling. Hanging from a chain it cannot be ridden. Any trap hurts from its
// sides and bottom, flattens a standing player it comes down on, and slams
// against terrain at the end of its track.
//
// The spinning frame and the sprite tiles are shared by all traps through
// the spin trap system (order 110), which the level's show opens.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::spintrap {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl SpinTrapImpl;

// The shared system's own fields (zeroed by the open, then set).
struct SpintrapSys : drune::systems::System {
    uint32_t trapObj[3];   // attr0, attr1, attr2 of the trap: 32 x 32, priority 3
    uint32_t chainObj[3];  // of a chain link: 16 x 16, priority 3
    int64_t animTimer;
    int64_t frame;   // 0..7, the spinning frame every trap shows
    uint16_t users;  // live traps
};

struct State {
    SpintrapSys* spintrapSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

void acquireSpintrap();
void releaseSpintrap();

// What tests read of a trap.
struct Run {
    int32_t topY, bottomY;  // 24.8, the ends of the track (body y)
    int64_t halfCycle, countdown;
    bool goingDown, arrived, hanging;
    int32_t vy;
};
Run runOf(Actor* trap);
int64_t rideCooldown(Actor* trap, int player);

void moduleInit();

}  // namespace actors::spintrap

void openSpintrapSys();
