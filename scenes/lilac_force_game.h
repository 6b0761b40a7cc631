// The arcade shooter's run: the ship swoops in over the floor, launches and
// flies on through the sections the spawner lays out ahead (targets,
// scattered posts, funnels, slaloms and walls, with gems between), faster
// with every target flown through, until the first crash; then the wreck
// is circled, the screen closes, the scorecard shows the run and the shards
// won fly into the counter, and the attract screen comes back.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "drune/scenes.h"
#include "drune/systems/rumbler.h"
#include "minigames/dozidozivo/borders.h"
#include "minigames/dozidozivo/dozidozivo_entities.h"
#include "minigames/dozidozivo/dozidozivo_scorebar.h"
#include "minigames/dozidozivo/math3d.h"
#include "minigames/dozidozivo/ship.h"

namespace scenes::lilac_force_game {

using minigames::dozidozivo::dozidozivo_entities::LilacEntity;
using minigames::dozidozivo::math3d::Hitbox3d;

enum GameState : uint8_t {
    gsIntro = 0,    // the swoop down to the floor
    gsLaunch = 1,   // the ship rolls out ahead of the camera
    gsPlay = 2,
    gsCrashed = 3,  // the camera circles the wreck
    gsClosing = 4,  // the borders close
    gsBlank = 5,
    gsResults = 6,  // the scorecard
    gsPayout = 7,
    gsDone = 8,
};

// Section kinds of the spawner.
enum SpawnerState : uint8_t {
    spIdle = 0,
    spGap = 1,
    spScatter = 2,
    spFunnel = 3,
    spSlalom = 4,
    spWalls = 6,
    spTarget = 7,
};

struct DozidOzivoGameVars {
    int64_t score = 0;
    int64_t level = 1;
    int32_t lastShipZ = 0;
    minigames::dozidozivo::dozidozivo_scorebar::LilacScoreBar scoreBar = {};
    uint8_t gameState = gsIntro;
    minigames::dozidozivo::ship::LilacShip ship = {};
    std::list<LilacEntity> entities;  // far to near (ascending depth)
    int32_t pillarZ = 0;
    int32_t spawnZ = 0;
    int32_t sectionEndZ = 0;
    int64_t patternsLeft = 0;
    uint8_t spawnerState = spIdle;
    int32_t patternParam = 0;
    int64_t gemCountdown = 0;
    int64_t frameCounter = 0;
    int64_t freezeFrames = 0;
    minigames::dozidozivo::borders::LilacBorders borders = {};
    int32_t floorPulse = 0;
    int32_t floorPulseDecay = 0;
    drune::systems::rumbler::Rumble* rumble = nullptr;
};

struct GameModuleState {
    std::unique_ptr<DozidOzivoGameVars> vars;
    // The hidden mode (the title's key sequences): no level cap, the other
    // ship, no break-up at a crash. Kept across scenes.
    bool maxModeActive = false;
    bool operator==(const GameModuleState&) const = default;
};
extern GameModuleState state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& maxModeActive = state.maxModeActive;

inline constexpr uint16_t clrSky = 22815;
inline constexpr uint16_t clrBorder = 15530;
inline constexpr uint8_t patternSelectionPool[3] = {spScatter, spFunnel, spWalls};

inline constexpr int64_t kMaxScore = 9999999;
inline constexpr int64_t kMaxLevel = 5;
inline constexpr int32_t kReach = 256000;  // rows are placed this far ahead of the camera
inline constexpr int32_t kOverlapToCrash = 13;  // px: a deeper graze crashes

// (entity, its hitbox) -> true to keep the entity.
using CollisionProc = bool (*)(LilacEntity*, const Hitbox3d&);
bool handleCollisionObstacle(LilacEntity* e, const Hitbox3d& box);
bool handleCollisionGem(LilacEntity* e, const Hitbox3d& box);
bool handleCollisionTarget(LilacEntity* e, const Hitbox3d& box);
bool handleCollisionDebris(LilacEntity* e, const Hitbox3d& box);
inline constexpr CollisionProc handleCollisionProcs[4] = {handleCollisionObstacle, handleCollisionGem,
                                                         handleCollisionTarget, handleCollisionDebris};

extern const drune::scenes::SceneObj DozidOzivoGame;

void setGameState(uint8_t gameState);
void setSpawnerState(uint8_t spawnerState);
void updateSpawner();
// Keeps the first n debris pieces of the list and destroys the others.
void limitDebris(int64_t n);
void despawnEverything();
// One bubble pass: a nearer entity before a farther one changes places with it.
void sortPass(std::list<LilacEntity>& list);
void updateFloorPulse();
bool musicEventCallback(int32_t event);

}  // namespace scenes::lilac_force_game
