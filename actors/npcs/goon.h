// Mamacuda's goons: small deckhands that the fight scripts and the submarine
// make, stack into towers, walk to marks, stand as walls that keep the
// player in the arena, throw about, turn into walking bombs and send away.
// A goon is a plain actor whose mode picks its behaviour each frame; scripts
// write the fields below directly and use the operations under them. The
// goon stream is an invisible actor that keeps throwing goons out of one
// point. Neither has a spawn kind: only scripts and the boss make them.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace actors::npcs::goon {

using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

extern const ActorImpl GoonImpl;
extern const ActorImpl GoonStreamImpl;

enum GoonMode : uint8_t {
    gmIdle = 0,
    gmLeapAway = 1,    // waits, leaps and falls out of the screen
    gmWalkStay = 2,    // walks to the target and stays there
    gmWalkRest = 3,    // walks to the target, goes behind the scenery and idles
    gmStandOn = 4,     // stands on its leader
    gmFollow = 5,      // hangs under its leader (or rides the submarine)
    gmThrownUp = 6,    // gone at the top of its throw
    gmWalkingBomb = 7,
    gmFuse = 8,
};

enum BlockSide : uint8_t {
    bsNone = 0,
    bsLeftWall = 1,   // a wall on the player's left: keeps the player right of it
    bsRightWall = 2,  // a wall on the player's right
};

inline constexpr uint8_t kHidden = 2;  // hide flags: not drawn
inline constexpr int64_t kBombTime = 240;
inline constexpr int64_t kFuseTime = 26;

// The goon's fields, written by scripts.
struct Goon {
    static constexpr const ActorImpl* kind = &GoonImpl;

    int32_t vx = 0, vy = 0;  // 24.8 per frame
    prop::SpriteWords words{};
    uint8_t mode = gmIdle;
    int8_t squeakTimer = -1;  // frames to the next squeak; -1: not squeaking
    uint8_t squeakVoice = 0;  // 1: the second voice
    bool grounded = false;
    bool previousGrounded = false;
    bool bouncy = false;      // throws the player up on touch
    uint8_t blockSide = bsNone;
    uint8_t bounceStrength = 127;
    int8_t blockTimer = 0;    // 0..61: frames a blocking goon waits before stepping out
    uint8_t leapWait = 0;
    uint8_t bounceCounter = 0;
    uint8_t jumpCooldown = 0;
    uint8_t hide = 0;
    bool vanishOnArrival = false;
    uint16_t modeTimer = 0;   // walking bomb: frames left; fuse: frames left
    int32_t targetX = 0, targetY = 0;  // pixels
    ActorRef leader;
    drune::anims::AnimState anim{};
    bool held = false;        // tiles and palette
};

Goon& of(Actor* goon);

// The stream's fields: the velocity each goon leaves with (vx 0: a random
// side each time), frames to the next goon and the look of the next.
struct GoonStream {
    static constexpr const ActorImpl* kind = &GoonStreamImpl;

    int32_t launchVx = 0, launchVy = 0;
    int64_t delay = 1;
    int64_t nextLook = 0;  // 0..2
};

GoonStream& streamOf(Actor* stream);

// Starts an animation at its first frame.
void setAnim(Actor* goon, uint16_t anim);
// The mode; a walking bomb starts its run, a fuse its count.
void setMode(Actor* goon, int8_t mode);
// The centre within 5 pixels of the target's x and 15 of its y.
bool atTarget(Actor* goon);
void playGoonSqueakSound(int32_t volume);
void playGoonSqueakSound2(int32_t volume);

// Module state.
struct State {
    int32_t goonBlockRange = 0;       // pixels a blocking goon steps towards the player
    bool goonBlockPrevented = false;  // blocking goons stay where they are
    uint8_t squeakPitch = 0;          // the second voice alternates
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace actors::npcs::goon
