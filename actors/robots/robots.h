// What the level's robots share: the hurt, death and shooting sounds, the
// spawner record behind a robot, the rule that makes a weakened robot
// capturable, the capture of a robot (through the capture system the
// creatures use) and the kill of a robot (kill stat, shard drop once per
// record, respawn delay). The second form's cloak is a stand-in until it
// lands (robots_links.cpp).
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"
#include "systems/capture.h"
#include "systems/hitinfo.h"
#include "systems/spawners.h"

namespace actors::robots {

using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::HitInfo;
namespace capturesys = systems::capture;

inline constexpr uint16_t robotHurtSounds[4] = {0, 1, 2, 3};
inline constexpr uint16_t robotDeathSounds[4] = {4, 5, 6, 7};
inline constexpr uint16_t enemyShootingSounds[3] = {21, 22, 23};
inline constexpr uint16_t kSfxTransform = 86;
inline constexpr uint16_t kSfxBlowUp = 59;
inline constexpr uint16_t kRespawnDelay = 600;
inline constexpr uint8_t kWarpBoltPickup = 9;

// Hit procedure answers.
inline constexpr uint32_t kHitTaken = 0;
inline constexpr uint32_t kHitIgnored = 1;
inline constexpr uint32_t kHitDestroyed = 2;

// The spawner record the robot came from, or none.
systems::spawners::Spawner* spawnerOf(const Actor* actor);
// Sets the record's respawn delay (and its counter) when it has one.
void setRespawnDelay(Actor* actor);
// 0 easy, 1 normal, 2 hard.
int difficulty();
// Transform sound: effect 86 at a slightly random pitch.
void playTransformSound();
void playHurtSound();
void playShootSound();
// The blow-up and death sounds and the explosion above the centre.
void blowUp(Vec2f centre);
// A kill: the kill stat for hits of the player's three weapons, the respawn
// delay and, once per record, the shards from the centre; `die` destroys the
// robot between the two (the shards fly after the debris).
void kill(Actor* actor, const HitInfo& hit, Vec2f centre, void (*die)(Actor*));

// The centre of an actor's body (24.8).
inline Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }

// A robot taken by the capture: its spawner waits, it goes, and the capture
// effect (the frame of `graphic` it showed) and the species follow.
void captureRobot(Actor* actor, uint16_t graphic, uint16_t frame, bool facingRight, int species);
// The warp bolt is held and selected, the player has the gun and the charge
// shot is active: a weakened robot may be captured.
bool warpBoltReady();
// A shot that no player fired: an enemy bullet.
bool isEnemyBullet(const Actor* source);
// The horizontal velocity of a player's bullet or charge shot; false for
// any other source.
bool playerShotVelocityX(Actor* source, int32_t& vx);
// Two-player mode.
bool twoPlayer();
// Whether a player (0 or 1) is seen by robots: affectable and not cloaked.
bool playerVisible(int player);

namespace links {
// The second playable form's cloak is on.
bool playerCloaked();

namespace standin {
struct Calls {
    bool cloaked = false;
    bool operator==(const Calls&) const = default;
};
extern Calls calls;
}  // namespace standin
}  // namespace links

}  // namespace actors::robots
