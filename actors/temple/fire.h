// A column of flame (20 x 64) that burns and dies down on the world's timer,
// each fire with its own phase, so that fires with equal settings burn in
// step. While it burns it hurts and knocks back a player who touches it.
// One small system (fireSfxSys, order 101) plays at most one crackle a frame
// for every fire of the level, at the volume of the nearest.
//
// Cycle: out (off time) -> igniting (22 frames) -> burning (on time) ->
// dying (12 frames) -> out.
//
// Spawn parameter: bits 10-15 burning time, 16-21 out time, 22-27 phase
// offset, all in units of 6 frames.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "systems/actors.h"

namespace actors::fire {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl FireImpl;

enum FireState : uint8_t { fsOut = 0, fsIgniting = 1, fsBurning = 2, fsDying = 3 };
inline constexpr int64_t kIgniteTime = 22, kDieTime = 12;

struct FireSfxSys : drune::systems::System {
    int32_t volume;  // the loudest crackle asked for this frame; 0 none
};

struct State {
    FireSfxSys* fireSfxSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr uint16_t kCrackle = 60;

// What tests read of a fire.
struct Flame {
    uint8_t state;
    int64_t onTime, offTime, timer;
    uint16_t anim;
    int64_t entry, animTimer;
};
Flame flameOf(Actor* fire);

void moduleInit();

}  // namespace actors::fire

void openFireSfxSys();
