// The yaomo: a heavy ground creature that wanders back and forth and, when
// it sees a player ahead of it at its own height, stamps, lowers its head
// and charges until it runs into a wall or an obstructive actor; then it
// lies dazed under daze stars. At full speed ordinary shots glance off it.
// A full-size player can stand on it and ride it about; one whose entity
// says so bucks (charges) as soon as it is mounted. In liquid it sinks,
// its rider with it, and is lost with a shard drop. Shot down it drops
// shards; weak, it can be captured (species 2); it shrinks into the mini
// yaomo. Level scripts set it charging with makeAngry.
//
// The alpha yaomo is the same animal in its own colours, tougher, with no
// ridden frames: whoever stands on it is carried and hurt, it hurts by
// touch even when dazed, it sees a shrunk player too, and it sheds its
// rider when it falls into liquid (`Variant`).
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "systems/dazefx.h"

namespace actors::yaomo {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl YaomoImpl;
extern const ActorImpl YaomoAlphaImpl;
extern const creature::Kind kYaomo;
extern const creature::Kind kYaomoAlpha;

enum YaomoState : uint8_t {
    ysIdle = 0,
    ysWalk = 1,
    ysTurn = 2,
    ysAlert = 3,
    ysCharge = 4,
    ysStunned = 5,
    ysHurt = 6,
    ysSinking = 7,
};

inline constexpr int64_t kHealth = 42;
inline constexpr int64_t kAlphaHealth = 54;
inline constexpr int kSpecies = 2;
inline constexpr int kAlphaSpecies = 5;
inline constexpr uint32_t kFlags = 0x144A54;
inline constexpr int32_t kBodyW = 36, kBodyH = 22;
// Pixels a walk picture adds to the walking speed (times 6, in 24.8).
inline constexpr int64_t frameWalkSpeeds[16] = {4, 6, 8, 8, 4, 2, 1, 2, 4, 6, 8, 8, 4, 2, 1, 2};
inline constexpr uint32_t kQuickRespawnParam = 1u << 10;
inline constexpr uint32_t kBucksParam = 1u << 11;

// The fields after the common creature record (the alpha leaves the grace,
// the mount sound and the two spawn bits unused; only the small forms are
// squashed).
struct YaomoData : creature::Creature {
    int64_t contactGrace = 0;
    systems::dazefx::DazeStar* dazeStars = nullptr;
    bool turnPending = false;
    bool angry = false;
    bool chargeClear = true;
    bool mountSoundPending = false;
    bool quickRespawn = false;
    bool bucks = false;
    int64_t rideTop = 0;
    int64_t cutLine = 999999;
    int32_t squash = 256;  // the small forms' height while squashed, 256: as drawn
};

struct Yaomo : YaomoData {
    static constexpr const ActorImpl* kind = &YaomoImpl;
    static constexpr const creature::Kind* shape = &kYaomo;
};
struct YaomoAlpha : YaomoData {
    static constexpr const ActorImpl* kind = &YaomoAlphaImpl;
    static constexpr const creature::Kind* shape = &kYaomoAlpha;
};

// The record of either kind.
YaomoData& dataOf(Actor* a);

// A level script sets it charging the way it faces (nothing while it
// already charges); a dazed one gives its stars back.
void makeAngry(Actor* yaomo);
// The sight check: a player in the cells ahead on the row 6 px above its
// feet, up to five cells or the first solid one; the alpha sees a shrunk
// player too.
bool checkSeenPlayer(Actor* yaomo, bool facingLeft);

// ---- shared with the small forms (actors/creatures/miniyaomo.h)

// What tells the four kinds apart: the alpha and the small forms state only
// what they change of the yaomo.
struct Variant {
    int64_t health;
    bool hasRiders;      // ridden frames, the mount reaction, bucking
    bool seesShrunk;     // a shrunk player is seen too
    bool hurtsRiders;    // carries and hurts whoever stands on it, in every state; no grace
    bool shedsRiders;    // in liquid
    bool quickRespawns;  // spawn bit 10
    int32_t chargeDamage;
    int32_t walkSpeed, walkFriction, chargeSpeed;
    bool small;  // no daze stars, never shot-proof, a charge stopped by anything obstructive
};
extern const Variant kYaomoWays;
extern const Variant kAlphaWays;
extern const Variant kMiniWays;

// Who stands on it: anyone (occupied), and a full-size player (ridden).
struct Riders {
    bool occupied = false;
    bool ridden = false;
};
Riders ridersOf(const Actor* a);
// One frame of the states from Idle to Hurt.
void stateStep(Actor* a, YaomoData& y, const Variant& v, const Riders& r);
// The turn and the temper of a hit it survives: from behind it turns when
// the hurt ends; it charges again after it.
void provoke(Actor* a, YaomoData& y, const systems::actors::HitInfo& hit);
// The end of a charge against something: dazed for 180 frames, to turn
// away from it afterwards, calm again and no longer shot-proof.
void crash(Actor* a, YaomoData& y);
// A player hurt by its touch (damage 1, knocked `knock.x` away and `knock.y`
// up, 24.8 per frame), or, when nothing can hurt him, pushed along by its
// move.
void hurtPlayer(Actor* a, int p, drune::types::Vec2f moved, drune::types::Vec2i knock = {512, 768});

// The sight span of a body facing left or right (pixels, [left, right)) in
// the cell row 6 px above its bottom.
struct Span {
    int64_t left, right;
};
Span sightSpan(const drune::types::Body& body, bool facingLeft);
// Player p stands in the span at the body's height.
bool seesPlayer(const drune::types::Body& body, Span span, int p);
// The ride box of a yaomo-shaped body: 5 px in from each side and 6 px deep;
// dazed, 4 px more off its back. While charging the contact box reaches
// the body's edge on the side it runs to.
struct Box {
    int64_t left, top, right, bottom;
};
Box rideBox(const drune::types::Body& body, bool facingRight, bool stunned);
Box contactBox(const drune::types::Body& body, bool facingRight, uint8_t state);
// Player p's body touches the box from above or beside, below the box's top
// and above the body's bottom.
bool touches(const Box& box, const drune::types::Body& body, int p);
// A wall ahead of a walker: the point 10 px beyond its front edge and 12 px
// above its bottom lies in a solid cell that is no slope.
bool wallAhead(const drune::types::Body& body, bool facingLeft);
// The charge's wall test: the body 1 px ahead and 2 px up meets a solid cell.
bool chargeHitsWall(const drune::types::Body& body, bool facingLeft);
// Whole pixels the body moved since `before`, 24.8.
drune::types::Vec2f pixelsMoved(const drune::types::Body& body, drune::types::Vec2f before);

}  // namespace actors::yaomo
