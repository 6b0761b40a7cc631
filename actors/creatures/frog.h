// The frog: a large, friendly creature of the water levels. It hops after
// the nearest player on land and swims at the surface; a player can stand
// on it (a full-size one squashes it on land) and ride it across the water,
// steering it by the way he faces. Petted (the player's pat-pat) it shows
// hearts, hops back and spouts a jet of water that carries whoever stands
// in it up and throws him high; it spouts one after a hit too, and nothing
// hurts it while it spouts. Shot down it drops shards; weak, it is captured
// as species 16; it shrinks into the mini frog (actors/creatures/minifrog.h),
// which does the same at its size with a smaller jet.
//
// Its sprite is cut at the water line, so the part under the surface is not
// drawn (actors/cutline.h).
#pragma once

#include <cstdint>

#include "actors/creature.h"
#include "actors/cutline.h"

namespace actors::frog {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl FrogImpl;
extern const ActorImpl FrogGeyserImpl;
extern const ActorImpl PatPatHeartImpl;
extern const ActorImpl MiniFrogGeyserImpl;  // the mini frog's jet
extern const creature::Kind kFrog;

enum FrogState : uint8_t {
    fsLand = 0,
    fsIdle = 1,
    fsJump = 2,
    fsTurnStart = 3,
    fsTurnEnd = 4,
    fsSquashed = 5,
    fsHurt = 6,
    fsSpout = 7,
    fsPetted = 8,      // the mini frog: crushed
    fsHappyHop = 9,
    fsHappyLand = 10,
    fsHappySpout = 11,
};
inline constexpr uint8_t fsCrushed = 8;

enum WaterMode : uint8_t { wmLand = 0, wmSwimming = 1, wmLeaping = 2 };

enum GeyserPhase : uint8_t { gpWait = 0, gpSpurt = 1, gpRise = 2, gpHold = 3, gpSink = 4, gpDone = 5 };

inline constexpr int kSpecies = 16;
inline constexpr int64_t kHealth = 78;
inline constexpr uint32_t kFlags = 0x344A74;
inline constexpr int32_t kLaunchHigh = -1587;  // a rider thrown from the top of a jet
inline constexpr int32_t kLaunchLow = -819;    // a rider still on a sinking jet

// The fields after the common creature record (the mini frog leaves the
// pat-pat ones unused and uses the scale).
struct FrogData : creature::Creature {
    uint8_t hopCount = 2;        // quick hops before the next long pause
    uint8_t swimTurnTimer = 10;  // frames a rider faces the other way before it turns
    uint8_t hopNudged = 0;
    uint8_t waterMode = wmLand;
    int64_t rideTop = 0;
    int64_t waterLine = cutline::kNone;  // the surface under it, pixel row
    ActorRef geyser = {};
    int64_t petter = 0;  // the player petting it
    int32_t scale = 256; // the mini frog's height while crushed, x 21
};

struct Frog : FrogData {
    static constexpr const ActorImpl* kind = &FrogImpl;
    static constexpr const creature::Kind* shape = &kFrog;
};

// The record of a frog or a mini frog.
FrogData& dataOf(Actor* a);

// Enters a state, with its animation, sound and flags; spouting starts a
// jet (none when the pool is full).
void setState(Actor* frog, uint8_t state);
// One heart near its head.
void spawnHeart(Actor* frog);
void enterWater(Actor* frog);
void exitWater(Actor* frog);
// The landing row of its ride box: its top, 1 px lower for a full-size player.
int64_t getRideTop(Actor* frog);
// Puts a jet under a point: its body 8 px left of it, its base 4 px below.
void reposition(Actor* geyser, drune::types::Vec2f position);

// ---- the jet, shared with the mini frog's

struct GeyserData {
    drune::types::Vec2f vel = {};
    uint8_t riding[2] = {};
    uint8_t phase = gpWait;
    uint8_t finish = 0;
    uint8_t inWater = 0;
    int64_t streamCountdown = 2;
    int64_t streamFrame = 0;
    int64_t timer = 30;
    int32_t baseLine = 0;   // pixel row where the jet leaves the frog
    int32_t targetTop = 0;  // 24.8
    int32_t startTop = 0;   // 24.8
    uint16_t rideCounter[2] = {};
    uint16_t sinkFrames = 0;
    prop::SpriteWords column = {};
    prop::SpriteWords cap = {};
};
struct FrogGeyser : GeyserData {
    static constexpr const ActorImpl* kind = &FrogGeyserImpl;
};
// The record of either size of jet.
GeyserData& geyserOf(Actor* geyser);

// ---- what the frog and the mini frog share (actors/creatures/minifrog.cpp)

// What tells the two sizes apart.
struct Ways {
    const ActorImpl* geyserKind;
    drune::types::Vec2i geyserAt;  // where a jet is made, from the body's top-left, pixels
    int32_t baseBelow;             // the jet's base line below the body's top while spouting
    int32_t landHeight;            // body height out of the water
    bool big;                      // sounds, the interactor, the pat-pat, hearts
};
extern const Ways kFrogWays;

// The frame's riders: anyone, and whether one of them is full-size.
struct Riders {
    bool any = false;
    bool fullSize = false;
};
Riders ridersOf(const Actor* a);
// The update's steps before the state's own: the ground probe (grounded and
// the flags met), the player's offset and the landing-speed flag.
struct Sense {
    bool grounded = false;
    uint32_t probe = 0;
    int64_t dx = 0;
    bool facingRight = false;
};
Sense sense(Actor* a, FrogData& f, const Riders& r);
// The states' own step for states 0 to 7 and 9 to 11; false when the
// vertical step is skipped this frame (a leap out of the water begins).
bool stateStep(Actor* a, FrogData& f, const Ways& w, const Riders& r, const Sense& s);
// The vertical motion, the move, entering water; false when the frog is
// gone (no water under a swimming frog).
bool moveStep(Actor* a, FrogData& f, const Sense& s, bool vertical);
// While any player drowns the frog drops to sprite priority 1 (and keeps
// it), behind the liquid the player sinks into.
void sinkBehindDrowningPlayers(FrogData& f);
// The water line under the body's centre.
void findWaterLine(Actor* a, FrogData& f);
// Its riders moved by its whole-pixel move since `before`.
void carryRiders(const Actor* a, drune::types::Vec2f before);
// A jet is finished and forgotten.
void finishGeyser(FrogData& f);
// The jet while it spouts: kept at its base, gone at its end (then idle).
void followGeyser(Actor* a, FrogData& f, const Ways& w, bool keepX);
// Starts the spout: velocity 0, any jet it has finished, a new one made.
void startGeyser(Actor* a, FrogData& f, const Ways& w);
// The current frame uploaded afresh and cut at the water line (its rows
// from there down cleared); answers the sprite's top-left on screen, which
// lies `spriteAt` from the body's.
drune::types::Vec2i uploadCut(const Actor* a, const FrogData& f, uint16_t graphic, drune::types::Vec2i spriteAt);

}  // namespace actors::frog
