// The bawa: a flying creature that hovers at its home height and patrols
// with a bobbing flight, turning at walls and at obstructive actors. A player
// passing below makes it wind up and drop; it crashes into the ground and lies
// dazed under stars, then flies back up. A full-size player standing on it
// rides it: it bucks for half a second, then dives with its rider and
// crashes. A dazed bawa can be sat on; a shrunk player on it is only carried.
// Touching it hurts. Captured when weak (species 1); shrunk, it becomes the
// mini bawa.
//
// The same code serves four kinds, told apart by a `Form`:
// - the alpha bawa: tougher, its own colours, never rideable (the riders'
//   paths of the bawa are left out of it);
// - the mini bawa: small, a creature of the shrunk player (only he is hurt
//   by it); a full-size player who stands on it while it rests is pressing
//   it flat, one it drops onto bounces it off dazed; never captured;
// - the mini alpha: the mini bawa in the alpha's colours, which only a
//   full-size player can stand on and which acid never kills.
// The small forms live in the record of the big one they came from: their
// death brings the big one back after the record's respawn delay.
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "systems/dazefx.h"

namespace actors::bawa {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BawaImpl;
extern const ActorImpl BawaAlphaImpl;
extern const ActorImpl MiniBawaImpl;
extern const ActorImpl MiniBawaAlphaImpl;
extern const creature::Kind kBawa;
extern const creature::Kind kBawaAlpha;
extern const creature::Kind kMiniBawa;
extern const creature::Kind kMiniBawaAlpha;

// One numbering for all four kinds (Squash is the small forms' only).
enum BawaState : uint8_t {
    bsPatrol = 0,
    bsWindUp = 1,
    bsDrop = 2,
    bsDive = 3,
    bsStunned = 4,
    bsSatOn = 5,
    bsRise = 6,
    bsHurtGround = 7,
    bsHurtAir = 8,
    bsBuck = 9,
    bsSquash = 10,
};

inline constexpr uint32_t kFlags = 0x144B74;
inline constexpr uint32_t kAlphaFlags = 0x144B34;  // never rideable
inline constexpr uint32_t kMiniFlags = 0x140B74;   // not shrinkable
inline constexpr int64_t kHealth = 30;
inline constexpr int64_t kAlphaHealth = 42;
inline constexpr int64_t kMiniHealth = 6;
inline constexpr int64_t kStunTime = 132;
inline constexpr int64_t kWindUpTime = 13;
inline constexpr int64_t kBuckTime = 30;
inline constexpr int64_t kHurtTime = 20;
inline constexpr int64_t kSquashTime = 8;
inline constexpr int16_t kMountCooldown = 20;
inline constexpr int16_t kContactCooldown = 20;
inline constexpr int32_t kFullScale = 256;

// What tells the four kinds apart.
struct Form {
    const creature::Kind* shape;
    const char* name;
    uint32_t flags;
    int64_t health;
    bool mini;           // the small forms' size, rules and death
    bool rideable;       // the bawa and the mini bawa: mount test and riders
    bool nearestRides;   // the mini alpha: rideable while its nearest player is full-size
    bool diesInAcid;     // landing in acid while bucking kills it
    int64_t restingTop;  // the ride top below the body top while it lies dazed
    uint16_t satOnAnim;  // the alphas' sheets end before the sat-on frames: a
                         // sat-on mini alpha shows its dazed ones
};

struct BawaData : creature::Creature {
    int32_t homeY = 0;   // pixels: the body centre's height Rise ends at
    int16_t mountCooldown = 0;
    int16_t contactCooldown = 0;
    systems::dazefx::DazeStar* daze = nullptr;
    int64_t rideTop = 0;  // pixels, as at the start of this frame's update
    int64_t mountCount = 0;
    int32_t squashScale = kFullScale;  // 256: as drawn; flattened: 36 x the timer
};

struct Bawa : BawaData {
    static constexpr const ActorImpl* kind = &BawaImpl;
    static constexpr const creature::Kind* shape = &kBawa;
};
struct BawaAlpha : BawaData {
    static constexpr const ActorImpl* kind = &BawaAlphaImpl;
    static constexpr const creature::Kind* shape = &kBawaAlpha;
};
struct MiniBawa : BawaData {
    static constexpr const ActorImpl* kind = &MiniBawaImpl;
    static constexpr const creature::Kind* shape = &kMiniBawa;
};
struct MiniBawaAlpha : BawaData {
    static constexpr const ActorImpl* kind = &MiniBawaAlphaImpl;
    static constexpr const creature::Kind* shape = &kMiniBawaAlpha;
};

// The record and the form of any of the four kinds.
BawaData& dataOf(Actor* bawa);
const Form& formOf(const Actor* bawa);

// The top edge riders stand on, pixels.
int64_t getRideTop(Actor* bawa);
// Landed in acid: a big bawa is shot dead by player 0 (999 damage), a small
// one dies counting a kill for player 0.
void touchAcid(Actor* bawa);
// The end of a small form: the record waits to bring the big one back, a
// small splat, sound 57, gone.
void die(Actor* mini);

}  // namespace actors::bawa
