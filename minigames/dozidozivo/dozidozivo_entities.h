// Everything in the shooter's world but the ship: posts standing on the
// floor, floating gems, target rings and tumbling debris, each an entity of
// one kind whose update, hitbox, drawing and destruction go through the
// kind's procedure tables. Posts, gems and rings share seven sprite
// templates and sixteen palette banks that fog them with distance; only
// debris owns tiles.
#pragma once

#include <cstdint>
#include <memory>

#include "drune/anims.h"
#include "korri/graphics/palusage.h"
#include "minigames/dozidozivo/math3d.h"
#include "minigames/dozidozivo/mode7.h"

namespace minigames::dozidozivo::dozidozivo_entities {

using math3d::Hitbox3d;
using mode7::M7Object;
using mode7::Vec3i;

enum LilacEntityKind : uint8_t { ekObstacle = 0, ekGem = 1, ekTarget = 2, ekDebris = 3, ekCount = 4 };

struct DebrisExtra {
    uint32_t attr0;  // shape and affine mode
    uint32_t attr1;  // size and horizontal flip
    uint32_t attr2;  // first tile (sprite_words::kNoTiles: none), palette bank, priority 2
    int32_t vx, vy, vz;
    drune::anims::AnimState anim;
    int32_t spin;  // the tumble's accumulator
    int tile;      // -1: no tiles were free
    int bank;      // -1: no palette bank was free
    korri::graphics::PalUsage* palette;
};

// Copies share the extra record.
struct LilacEntity {
    M7Object obj;
    uint8_t kind;
    std::shared_ptr<DebrisExtra> extra;  // debris only
};

struct Velocity {
    int32_t x, y, z;
};

using UpdateProc = void (*)(LilacEntity*);
using HitboxProc = void (*)(const LilacEntity*, Hitbox3d*);
using DrawProc = void (*)(LilacEntity*);
using DestroyProc = void (*)(LilacEntity*);

void updateObstacle(LilacEntity* e);
void updateGem(LilacEntity* e);
void updateTarget(LilacEntity* e);
void updateDebris(LilacEntity* e);
void hitboxObstacle(const LilacEntity* e, Hitbox3d* out);
void hitboxGem(const LilacEntity* e, Hitbox3d* out);
void hitboxTarget(const LilacEntity* e, Hitbox3d* out);
void hitboxDebris(const LilacEntity* e, Hitbox3d* out);
void drawObstacle(LilacEntity* e);
void drawGem(LilacEntity* e);
void drawTarget(LilacEntity* e);
void drawDebris(LilacEntity* e);
void destroyObstacle(LilacEntity* e);
void destroyGem(LilacEntity* e);
void destroyTarget(LilacEntity* e);
void destroyDebris(LilacEntity* e);

inline constexpr uint16_t entityGFX[ekCount] = {887, 890, 893, 0};
struct Anchor {
    int32_t x, y;
};
inline constexpr Anchor entityAnchors[ekCount] = {{16, 60}, {16, 16}, {32, 32}, {0, 0}};
inline constexpr UpdateProc updateProcs[ekCount] = {updateObstacle, updateGem, updateTarget, updateDebris};
inline constexpr HitboxProc hitboxProcs[ekCount] = {hitboxObstacle, hitboxGem, hitboxTarget, hitboxDebris};
inline constexpr DrawProc drawProcs[ekCount] = {drawObstacle, drawGem, drawTarget, drawDebris};
inline constexpr DestroyProc destroyProcs[ekCount] = {destroyObstacle, destroyGem, destroyTarget, destroyDebris};

// An obstacle whose scale reaches this is about to pass the camera and is not drawn.
inline constexpr int32_t kObstacleScaleLimit = 1025;
inline constexpr int kFogBanks = 16;
inline constexpr uint16_t kFogColour = 22815;
inline constexpr uint32_t kBaseColoursOffset = 8716;  // byte offset of the base colours in the palette data
inline constexpr int kBaseColours = 11;

// One shared affine sprite: its attribute words and tile word.
struct Template {
    uint32_t attr0, attr1, attr2;
    int tile;  // -1: no tiles were free
    bool operator==(const Template&) const = default;
};
enum TemplateIndex { tpObstacle, tpObstacleNear, tpObstacleFar, tpGem, tpGemNear, tpGemFar, tpTarget, tpCount };

struct ShooterEntityGraphics {
    Template templates[tpCount];
    drune::anims::AnimState gemAnim;
    drune::anims::AnimState targetAnim;
    int baseBank;              // banks: -1 when none was free
    int fogBanks[kFogBanks - 1];
    bool banksAllocated;
    bool operator==(const ShooterEntityGraphics&) const = default;
};

struct EntitiesState {
    ShooterEntityGraphics vars = {};
    bool made = false;
    bool operator==(const EntitiesState&) const = default;
};
extern EntitiesState state;
inline constexpr auto& vars = state.vars;

// A cleared entity of a kind at a position (24.8), with a new extra record for debris.
void createEntity(Vec3i position, uint8_t kind, LilacEntity* out);
void createObstacle(Vec3i position, LilacEntity* out);
void createGem(Vec3i position, LilacEntity* out);
void createTarget(Vec3i position, LilacEntity* out);
// A debris part of a graphic: its own tiles for one frame and one more user
// of the graphic's palette; the animation from its first entry.
void createDebris(Vec3i position, Velocity v, uint16_t graphic, Anchor anchor, uint16_t animation, LilacEntity* out);
void createCockpitDebris(Vec3i position, Velocity v, LilacEntity* out);
void createWingDebris(Vec3i position, Velocity v, bool side, LilacEntity* out);
void createEngineDebris(Vec3i position, Velocity v, bool side, LilacEntity* out);
// A shard of a collected gem: successive shards start on successive values
// of the engine's eight-step noise sequence.
void createGemDebris(Vec3i position, Velocity v, LilacEntity* out);

void update(LilacEntity* e);
void hitbox(const LilacEntity* e, Hitbox3d* out);
void draw(LilacEntity* e);
void destroy(LilacEntity* e);

// The palette bank list's entry for a scale: 0 the clear base, 15 the most fogged.
int fogIndex(int32_t scale);

void setupObstacleSystem();
void updateObstacleSystem();
void drawObstacleSystem();
void releaseObstacleSystemPalettes();
void destroyObstacleSystem();

void moduleInit();

}  // namespace minigames::dozidozivo::dozidozivo_entities
