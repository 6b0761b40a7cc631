// The sentry gun: a turret on the prison's walls. It sweeps its barrel
// between level and its lowest aim, pausing at each end; a player coming
// into view on its side and below its pivot is tracked, and shot at along
// one of eight aims every few frames. It takes shots and slashes (30 health)
// and blows up when beaten; enemy bullets fly through it. The level lines
// make every gun docile (it tracks, never fires, until hit) or hide the
// player from them; scripts stun one (daze stars, smoke and sparks) and aim
// it by hand.
//
// Spawn parameter: bit 0 faces right (the picture faces left), bit 1 hangs
// upside down, bits 2-16 the frames between shots.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/types.h"
#include "systems/actors.h"
#include "systems/dazefx.h"

namespace actors::sentrygun {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl SentryGunImpl;

enum GunState : uint8_t {
    gsSweeping = 0,
    gsTracking = 1,
    gsFiring = 2,
    gsStunned = 3,
    gsScripted = 4,  // the aim moves to the target a script sets
    gsHurt = 5,
};

inline constexpr uint32_t kFacesRight = 1u << 0;
inline constexpr uint32_t kUpsideDown = 1u << 1;
constexpr uint32_t gunParam(bool right, uint32_t fireDelay, bool upsideDown = false) {
    return (right ? kFacesRight : 0u) | (upsideDown ? kUpsideDown : 0u) | (fireDelay & 0x7FFF) << 2;
}

// One aim direction in the aim's units; 0 level, 7 x kAimStep the lowest.
inline constexpr int32_t kAimStep = 0x100;
inline constexpr int32_t kLowestAim = 7 * kAimStep;

struct SentryGun {
    static constexpr const ActorImpl* kind = &SentryGunImpl;
    uint8_t state = gsSweeping;
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    int64_t health = 30;
    int64_t timer = 0;      // the sweep's pause, frames to the next shot, the stun
    int64_t fireDelay = 0;
    int32_t aim = 0, target = 0;
    uint8_t uploadPending = 1;
    uint8_t docile = 0;     // tracks, never fires
    uint8_t disabled = 0;   // sees no one
    uint8_t dazeStars = 0;  // a stun shows daze stars
    systems::dazefx::DazeStar* daze = nullptr;
    int64_t targetPlayer = 0;
};

SentryGun& dataOf(Actor* gun);

// Enters a state (the daze stars of a stun go first): sweeping restarts at
// level with a pause of 60; firing waits the fire delay; a stun aims it at
// the floor until a script sets its timer, with daze stars when asked.
void setState(Actor* gun, uint8_t state);
// The script's wake-up: daze stars, stunned for 180 frames.
void wake(Actor* gun);
// Scripted aim: where the aim turns to.
void setTarget(Actor* gun, int32_t target);

// The level lines: every gun (and every gun made later) docile or not; the
// player hidden from every gun or shown again.
void setSentryGunsDocile(bool docile);
void hidePlayerFromSentryGuns();
void revealPlayerToSentryGuns();
bool sentryGunsDocile();

// Geometry, pixels: the barrel's pivot, the muzzle at the current aim, and
// the aim that points at a point (64ths of a turn below level, x 256).
Vec2i pivotPoint(const Actor* gun);
Vec2i muzzlePoint(const Actor* gun);
int32_t angleToPoint(const Actor* gun, Vec2i point);
// Whether it sees a player (none while disabled or while the player is
// hidden from the guns); with `switchTarget`, in two-player play, a gun
// that sees only the player it does not track turns to that one.
bool anyPlayerWithinRange(Actor* gun, bool switchTarget);

}  // namespace actors::sentrygun
