// The submarine fights' bombs and the burning floor. A bomb falls, slides to
// a stop sideways and blows up on the ground (a plain one also on the
// player); a flame bomb sets the floor alight where it lands. The ground
// flames are a system holding a strip of 17 cells of 16 pixels along the
// arena floor: a burning cell spreads to both neighbours and hurts a player
// standing in it; before a bombing run the system can show four warning
// signs over the floor, growing and beeping, then shrinking away.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/systems.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::goonzbomb {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl GoonzBombImpl;

inline constexpr uint32_t kFlameBomb = 4;  // parameter bit: a flame bomb
// The parameter word of a bomb: flame bit and frames of falling through.
constexpr uint32_t bombParam(bool flame, uint32_t passThrough) {
    return (flame ? kFlameBomb : 0u) | (passThrough & 0x3FFFF) << 3;
}

struct GoonzBomb {
    static constexpr const ActorImpl* kind = &GoonzBombImpl;

    int32_t vx = 0, vy = 0;  // set by the dropper
    prop::SpriteWords words{};
    drune::anims::AnimState anim{};
    int64_t passThrough = 0;  // frames of falling without collision
    uint16_t graphic = 0;
    bool flame = false;
    bool held = false;
};

GoonzBomb& of(Actor* bomb);

// The blast: hurts a player close by, shakes, scatters, and a flame bomb
// lights the floor under it. The bomb is destroyed.
void explode(Actor* bomb);

// ---- the ground flames

inline constexpr int kCells = 17;
inline constexpr uint16_t kLit = 192;  // a cell's flame timer when it catches
inline constexpr int kMarkers = 4;

// Zeroed with the system record.
struct GroundFlameWarnings {
    bool active;
    uint32_t attr0, attr1, attr2;
    drune::anims::AnimState anim;
    int64_t timer;  // frames before the signs shrink away
    int32_t scale;  // 256 full size
    Vec2i positions[kMarkers];  // centres, world pixels
    int64_t count;
};

struct GroundFlameSys : drune::systems::System {
    GroundFlameWarnings warnings;
    int64_t igniteTiles;  // 48 tiles: the six frames of catching (phase 0) or dying (phase 1)
    uint32_t flameAttr0, flameAttr1, flameAttr2;  // 16 x 32; the tile the first of the 48 burning ones
    Vec2f origin;  // the strip's left end, 24.8
    uint16_t flames[2][kCells];
    uint8_t currentRow;
    bool uploadPending;
    uint8_t phase, previousPhase;
    bool allocated;
    bool reallocateOnResume;
};

struct State {
    GroundFlameSys* groundFlameSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// Lights the cell under world x (24.8) when it is one of the strip's and
// not burning yet; nothing while the system is closed.
void createGroundFlames(int32_t x);
void ignite(uint16_t& cell);
uint16_t* getCurFlames();
uint16_t* getNextFlames();
void allocateFlames();
void deallocateFlames();

// The warning signs' own steps.
void init(GroundFlameWarnings& w);
void update(GroundFlameWarnings& w);
void draw(GroundFlameWarnings& w);
void suspend(GroundFlameWarnings& w);
void resume(GroundFlameWarnings& w);
void destroy(GroundFlameWarnings& w);

void moduleInit();

}  // namespace actors::goonzbomb

// A bomb whose bottom centre is at `position`, falling at `velocity`;
// nothing when the pool is full.
systems::actors::Actor* goonzbomb_drop(drune::types::Vec2f position, drune::types::Vec2f velocity, uint32_t param);
// Opens the ground flames with the strip's left end on the floor at `origin` (24.8).
void openGroundFlameSys(drune::types::Vec2f origin);
// Four signs over the strip; a call while signs still show puts them back
// in the same four places.
void goonzbomb_showGroundFlameWarnings();
void goonzbomb_setGroundFlameWarningsTimer(int64_t frames);
