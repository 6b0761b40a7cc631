// Rising air and the particles that show moving air. An updraught is an
// invisible rectangle at the foot of a shaft that lets a particle rise from a
// random point of its width every 4 frames; it pushes nothing itself. The
// particles live in one shared ring of 20 (a new one replaces the oldest),
// drawn as 8 x 8 streaks every other frame: the system is opened by the first
// updraught or fan that takes a reference and closed by the last release.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::updraught {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl UpdraughtImpl;

inline constexpr int kParticles = 20;

enum Direction : uint8_t { dirUp = 0, dirLeft = 1, dirRight = 2, dirDown = 3 };

struct Particle {
    uint8_t alive;
    uint16_t life;  // frames left
    int32_t x, y;   // 24.8, the sprite's centre
    int32_t vy, vx;  // 24.8 per frame
    uint8_t direction;
};

// The shared system's own fields (zeroed by the open, then set).
struct ParticleSys : drune::systems::System {
    int64_t references;  // updraughts and fans holding the system
    uint32_t attr0, attr1, attr2;  // one 8 x 8 tile, priority 1
    Particle particles[kParticles];
    int64_t next;  // the slot the next particle takes
};

struct State {
    ParticleSys* updraughtParticleSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// Opens the system when it is not open, then takes a reference.
void acquireUpdraughtParticleSystem();
// Drops a reference; the last one closes the system.
void releaseUpdraughtParticleSystem();
// A particle at a point (24.8) moving 2 to 4 px a frame in a direction for
// 20 to 60 frames, in the next slot of the ring. Nothing while the system is shut.
void createParticle(drune::types::Vec2f position, uint8_t direction);

void moduleInit();

}  // namespace actors::updraught

// Opens the particle system without taking a reference.
void openUpdraughtParticleSys();
