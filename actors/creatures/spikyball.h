// The spiky ball: a 20-pixel ball of spines that rolls along whatever it
// touches, floors, walls and ceilings, round and round the blocks it sticks
// to, and hurts any player it meets. Shots glance off it; only a crushing
// hit (a closing gate) destroys it. Bit 0 of its parameter sends it left
// along floors (clear: right).
//
// It feels its way with eight probe points round its body as it would stand
// after this frame's move: the surface ahead turns it onto that surface;
// losing the surface it rolls on takes it over the edge onto the block's
// next face, where it does not press for six frames; losing every surface
// lets it fall until it meets a floor or a ceiling.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::spikyball {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl SpikyBallImpl;
extern const creature::Kind kSpikyBall;

enum Surface : uint8_t {
    sbFalling = 0,
    sbFloor = 1,
    sbCeiling = 2,
    sbWallDown = 3,
    sbWallUp = 4,
};

inline constexpr int32_t kSpeed = 256;      // along its surface, 24.8 per frame
inline constexpr int32_t kGravity = 51;     // and how fast it presses on or leaves a surface
inline constexpr int32_t kAlong = 128;      // how fast it gets up to speed along a surface
inline constexpr int64_t kPushPause = 6;    // frames without pressing after going over an edge
inline constexpr int64_t kRecheckPause = 10;
inline constexpr uint32_t kGlancesOff = 4;  // the hit answer a shot bounces away from

struct SpikyBall : creature::Creature {
    static constexpr const ActorImpl* kind = &SpikyBallImpl;
    static constexpr const creature::Kind* shape = &kSpikyBall;

    int64_t pushPause = 0;    // frames it does not press against its surface
    int64_t recheckPause = 0; // frames it does not look at the surfaces
    bool forward = true;      // rolls right along floors
};

}  // namespace actors::spikyball
