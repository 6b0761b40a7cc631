// The retractables: a 32 x 16 ledge that slides out of a wall (one-way
// platform cells) or back in (empty cells), and a strip of spikes of any size
// that rises (spike cells) or sinks (empty cells), as their switch group
// changes. Each change plays its transition first; the cells follow at its
// moments (the ledge two frames into coming out and once fully in, the
// spikes once fully out or in).
//
// Spawn parameter of RetractablePlatform: bit 0 mirrored, bits 11-15 group,
// bit 30 inverted (out while the group is on; otherwise out while it is off).
// Spawn parameter of RetractableSpikes: bits 0-10 width, 11-15 group, 16-27
// height (pixels, centred on the entity point), bit 30 inverted.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::retractable {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl RetractablePlatformImpl;
extern const ActorImpl RetractableSpikesImpl;

// Out at once: the out look from its first frame and the out cells (a
// one-way platform, or spikes) over the body.
void setOn(Actor* actor);
// In at once: the in look and empty cells over the body.
void setOff(Actor* actor);
// Whether the prop should be in: its group's state, the other way round when inverted.
bool checkSwitchState(Actor* actor);

// What tests read of a retractable.
struct View {
    bool retracted;
    uint16_t anim;
};
View viewOf(Actor* actor);

}  // namespace actors::retractable
