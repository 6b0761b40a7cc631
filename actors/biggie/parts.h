// The core boss's parts that the level places (actors/biggie/biggie.h holds
// the fight's state they all read):
//
// - the veins: two pulsing walls that hold the player back until a slash
//   cuts one; a cut vein stays cut until the scripts reset the veins;
// - the tail spikes: fourteen spikes along the tail that rise, hurt and sink
//   back on a timetable set by the fight's lap, the same for every spike
//   whenever it is made;
// - the core shards: the big shard, hurt only by a charge shot on one of
//   its slanted faces (or a forced hit), and three small ones a charge shot
//   knocks off for good; all of them solid and glowing with the core's heat;
// - the tail's end: a platform that sways and, when the player stands on its
//   far side at the wrong moment, flips and throws a rider high.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::biggie {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BiggieVeinsImpl;        // parameter: bit 0 flip, bits 10-12 the vein's index (0, 1)
extern const ActorImpl BiggieTailSpikeImpl;    // parameter bits 2-9: the spike's index along the tail (0..13)
extern const ActorImpl BiggieCoreshardBigImpl;
extern const ActorImpl BiggieCoreshardSmallImpl;  // parameter bits 2-3: the shard's index (0..2)
extern const ActorImpl BiggieTailFlippyImpl;

// A hit that a level trigger forces on the big shard (it has no source).
inline constexpr uint8_t hkForced = 11;

// The solid parts push a player who overlaps them out sideways, three pixels
// a frame at most: left when the player's left edge lies left of the part's
// left edge, else right when the player's right edge lies beyond the part's
// right edge (24.8 edges; the player's velocity into the part is dropped).
void pushPlayerOut(int32_t left, int32_t right, int32_t top, int32_t bottom);

// ---- veins

// One piece of vein debris from somewhere in the vein's body.
void veinDebris(Actor* vein);
bool veinIsBroken(Actor* vein);

// ---- tail spikes

inline constexpr int kTailSpikes = 14;
// Up, down and phase offset (frames) by lap (0..3) and spike index.
struct SpikeTimes {
    int64_t up, down, offset;
};
SpikeTimes tailSpikeTimes(int lap, int index);
// Puts the spike at time t of its cycle (taken modulo the cycle).
void setCycleTime(Actor* spike, int64_t t);
// What tests read of a spike: the cycle and where it is in it, the graphic
// frame shown and whether it hurts.
struct SpikeView {
    int64_t cycle, cycleTime, up, down;
    uint16_t anim;
    uint16_t frame;
    bool hurts;
};
SpikeView spikeView(Actor* spike);

// ---- core shards

// The shot's centre (24.8) and x velocity meet one of the big shard's slanted
// faces.
bool wasHit(Actor* bigShard, drune::types::Vec2f shotCentre, int32_t shotVelX);
void retractBiggieShards();
void unretractBiggieShards();

enum SmallShardState : uint8_t { ssStanding = 0, ssKnockedOff = 1, ssRetracted = 2 };
struct SmallShardView {
    uint8_t state;
    uint16_t anim;
    int64_t angle;
    int64_t spin;
    uint8_t retractDelay;
};
SmallShardView smallShardView(Actor* shard);
uint16_t bigShardAnim(Actor* shard);

// ---- the tail's end

// The surface height (pixels) at the player's centre x.
int32_t getRideTop(Actor* tail);
// The height (pixels) at x of the bent line through three points (24.8):
// x is held to the first and last point's columns; a piece whose points have
// no horizontal gap is flat at its first point's height.
int32_t surfaceAt(const drune::types::Vec2f (&points)[3], int32_t x);
struct TailView {
    uint8_t motion;  // 0 sway, 1 flip
    int64_t frame;
    drune::types::Vec2f points[3];  // the surface's end, root and fixed point (24.8)
};
TailView tailView(Actor* tail);

}  // namespace actors::biggie
