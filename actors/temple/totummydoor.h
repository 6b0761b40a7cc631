// The temple door: a 64 x 64 stone door of the puzzle rooms that opens only
// when it leads somewhere and the totem sets it depends on show its codes.
// A panel beside it carries a light per code digit (lit when that digit is
// right). A usable door swings open while a player stands in front of it;
// the interact key walks the player in, the door shuts behind them, the
// screen fades and the game travels to the door's destination. A door that
// leads nowhere may wear a padlock, which a script knocks off.
//
// Spawn parameter: bit 7 a padlock while it leads nowhere; bits 10 and 11
// the door depends on set A, set B; bits 12-17 code A, 18-23 code B; bit 30
// the talk arrow carries the hold label (on the outpost's plateau: while
// the outpost's story is early). The entity's procedure names the
// destination (0: none).
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::totummydoor {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TotummyDoorImpl;

// Animations of the door's graphic.
enum TempleDoorAnim : uint16_t {
    tdClosed = 914,
    tdOpening = 915,
    tdOpen = 916,
    tdClosing = 917,
};

// Usable, entering, locked: the values of the plain door's states.
enum TempleDoorState : uint8_t { tsUsable = 0, tsEntering = 1, tsLocked = 2 };

struct TotummyDoor {
    static constexpr const ActorImpl* kind = &TotummyDoorImpl;

    prop::SpriteWords sprite{};
    prop::AnimState anim{};
    uint64_t destination = 0;  // level point, 0 none
    systems::levels::DestinationProc targetProc = nullptr;
    uint8_t state = tsLocked;
    int64_t interactCooldown = 6;  // frames before a player may use it
    bool forceOpen = false;        // a script shows it open, locked or not
    bool holdHint = false;         // the talk arrow carries the hold label
    bool usesA = false, usesB = false;
    int64_t codeA = 0, codeB = 0;
    systems::actors::ActorRef padlock{};
    int64_t enterTimer[2] = {};
    uint8_t enterPhase[2] = {};
};

struct State {
    uint16_t doorCount = 0;       // live temple doors
    uint16_t doorsToRefresh = 0;  // doors that still have to re-read their lock
    // The panel, foot and lights every door of the room draws, held while
    // the totem puzzle is open and a door lives (refs counts the doors).
    prop::SpriteWords panel{}, foot{}, light{};
    int64_t refs = 0;
    bool operator==(const State&) const = default;
};
extern State state;

// Every temple door re-reads its lock in its next update (the totem system
// calls it whenever a code changes; scripts after they change a target).
void refreshTotummyDoors();
// Spawn hook at level open: a door that depends on a set registers the
// puzzle's solution with the totem system.
void prepareTotummyDoor(const systems::levels::SpawnInfo* info);
// Reads the destination afresh and locks or unlocks the door.
void initDestAndState(Actor* door);
// The codes of the sets the door depends on are its codes.
bool checkUnlocked(const Actor* door);
// A puzzle script shows the door open (a locked one still cannot be entered).
void setForceOpen(Actor* door, bool open);
// The door's padlock, or nil.
Actor* padlockOf(Actor* door);

void moduleInit();

}  // namespace actors::totummydoor
