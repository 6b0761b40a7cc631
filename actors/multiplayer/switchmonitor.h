// Two small actors of two-player levels that tie the players' actions
// together. The double-switch monitor watches two switch groups the players
// hold on at different places, shows each with a lamp, and switches a third
// group on while both are on (for a while after one goes off, when it has a
// hold time). The geyser trigger is an invisible rectangle: a player entering
// it brings a partner who waits under water at once to the end of a level
// polyline, in the geyser that launches it.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "systems/actors.h"

namespace actors::multiplayer {

using systems::actors::Actor;

extern const systems::actors::ActorImpl DoubleSwitchMonitorImpl;
extern const systems::actors::ActorImpl MpGeyserTriggerImpl;

namespace switchmonitor {

// Set while the monitor holds group C on: it is not despawned meanwhile.
inline constexpr uint32_t kHoldingC = systems::actors::afNeverDespawn;

struct DoubleSwitchMonitor {
    static constexpr const systems::actors::ActorImpl* kind = &DoubleSwitchMonitorImpl;
    prop::AnimState lamps[2] = {};
    int64_t holdTimer = 0;
    uint8_t groupA = 0, groupB = 0, groupC = 0;
    int64_t holdTime = 0;  // frames; 0 none (C stays on)
    prop::SpriteWords sprites[2] = {};  // the left lamp, the right one (flipped); one palette
};

struct MpGeyserTrigger {
    static constexpr const systems::actors::ActorImpl* kind = &MpGeyserTriggerImpl;
    int64_t polyline = 0;
};

}  // namespace switchmonitor

}  // namespace actors::multiplayer
