// What the level's robots share: the body (velocity, two sprites, the
// animation, their tiles and palettes while resumed), the starting health,
// the hurt, death and shooting sounds, the spawner record behind a robot,
// the rule that makes a weakened robot capturable, the capture of a robot
// (through the capture system the creatures use), the kill of a robot (kill
// stat, shard drop once per record, respawn delay), and the slots of their
// procedure tables that every robot fills the same way.
#pragma once

#include <cstdint>

#include "actors/prop.h"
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
inline constexpr int32_t kShotSpeed = 1536;  // the robots' bullets, 24.8 per frame

// Hit procedure answers.
inline constexpr uint32_t kHitTaken = 0;
inline constexpr uint32_t kHitIgnored = 1;
inline constexpr uint32_t kHitDestroyed = 2;

// A robot's look: its body's graphic and a second part's (the scan bot's
// gun, the maintenance bot's warning sign) with the alignment of their
// tiles, and whether the part takes the capture's colours with the body.
struct RobotLook {
    uint16_t bodyGfx;
    int bodyAlign;
    uint16_t partGfx;
    int partAlign;
    bool partRecoloured;
};

// The fields every robot's record starts with (a kind's record derives from
// it and adds its own): the velocity, velY second (the word riders read),
// the two sprites, the body's animation, the frames now in their tiles and
// whether it holds tiles and palettes (it is resumed).
struct RobotBody {
    int32_t velX = 0;  // 24.8
    int32_t velY = 0;
    prop::SpriteWords body{};
    prop::SpriteWords part{};
    drune::anims::AnimState anim{};
    uint16_t shownBody = 0xFFFF;
    uint16_t shownPart = 0xFFFF;
    bool resumed = false;
};

inline bool facingRight(const RobotBody& b) { return (b.body.attr1 & prop::kHFlip) != 0; }
inline void face(prop::SpriteWords& w, bool right) { w.attr1 = right ? w.attr1 | prop::kHFlip : w.attr1 & ~prop::kHFlip; }
inline void play(RobotBody& b, uint16_t id) { prop::startAnim(b.anim, id); }
inline uint16_t playing(const RobotBody& b) { return prop::animId(b.anim); }
inline bool finished(const RobotBody& b) { return prop::animFinished(b.anim); }
// A turn in two animations: the second starts when the first ends, the robot
// flipped between them; true once the second has ended.
template <class Flip>
bool stepTurn(RobotBody& b, uint16_t first, uint16_t second, Flip flip) {
    if (playing(b) == first && finished(b)) {
        play(b, second);
        flip();
    } else if (playing(b) == second && finished(b)) {
        return true;
    }
    return false;
}

// A new robot's body: w x h pixels, its top-left `left` and `up` pixels
// from the spawn point; its actor flags.
inline void placeBody(Actor* a, int32_t w, int32_t h, int32_t left, int32_t up, uint32_t flags) {
    a->body.w = w;
    a->body.h = h;
    a->body.x -= left * 256;
    a->body.y -= up * 256;
    a->flags = flags;
}

// Tiles and palettes of both sprites.
void takeSprites(RobotBody& b, const RobotLook& look);
// Suspended: the tiles back, and the palettes but the capture's.
void giveSprites(Actor* actor, RobotBody& b, const RobotLook& look);
// Resumed: a capturable robot takes tiles and keeps the capture's colours.
void resumeSprites(Actor* actor, RobotBody& b, const RobotLook& look);
// Destroyed: as suspended, and a capturable robot is no longer.
void destroySprites(Actor* actor, RobotBody& b, const RobotLook& look);
// The health a robot starts with at the difficulty; `special`: the arena's
// or the gang fight's robots.
int startingHealth(bool special);
// A hit's damage taken, `health` left: at none the kill (kHitDestroyed);
// else the hurt sound, and a weakened robot (6 or less, not special) with the
// warp bolt ready becomes the capturable one in the capture's colours.
uint32_t afterDamage(Actor* actor, RobotBody& b, const RobotLook& look, int health, bool special, const HitInfo& hit,
                     void (*die)(Actor*));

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
// effect (the body's picture it showed, facing its way) and the species follow.
void captureRobot(Actor* actor, const RobotBody& b, const RobotLook& look, int species);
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
// Pushes every affectable player that overlaps the robot sideways out of it,
// at most 2 px a frame, his speed toward it stopped; true when a push met a
// wall (the robot then stops too).
bool pushPlayersOut(const Actor* robot);

// A robot kind's own procedures; robotImpl adds those every robot fills the
// same way.
struct RobotProcs {
    const char* (*getName)();
    void (*create)(Actor*, uint32_t param);
    void (*update)(Actor*);
    void (*draw)(Actor*);
    uint32_t (*hit)(Actor*, const HitInfo*);
    bool (*canSpawn)(const systems::actors::SpawnInfo*);
};
// The procedure table of a robot kind whose record is `Bot` and look `Look`:
// its own procedures; its sprites given back when destroyed or suspended and
// taken again when resumed; its capture as species `Species`.
template <class Bot, const RobotLook& Look, int Species>
constexpr systems::actors::ActorImpl robotImpl(const RobotProcs& own) {
    using systems::actors::dataOf;
    return {
        .getName = own.getName,
        .create = own.create,
        .destroy = [](Actor* a) { destroySprites(a, dataOf<Bot>(a), Look); },
        .update = own.update,
        .draw = own.draw,
        .suspend = [](Actor* a) { giveSprites(a, dataOf<Bot>(a), Look); },
        .resume = [](Actor* a) { resumeSprites(a, dataOf<Bot>(a), Look); },
        .hit = own.hit,
        .canSpawn = own.canSpawn,
        .capture = [](Actor* a) -> uint32_t {
            captureRobot(a, dataOf<Bot>(a), Look, Species);
            return 0;
        },
    };
}

}  // namespace actors::robots
