// The bears getting in the way during the core boss's fight: the duo
// teleports in for one of three set pieces at a time, named after where they
// happen. Obsidian: one bear shooting. Mini: the other bear shooting while
// grenades rain from two fixed points. Warp: one bear roaming the boss's
// back throwing aimed grenades, the other shooting, the camera between them
// and the player. A small system holds the bears and drops the grenades.
//
// The level's triggers run the five scripts below. While the bears
// interfere the fight's checkpoint is the moment they started, and a player
// who dies comes back at point 78 without a shield. Their end keeps the
// switch groups 0..2 the player had opened, for every later entry.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/systems.h"
#include "systems/actors.h"

namespace systems::biggiebossbearcoordinator {

using systems::actors::Actor;
using systems::actors::ActorRef;

enum Phase : uint8_t { phWaiting = 0, phObsidian = 1, phMini = 2, phWarp = 3 };

// Made zeroed by the system framework.
struct Coordinator : drune::systems::System {
    uint8_t phase;
    int64_t grenadeTimers[2];
};

struct State {
    Coordinator* biggieOstrovanBossCoordinatorSys = nullptr;
    ActorRef bearA;  // while the coordinator is open
    ActorRef bearB;
    bool operator==(const State&) const = default;
};
extern State state;

// Enters a set piece (the coordinator must be open): the bears teleport in,
// which takes frames, so it runs on the script coroutine. Other values are
// only stored.
void setPhase(uint8_t phase);

// The scripts the level's triggers start.
void BiggieBossBearsStart(drune::lib::lcoro::Coro&);
void BiggieBossBearsObsidianInterfere(drune::lib::lcoro::Coro&);
void BiggieBossBearsMiniInterfere(drune::lib::lcoro::Coro&);
void BiggieBossBearsWarpInterfere(drune::lib::lcoro::Coro&);
void BiggieBossBearsEnd(drune::lib::lcoro::Coro&);

void moduleInit();

}  // namespace systems::biggiebossbearcoordinator

void openBiggieOstrovanBossCoordinatorSys();
