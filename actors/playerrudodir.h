// The second playable form: a small companion without a gun who jumps twice,
// glides under a parachute and can fade nearly out of sight. While it lives
// the player takes its body, speed and facing from it each frame; it shares
// the player's knockback, floor flag, aim, camera displacement and spike
// flags. Two small kinds belong to it: the parachute blocker (a box of the
// level where the parachute cannot be used) and the discarded parachute that
// drifts away once it is closed.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems/rumbler.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/actors.h"

namespace actors::playerrudodir {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl PlayerRudodirImpl;
extern const ActorImpl ParachuteBlockerImpl;
extern const ActorImpl DiscardedParachuteImpl;

enum FormFlags : uint8_t {
    ffUninterruptible = 1,  // the animation plays out before another is chosen
    ffCloakAvailable = 2,
    ffReduceKnockback = 4,  // the knockback decays this frame whatever it pushes (wind)
    ffParachute = 8,
    ffParachuteBlocked = 16,  // inside a blocker this frame
    ffLookUp = 32,
    ffLookDown = 64,
};

inline constexpr int32_t kVisible = 256;
inline constexpr int32_t kCloaked = 51;
inline constexpr int32_t kJumpSpeed = -768;
inline constexpr int64_t kGroundJumpFrames = 7;  // a ground jump still counts this long after a ledge
inline constexpr int32_t kBodyW = 14, kBodyH = 26;
// Create parameter bits.
inline constexpr uint32_t kFaceLeft = 1;

struct PlayerRudodir {
    static constexpr const ActorImpl* kind = &PlayerRudodirImpl;
    Vec2f vel = {};
    OBJ_ATTR obj = {};
    int32_t flickerTimer = 0;  // the sprite is hidden while bit 1 is set
    OBJ_ATTR paraObj = {};
    int32_t availableJumps = 0;
    drune::anims::AnimState anim = {};
    drune::anims::AnimState paraAnim = {};
    int64_t airTime = 0;
    int16_t deathTimer = 0;
    bool dead = false;
    uint8_t deathKind = 0;
    bool onFloor = false;
    uint8_t formFlags = 0;
    int32_t visibility = kVisible;
    drune::systems::rumbler::Rumble* rumble = nullptr;
    int32_t tile = -1;      // 64 tiles: the figure or the opening parachute
    int32_t paraTile = -1;  // 32 tiles: the open parachute
};

struct DiscardedParachute {
    static constexpr const ActorImpl* kind = &DiscardedParachuteImpl;
    Vec2f vel = {};
    OBJ_ATTR obj = {};
    drune::anims::AnimState anim = {};
    int64_t life = 48;
    int32_t tile = -1;
};

struct PlayerRudodirState {
    systems::actors::ActorRef curPlayerRudodir = {};
    bool operator==(const PlayerRudodirState&) const = default;
};
extern PlayerRudodirState state;

// The living form, or nil.
Actor* current();

void jump(Actor* a, int32_t vy);
void airJump(Actor* a, int32_t vy);
void turn(Actor* a);
void faceLeft(Actor* a);
void faceRight(Actor* a);
bool facingLeft(const Actor* a);
void beginParachute(Actor* a);
void cancelParachute(Actor* a);
void die(Actor* a, uint8_t kind);
void playEnterDoor(Actor* a);
// Pixels the figure is lifted by during the door animation.
int32_t doorOffset(const Actor* a);
// Cloaked: not fully visible (while the tentacle core's shade beams are shut).
bool isInvisible(const Actor* a);
// The cloaking device was picked up: the form may cloak from now on.
void gainCloak(Actor* a);

bool cloakAvailable(const Actor* a);
bool parachuteActive(const Actor* a);
bool parachuteBlocked(const Actor* a);
bool blowReduceKnockback(const Actor* a);
bool animUninterruptable(const Actor* a);
bool forceLookUp(const Actor* a);
bool forceLookDown(const Actor* a);
void setCloakAvailable(Actor* a, bool on);
void setParachuteBlocked(Actor* a, bool on);
void setBlowReduceKnockback(Actor* a, bool on);
void setAnimUninterruptable(Actor* a, bool on);
void setForceLookUp(Actor* a, bool on);
void setForceLookDown(Actor* a, bool on);
int32_t flickerTimer(const Actor* a);
void setFlickerTimer(Actor* a, int32_t frames);
int32_t availableJumps(const Actor* a);

}  // namespace actors::playerrudodir
