// What the chiggy and the mini chiggy share: their walk and turn, the
// trampoline their riders bounce on, the riders carried with them, the
// turn from an attacker behind and the ride box.
#pragma once

#include <cstdint>

#include "actors/creatures/chiggy.h"

namespace actors::chiggy::parts {

// The walking speed: 128 the way it faces, reached by 25 a frame.
void walk(ChiggyData& c);
// Turning round: the flip toggled, the turning animation from its start.
void turnRound(ChiggyData& c, uint16_t turnAnim);
// The first frame a player rides it plays the landing sound. Answers ridden.
bool noticeRider(ChiggyData& c, bool ridden);
// One frame of the trampoline: its riders held as it squashes, launched
// high as it springs back (a shrunk one less high). Answers whether the
// squash is over.
bool trampoline(const Actor* a, ChiggyData& c);
// Its riders moved along by its move across and the change of its ride
// top, never thrown up by it; with `cooldown` their touch is spared 20
// frames.
void carryRiders(const Actor* a, ChiggyData& c, int32_t dx, int64_t newRideTop, bool cooldown);
// A hit from behind it (the source's centre, else the hitting player's)
// turns it round when its hurt ends.
void turnFromAttacker(const Actor* a, ChiggyData& c, const systems::actors::HitInfo& hit);
// 2 px in from its back, 2 px out at its front, from the ride top down.
void rideBox(const Actor* a, const ChiggyData& c, int64_t box[5]);
// The frame's tiles when it has just begun or an upload is asked for.
void upload(ChiggyData& c, uint16_t graphic);

}  // namespace actors::chiggy::parts
