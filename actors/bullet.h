// Every small bullet of the game, the player's shots and the enemies' alike:
// actors of one kind that fly straight, hit what takes shots (an enemy's
// bullet hits the players instead), glance off armour, ricochet off
// reflecting cells, burst on walls, can be swallowed and spat out, and run
// out after 120 frames. The bullet system holds their shared tiles and
// palette; a level opens it with its other systems.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"
#include "korri/kit/oam.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"

namespace actors::bullet {

using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BulletImpl;

// A hit the bullet itself takes: it has met the actor that is the hit's
// source (a creature that moves into a bullet calls the bullet's hit).
inline constexpr uint8_t hkBulletMeets = systems::actors::hkMeetsShot;

inline constexpr int64_t kLife = 120;          // frames a bullet flies
inline constexpr int64_t kFrames = 4;          // animation frames of a bullet
inline constexpr int64_t kFrameTime = 3;       // game frames per frame after the first step, less one
inline constexpr int64_t kDamage = 6;
inline constexpr int64_t kStallAfterReflection = 4;
inline constexpr int64_t kReflectionCooldown = 9;
inline constexpr int64_t kDeflectionCooldown = 5;
inline constexpr int32_t kImpactBack = 14;     // pixels from the struck face back along the path

// The kind's own fields.
struct Bullet {
    static constexpr const ActorImpl* kind = &BulletImpl;

    Vec2f vel{};
    int64_t frameTimer = 4;
    int64_t frame = 0;
    OBJ_ATTR obj{};
    int64_t cooldown = 0;  // hits and reflections ignored; while eaten, frames until spat out
    bool hostile = false;  // an enemy's: tested against the players
    bool eaten = false;
    int64_t stall = 0;     // frames standing still after a reflection
    int64_t life = kLife;
    int64_t owner = -1;    // the shooter's player index, or -1
};

struct State {
    drune::systems::System* bulletSys = nullptr;
    int32_t tid = -1;  // first of the tiles holding the frames
    // A target whose shape is not its box sets these before a bullet hits
    // it; the bullet's hit then measures the burst against that body.
    bool useIrregularBody = false;
    Body irregularBody = {};
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& bulletSys = state.bulletSys;

// Opens the bullet system (order 100, suspendable and pausable).
void open();

// A new bullet, or nil when the actor pool is full: centred on `position`
// (24.8), flying at `velocity`, turned by an affine matrix (-1 none).
// Enemies fire hostile bullets with owner -1; the player fires its own
// with owner 0 and cooldown 0.
Actor* fire(Vec2f position, Vec2f velocity, int32_t affine, bool hostile, int64_t owner, int64_t cooldown);

// Swallowing bullets (a nest that spits them back): whether one may be
// swallowed now, and swallowing it (spat out, turned round, 40 frames on).
bool isEdible(Actor* bullet);
void setEaten(Actor* bullet);

// The push (24.8) that takes the bullet out of a box, measured on the faces
// it moves toward; a still bullet uses the general separation of two boxes.
Vec2i getBulletSeparation(const Actor* bullet, const Body& box);
// The turn a reflecting cell gives a shot of velocity v: a 45-degree mirror
// swaps the axes (which way round its facing says) and centres the shot on
// the mirror's cell; else a face struck sideways (`before`: the cells at the
// shot's height before this frame's move) turns it back across, any other
// face up or down.
Vec2f reflectShot(Actor* shot, Vec2f v, uint32_t cells, uint32_t before);

void moduleInit();

}  // namespace actors::bullet

void openBulletSys();
