// What the snapper and the mini snapper share: the rules that tell the two
// apart (their state numbers, speeds, stomp band and whom they hurt) and the
// steps both kinds run on them.
#pragma once

#include <cstdint>

#include "actors/creatures/snapper.h"

namespace actors::snapper::chainwork {

using drune::types::Body;
using systems::actors::HitInfo;

struct Rules {
    uint8_t hurt, following, walking, turning, roaring, gettingAngry, calming, becomingHead;
    int32_t calmSpeed, angrySpeed;  // 24.8 per frame
    int32_t stompDepth;             // the stomp band ends this far above the segment's bottom, pixels
    bool renewsAnger;               // a stomp on an angry chain renews its anger
    bool hurtsFullSize;             // else it hurts only a shrunk player
    bool mini;
    // A wall the angry head must turn at, in front of it.
    bool (*wallAhead)(const Actor* a, bool left);
};

const Rules& rulesOf(const Actor* a);
const creature::Kind& kindOf(const Actor* a);

// A segment takes up walking again: the head walks, a body segment follows
// one animation frame behind the segment before it.
void resumeWalk(Actor* a, Segment& s);
// The start of a segment's update: a dying one (or one without a chain)
// goes and there is none; else its chain, with `head` told, the chain's hit
// guard run down by the head's frames and the carried mark cleared.
Chain* beginUpdate(Actor* a, Segment& s, bool& head);
// The end of it: the animation (a turning head shows the turn), the move
// and the players met.
void endUpdate(Actor* a, Segment& s, Chain& c, bool head, bool emerging, bool hidden);
// The states both kinds share, by the kind's numbers.
void stepShared(Actor* a, Segment& s, Chain& c, bool head);
// A body segment stands its delay behind on the path; the head falls, walks
// and dies in a liquid. False when the segment is gone. `headDx`: the
// head's move across this frame, 24.8.
bool moveSegment(Actor* a, Segment& s, Chain& c, bool head, int32_t& headDx);
// Stomps and contact, for each player.
void touchPlayers(Actor* a, Chain& c, bool head, int32_t headDx, bool emerging, bool hidden);
// A hit on a segment of either kind.
uint32_t hitSegment(Actor* a, const HitInfo* hit);
// The world wraps round: the head moves the chain's path with it.
void wrapChain(Actor* a, int64_t dx, int64_t dy);
// Gives the graphics back and lets go of the chain; a head takes its body
// segments with it.
void destroySegment(Actor* a);
// Links `seg` after `after` as the chain's tail.
void linkAfter(Chain& c, Actor* after, Actor* seg);
// The lone last segment of a whole chain may become the capturable one.
void tryMakeCapturable(Actor* a, Segment& s);

}  // namespace actors::snapper::chainwork
