// The jungle's earthquakes: a system (earthquakeSys, order 150) runs a
// 320-frame cycle of camera shake, gamepad rumble and a rumbling sound;
// invisible rubble dispensers along the ceiling drop rocks during each quake
// and let a boulder go at its peak. Level triggers switch the quakes on and
// off and run the boulder chase's achievement check.
//
// Dispenser spawn parameter: bits 0-10 width, bits 16-27 height (pixels,
// centred on the point); the whole parameter goes on to its boulders.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "drune/audio.h"
#include "systems/actors.h"

namespace actors::earthquakes {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl RubbleDispenserImpl;

inline constexpr int64_t kCycle = 320;
inline constexpr int64_t kShakeStart = 10, kStrongFrom = 40, kShakeEnd = 50;
inline constexpr int64_t kBoulderFrame = 54;
inline constexpr uint16_t kRumbleSound = 56;
inline constexpr int32_t kRumbleRate = 921;

struct EarthquakeSys : drune::systems::System {
    int64_t timer;
    uint8_t shaking;
    drune::systems::rumbler::Rumble* rumble;
    drune::audio::SoundInstance sound;
};

struct State {
    EarthquakeSys* earthquakeSys = nullptr;
    uint8_t boulderChaseActive = 0;
    bool operator==(const State&) const = default;
};
extern State state;

// The trigger procedures of the jungle levels.
void enableTimedEarthquakes();
void enableTimedEarthquakesFast();
void disableTimedEarthquakes();
void checkBoulderChase();
void cancelBoulderChase();

void moduleInit();

}  // namespace actors::earthquakes

void openEarthquakeSys();
