// The trapdoor: a flap three or four cells wide that is either solid floor
// (its row of cells made solid) or open (the level's stored cells back). It
// belongs to a switch group: when the group turns on, the script
// OpenTrapdoor works it through a short sequence (a camera look, a small
// shake, the flap, a big shake with rumble); trapdoors switched together are
// worked one after the other as a chain, under one input lock. When the
// group turns off again the trapdoor changes back at once, without a
// script, as soon as nothing stands in it.
//
// Spawn parameter: bit 10 inverted (open while the group is off), bits
// 11-15 switch group, bit 23 no camera look, bit 24 no pauses, bit 25 wide.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::trapdoor {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl TrapdoorImpl;

enum TrapdoorState : uint8_t {
    tsNormal = 0,    // group off
    tsQueued = 1,    // waits in a chain
    tsHead = 2,      // head of the chain OpenTrapdoor works
    tsSwitched = 3,  // group on, sequence done
    tsChanging = 4,  // changing back
};

struct State {
    ActorRef currentTrapdoor;                // head of the chain, nil when none
    bool trapdoorNoBigShake = false;         // the next trapdoor skips its big shake
    drune::types::Vec2i trapdoorCameraOffset{};  // 24.8, added to the next look
    void (*scriptToRunOnLastTrapdoorOpen)() = nullptr;
    drune::lib::lcoro::CoroProc scriptToRunAfterTrapdoors = nullptr;
    drune::systems::rumbler::Rumble* rumbleTrapdoor = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// The sequence script.
void OpenTrapdoor(drune::lib::lcoro::Coro& coro);
// Makes t the chain and runs the sequence inside the calling script.
void openSingleTrapdoorInScript(drune::lib::lcoro::Coro& coro, Actor* t);
// The switch group the trapdoor follows.
uint8_t switchGroupOf(Actor* t);
// Appends t to the end of the chain (t becomes the chain when there is none).
void queueTrapdoor(Actor* t);

// What tests read of a trapdoor.
struct View {
    uint8_t state;
    uint16_t anim;
    Actor* next;
};
View viewOf(Actor* t);

void moduleInit();

}  // namespace actors::trapdoor
