// Junk piles and their spawner. The spawner, an invisible emitter in a wall
// or a chute, pushes a new pile out at a fixed interval while fewer than six
// piles exist. A pile slides out one pixel a frame (through the scenery,
// behind the foreground), then is loose: it falls, tilts with the slope it
// rests on, rides conveyors and platforms, blocks walkers, bursts after 12
// damage and vanishes by itself 1200 frames after it came loose.
#pragma once

#include <cstdint>

#include "systems/actors.h"

namespace actors::junkpile {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl JunkpileImpl;
extern const ActorImpl JunkpileSpawnerImpl;

inline constexpr int kMaxPiles = 6;

struct State {
    uint16_t numJunkpile = 0;  // live piles
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& numJunkpile = state.numJunkpile;

// Destroys every live pile whose centre lies outside the spawner's far bounds.
void tryDespawnAllJunk();

// The resting tilt 0..6 (3 level) of a body's feet on the cells under it.
uint8_t getTilt(const drune::types::Body& body);

// What tests read of a pile.
struct Pile {
    int32_t velX, velY;
    uint8_t mode;  // 0 emerging, 1 loose
    uint8_t tilt;  // 0..6 resting, 7 in the air
    int64_t timer;
    int64_t health;
    int priority;
};
Pile pileOf(Actor* pile);
int64_t spawnerCountdown(Actor* spawner);

void moduleInit();

}  // namespace actors::junkpile
