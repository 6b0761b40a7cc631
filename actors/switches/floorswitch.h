// The floor switches: pressure plates that a player (or another actor)
// standing on them presses, driving one of the level's 32 switch groups.
//
// - Switch (SwitchImpl): holds its group on while it is held, or for a set
//   time after the press (a timed switch ducks the music and ticks meanwhile).
//   A press waits while a script runs, and for the script the entity's
//   procedure starts.
// - OnOffSwitch (OnOffSwitchImpl): a one-shot plate that sets its group on
//   (an off switch: off) and stays down until the group changes back by
//   other means; a flag number keeps its effect in the save.
//
// Switch groups: switches write the world's switchNext; everybody reads
// switchCurr, which the world takes from switchNext at the start of its
// update, so a change is seen from the next frame on.
//
// Spawn parameter of Switch: bits 2-10 duration in 8-frame units (0: held
// only), 11-15 group, 16 momentary (letting go while the press waits for a
// script releases it), 29 also pressed by a solid cell at its top centre,
// 31 invisible.
// Spawn parameter of OnOffSwitch: bits 11-15 group, 16 off switch, 17-23
// saved flag number 1..32 (0: none), 31 invisible.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::floor_switch {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl SwitchImpl;

// Presses the switch as if stepped on; the next update carries the press on.
void autoPress(Actor* actor);
// Ends a running activation at the next update unless the switch is held.
void finishImmediately(Actor* actor);
// Another actor stands on the switch this frame.
void pressFromActor(Actor* actor);

// What tests read of a switch.
struct View {
    bool pressing, activated;
    uint8_t procState;
    int64_t counter;
    uint16_t anim;
};
View viewOf(Actor* actor);

}  // namespace actors::floor_switch

namespace actors::on_off_switch {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl OnOffSwitchImpl;

// Presses the switch as if stepped on.
void autoPress(Actor* actor);
// Another actor stands on the switch this frame.
void pressFromActor(Actor* actor);

struct View {
    bool pressing, done;
    uint8_t procState;
    uint16_t anim;
};
View viewOf(Actor* actor);

}  // namespace actors::on_off_switch
