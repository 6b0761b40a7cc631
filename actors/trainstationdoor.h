// The train station's doors onto the trains. Every door of the station
// shows one shared sprite and animation, kept by the level-wide system
// trainStationDoorSys: the station's visual opens and closes them when a
// train stops and leaves, paints them in the train's livery and learns
// when the player has gone aboard. Once the trains run, a door offers the
// talk arrow to a player standing at it; while the doors stand fully open,
// the interact key starts TrainDoorInteract, which walks the player in,
// holds it there through its door animation, closes the doors behind it,
// fades out and travels to the door's destination.
//
// Spawn parameter: bit 0 the sprite is mirrored. The entity's procedure
// names the destination (0: none).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/lib/lcoro.h"
#include "drune/systems.h"
#include "systems/actors.h"

namespace actors::trainstationdoor {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TrainStationDoorImpl;

// Animations of the shared door (graphic 841).
enum TrainDoorAnim : uint16_t {
    taOpening = 1068,  // ends open
    taClosing = 1069,
    taClosed = 1070,
};

struct TrainStationDoorSys : drune::systems::System {
    prop::AnimState anim;
    uint32_t attr0, attr1, tileWord;  // the shared tiles and the door palette's bank
    bool manuallyClosed;              // the player has gone in
};

struct State {
    TrainStationDoorSys* trainStationDoorSys = nullptr;
    systems::actors::ActorRef currentInteractedDoor{};  // the door whose boarding runs
    bool operator==(const State&) const = default;
};
extern State state;

// What the station's visual asks of the doors; each does nothing (false)
// while the door system is not open.
void trainDoorOpen();
void trainDoorOpenImmediate();
bool trainDoorOpenComplete();
void trainDoorClose();
bool trainDoorCloseComplete();
// Returns and clears the manually-closed flag.
bool trainDoorIsManuallyClosed();
// The livery colours, written into the shared bank: every door changes.
void trainDoor_setToGreen();
void trainDoor_setToPurple();
bool trainDoorSystemOpen();
// Closes the door system (the station's visual does when it closes).
void closeTrainStationDoorSys();

// The doors offer themselves once the station's trains run (a story bit).
bool trainsRunning();

// The boarding script, run on the script coroutine.
void TrainDoorInteract(drune::lib::lcoro::Coro& script);

void moduleInit();

}  // namespace actors::trainstationdoor

void openTrainStationDoorSys();
