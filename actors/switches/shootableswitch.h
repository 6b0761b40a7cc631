// The shootable switches: wall targets that a shot or the slash operates,
// driving a switch group as the floor switches do.
//
// - ShootableOnOffSwitch: every accepted hit toggles its group, then hits are
//   refused for 20 frames (the shot flies on); a flag number keeps its state
//   in the save. It follows its group when the group changes elsewhere.
// - ShootableSwitch: a hit turns its group on, for the length of a short
//   flash (momentary) or for a set time in which the music is ducked and a
//   tick sounds (timed); a further hit restarts it.
//
// Spawn parameter of ShootableOnOffSwitch: bit 1 mounted upside down, bits
// 11-15 group, 17-23 saved flag number 1..32 (0: none).
// Spawn parameter of ShootableSwitch: bits 2-10 duration in 8-frame units
// (0: momentary), 11-15 group.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::shootable_switch {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ShootableOnOffSwitchImpl;
extern const ActorImpl ShootableSwitchImpl;

// A ShootableSwitch with a duration.
bool isTimed(Actor* actor);

// What tests read of either kind.
struct View {
    bool on;           // on/off switch: shows and acts as on; the other: active
    int64_t counter;   // on/off switch: the cooldown; the other: frames left
    uint16_t anim;
};
View viewOf(Actor* actor);

}  // namespace actors::shootable_switch
