// Elevator shafts: a stream of small cars that carry the player upwards. The
// foot of a shaft sends a car every 80 frames while the player is near; a car
// rises 1 px a frame, lifts the actors that stand on platforms and touch its
// top, carries its riders and is removed after the shaft's length in frames.
// The head of a shaft is a picture only. The three kinds share their tiles
// through the elevator system (order 110), which a level's show opens; every
// car shows the same frame of the car's animation.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::elevators {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ElevatorImpl;
extern const ActorImpl ElevatorBottomImpl;
extern const ActorImpl ElevatorTopImpl;

enum Part : int { kTop = 0, kBottom = 1, kCar = 2 };

// The shared system's own fields (zeroed by the open, then set).
struct ElevatorSys : drune::systems::System {
    int64_t tiles[3];   // first sprite tile of the top, bottom and car pictures; -1 while not held
    int64_t users[3];   // live actors of each kind
    int64_t banks[3];   // the sprite palette bank each kind's user of the shared palette got
    uint8_t dirty[2];   // the top's and bottom's picture must be copied at the next draw
    int64_t carTimer;   // frames left on the current car frame
    int64_t carFrame;   // 0..2
};

struct State {
    ElevatorSys* elevatorSys = nullptr;
    // While set no cars are sent (the industrial level's show, hide and one
    // of its scripts set and clear it).
    uint8_t elevatorsDisabled = 0;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& elevatorsDisabled = state.elevatorsDisabled;

// A car at a 24.8 position that lives `lifetime` frames; none when the actor
// pool is full.
Actor* createElevator(drune::types::Vec2f position, int64_t lifetime);

// What tests read.
int64_t carLifetime(Actor* car);
int64_t sendTimer(Actor* bottom);

void moduleInit();

}  // namespace actors::elevators

void openElevatorSys();
