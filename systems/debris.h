// Debris particles: chips, chunks, shards, glass, mud, sparks, splashes,
// puffs and small explosions that fly off whatever breaks.
//
// Every particle lives in one ring of 48 records that outlives the system:
// a creation takes the record at the ring's cursor and moves the cursor on,
// also when that record is still busy, in which case nothing is made (a
// burst larger than the free records loses pieces instead of evicting old
// ones). A particle owns its sprite tiles and one user of its palette until
// it dies; the system animates, moves and draws the live ones. A creation
// while the system is closed does nothing.
//
// Positions are 24.8 world points (x low, y high); a velocity is a pair of
// 24.8 per-frame values, kept as 16-bit halves.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"

namespace systems::debris {

using drune::types::Vec2f;
using drune::types::Vec2i;

// How a particle moves.
enum DebrisMotion : uint32_t {
    dmInPlace = 0,         // plays its animation once where it is (and drifts by its velocity)
    dmFlying = 1,          // flies under its own gravity, through everything
    dmBouncing = 2,        // bounces on the world's cells
    dmFallingThrough = 3,  // falls through solid cells until free, then bounces
};

struct Vec2s {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const Vec2s&) const = default;
};

// One ring record.
struct Debris {
    uint16_t life = 0;        // frames left, 0 = free (motion 0: only marks the record live)
    uint16_t graphic = 0;     // whose frames are shown
    uint16_t palGraphic = 0;  // whose palette the particle holds a user of
    Vec2s vel = {};           // 24.8 per frame
    uint8_t cornerHits = 0;   // bouncing: consecutive frames against a wall and a floor or ceiling
    uint8_t passOneWay = 0;   // bouncing: once set, falls through one-way cells
    int32_t gravity = 0;      // flying: added to vel.y each frame; bouncing: the roll accumulator
    Vec2f pos = {};           // top-left of the body, 24.8 world
    Vec2i size = {};          // body, pixels (0 x 0: does not collide)
    drune::anims::AnimState anim = {};
    uint32_t attr0 = 0;  // sprite words, kept up to date by the update
    uint32_t attr1 = 0;
    uint32_t attr2 = 0;
    DebrisMotion motion = dmInPlace;
    bool operator==(const Debris&) const = default;
};

inline constexpr int64_t kRingSize = 48;

struct State {
    Debris debris[kRingSize];  // (no "= {}": g++ 12 then refuses "state = {}" for the enum member)
    int64_t debrisNext = 0;  // the record the next creation takes
    drune::systems::System* debrisSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& debris = state.debris;
inline constexpr auto& debrisNext = state.debrisNext;
inline constexpr auto& debrisSys = state.debrisSys;

// Opens the system (order 135, suspendable, never paused: it reads the
// pause count itself and only keeps frozen particles in place on screen).
void open();

// Move every record, live or not, by dx (dy) pixels (the world's wrap).
void debrisWrapX(int32_t dx);
void debrisWrapY(int32_t dy);

// The palette graphic of mud in the current level.
int mudPalette();

void moduleInit();

// ---- creation procedures: P is the particle's centre, V its velocity
void createMudParticle(Vec2f p, Vec2f v);
void createTinyMudParticle(Vec2f p, Vec2f v);
// Frames of the player's item sheet in the colours of palGraphic.
void createPlayerItemDebris(Vec2f p, Vec2f v, uint8_t mirror, uint32_t gravity, uint16_t palGraphic);
void createBigSplash(Vec2f p, uint16_t palGraphic);
void createPlayerDrillDebris(Vec2f p, Vec2f v, uint32_t gravity, uint8_t flipBits);
void createSmallShardrockDebris(Vec2f p, Vec2f v);
void createSmallObsidianDebris(Vec2f p, Vec2f v);
// A flying spark or, at random, one that drops through rock until it is free.
void createSparkDebris(Vec2f p, Vec2f v);
void createTeleportEffectDebris(Vec2f p, int16_t vy);
void createSmallPrisonBotDebris(Vec2f p, Vec2f v);
// A large piece of a prison bot (32 x 32) flying off under its own gravity
// for 200 frames, its animation from a given frame; mirrored in every other
// ring record.
void createPrisonBotPieceDebris(Vec2f p, Vec2f v, int32_t gravity, uint16_t animation, int64_t startFrame);
void createRumblyJungleDebris(Vec2f p, Vec2f v, uint16_t palGraphic);
// A splash in acid colours at OBJ priority 0..3.
void createBigAcidSplash(Vec2f p, uint8_t priority);
void createBiggieVeinDebris(Vec2f p, Vec2f v);
void createCoreShardDebris(Vec2f p, Vec2f v);
void createAcidSplash(Vec2f p);
void createBambooDebris(Vec2f p, Vec2f v, uint32_t gravity);
void createMiniSplat(Vec2f p);
void createSmallRumblyJungleDebris(Vec2f p, Vec2f v, uint16_t palGraphic);
void createObsidianDebris(Vec2f p, Vec2f v);
void createMediumExplosion(Vec2f p);
void createSmallExplosion(Vec2f p);
void createDryGroundDebris(uint16_t graphic, Vec2f p, Vec2f v);
void createEnsisDebris(Vec2f p, Vec2f v, int8_t mirror, uint32_t gravity, uint32_t graphic);
void createSliceSplat(Vec2f p, uint8_t hflip, uint8_t vflip, uint16_t animation);
void createEnsisEggDebris(Vec2f p, Vec2f v, uint8_t hflip, uint32_t gravity, uint32_t graphic);
void createBigPuff(Vec2f p);
void createGeyserMistDebris(Vec2f p, Vec2f v);
void createSmallPuff(Vec2f p);
void createGoonzDebris(Vec2f p, Vec2f v);
void createSmallScanBotDebris(Vec2f p, Vec2f v, uint16_t animation, int64_t startFrame);
// The scan bot's wrecked body, tumbling away in the bot's own colours.
void createScanBotBodyDebris(Vec2f p, Vec2f v);
// A plate of the maintenance bot's casing, tumbling away.
void createMaintenanceBotBodyDebris(Vec2f p, Vec2f v);
void createMaintenanceBotEyeDebris(Vec2f p, Vec2f v);
void createSmallMaintenanceBotDebris(Vec2f p, Vec2f v);
// size 1..3; other sizes have no picture and make nothing.
void createTentacoreSplat(Vec2f p, int32_t size);
void createShardrockDebris(Vec2f p, Vec2f v);
void createSplash(Vec2f p);
void createShardBoxLidDebris(Vec2f p, Vec2f v, uint32_t gravity);
// Two halves, 16 pixels above and below P, the lower one mirrored.
void createSpeakerBlast(Vec2f p);
void createSpeakerBlastSegment(Vec2f p, uint8_t vflip);
void createBigCoreShardDebris(Vec2f p, Vec2f v);
void createTrueCoreDebris(Vec2f p, Vec2f v);
void createSmallTrueCoreDebris(Vec2f p, Vec2f v);
void createTentacoreDebris(Vec2f p, Vec2f v);
void createBouncingGlassDebris(Vec2f p, Vec2f v);
void createPartyHatDebris(Vec2f p, Vec2f v);
void createObservatoryGlassDebris(Vec2f p, Vec2f v);

}  // namespace systems::debris

void openDebrisSys();
