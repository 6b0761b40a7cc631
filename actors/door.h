// Doors and passages: the ways from one room (level scene) to another. A
// door swings open while a player stands at it, shows the talk arrow, and on
// the interact key walks the player into its middle, plays the player's
// door animation, closes, fades to black and travels to the level point its
// entity procedure names. A passage is an invisible zone that does the same
// without a key: touching it starts a short script that runs the player out
// of the room and travels.
//
// The module also holds the one destination slot that every door-like kind
// uses (targetDoorDest) and the deferred travel to it (goToTargetDoorDest).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/lib/lcoro.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::door {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl DoorImpl;
extern const ActorImpl PassageImpl;

struct State {
    uint32_t targetDoorDest = 0;      // where the next goToTargetDoorDest travels
    bool passageWalkingLeft = false;  // the way EnterPassageHorizontal runs the player
    uint8_t doorCount = 0;            // live doors
    uint8_t doorsToRefresh = 0;       // refresh tickets, one taken by each door update
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr auto& targetDoorDest = state.targetDoorDest;
inline constexpr auto& passageWalkingLeft = state.passageWalkingLeft;
inline constexpr auto& doorCount = state.doorCount;
inline constexpr auto& doorsToRefresh = state.doorsToRefresh;

enum DoorState : uint8_t { dsUsable = 0, dsEntering = 1, dsShut = 2 };

enum EnterStep : uint8_t { esIdle = 0, esWalking = 1, esSettling = 2, esGoingIn = 3, esDone = 4 };

// Door types 0..6 (spawnParam bits 2-6): 1 and 5 lock while they lead
// nowhere, 2 is invisible, 3 is tall, 6 is the goal door.
inline constexpr int kDoorTypes = 7;

// Animations of the door's graphic.
enum DoorAnim : uint16_t {
    daOpening = 351,
    daClosing = 352,
    daOpenStill = 354,
    daClosedStill = 355,
    daLockedStill = 356,
    daLocking = 357,
    daUnlocking = 358,
};

// A door's own fields.
struct Door {
    static constexpr const ActorImpl* kind = &DoorImpl;

    uint64_t reserved = 0;
    prop::SpriteWords sprite{};
    prop::AnimState anim{};
    uint8_t doorType = 0;
    bool enterFromRight[2] = {};  // per player: right of the door's centre at interact
    uint16_t graphic = 0;
    uint32_t destination = 0;     // level point, 0 none
    systems::levels::DestinationProc entityProc = nullptr;
    uint8_t doorState = dsShut;
    bool forceOpen = false;       // a script holds the door open
    bool showHoldText = false;    // the arrow carries the hold label
    int64_t interactDelay = 6;    // frames before a player may use it
    int64_t enterTimer[2] = {};
    uint8_t enterStep[2] = {};
};

// Every door calls its procedure again in its next update (scripts call it
// after they change what door procedures answer).
void refreshDoors();
// Reads the door's destination afresh: usable when it leads somewhere, else
// shut; no animation change (a script that held the door open).
void initDestAndState(Actor* door);
// Travel to targetDoorDest (both players in two-player play); always
// deferred to the next scene update, never called from an update.
void goToTargetDoorDest();
// Sets or clears the players' interactor from their overlap with the door
// (widened by 6 px on each side); true when a player took the door.
bool checkForInteractions(Actor* door, bool enable);
// A script holds the door's sprite open, or lets it close again.
void setForceOpen(Actor* door, bool open);

// ---- the walk into a door, shared by the door kinds (one or two players)

// A door's walk-in as the shared steps see it.
struct WalkIn {
    Actor* door;
    int64_t* timer;             // two, per player
    uint8_t* step;              // two, per player (EnterStep)
    uint8_t* doorState;         // DoorState; dsShut once the players are in
    prop::AnimState* anim;      // shuts behind the players (nil: a door that shows nothing)
    uint32_t destination;
    const bool* fromRight;      // two, per player: the player is held on the door's centre
                                // from that side (nil: not held)
    bool goal;                  // the goal door: pauses play time; ends a two-player mission
};
// One frame of player p's walk-in: runs it to the door's centre, settles it,
// plays its door animation, shuts the door 20 frames before the end, fades 10
// frames before it and travels to the destination at the end. With two
// players going in, the one ahead leaves shutting, fading and travelling to
// the one behind.
void walkInStep(const WalkIn& w, int player);
// The interacting player starts its walk-in: input locked, no interactor,
// door mode. Returns that player.
int startWalkIn();
// Sets or clears the players' interactor from their overlap with the door's
// body widened by `widen` px on each side (with the arrow's hold label when
// holdText is set); true when a player took the door.
bool offerTo(Actor* door, bool enable, int32_t widen, bool holdText);

// The passage scripts (also started by the level scene glue of the same names).
void EnterPassageHorizontal(drune::lib::lcoro::Coro& script);
void EnterPassageVertical(drune::lib::lcoro::Coro& script);

void moduleInit();

}  // namespace actors::door
