// The tentacle core, a floating boss over an arena: it rises out of view to
// call shade beams that drop obsidian blocks, drops back, sets the blocks
// rolling and charges along the floor. A charge into a block crumbles it and
// throws the boss back; a charge into the arena's wall stuns it, and only
// then can it be hurt.
//
// Also what both tentacle-core fights (this one and the chase) share: the
// arena rectangle, the shade beams that drop obsidian blocks into it (their
// picture and blend, a twin of the shade beam's own), a one-shot death
// callback, and a 64 x 64 animated effect that the fights, the second
// playable form (over itself while cloaked) and the boss blocks draw where
// they choose.
#pragma once

#include <cstdint>

#include "actors/prop.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace actors::tentacore {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TentacoreShadeBeamImpl;
extern const ActorImpl TentacoreImpl;

// The boss's states (1 is not used).
enum BossState : uint8_t {
    tsWaiting = 0,
    tsHovering = 2,
    tsRising = 3,
    tsAbove = 4,
    tsDropping = 5,
    tsTrembling = 6,
    tsTremblingOn = 7,
    tsToChargeStart = 8,
    tsWindingUp = 9,
    tsCharging = 10,
    tsStunned = 11,
    tsRecoiling = 12,
    tsDying = 13,
};

enum BeamState : uint8_t { tbOpening = 0, tbOpen = 1, tbClosing = 2 };
// Roll directions given to a dropped block.
enum RollDir : uint8_t { rdTowardsPlayer = 0, rdLeft = 1, rdRight = 2 };

struct FxAnim {
    int64_t timer = 0;
    int64_t picture = 0;
    bool operator==(const FxAnim&) const = default;
};

struct State {
    Vec2i arenaTopLeft{1408, 48}, arenaBottomRight{1680, 176};
    int64_t arenaLeft = 1408, arenaRight = 1680, arenaTop = 48, arenaBottom = 176;
    Vec2i arenaCenter{1544, 112};
    bool shadeBeamsOpened = false;
    prop::SpriteWords shadeBeamObj{};
    bool fxOpened = false;
    prop::SpriteWords fxObj{};
    FxAnim fxAnim{};
    void (*tentacoreOnDeathCallback)() = nullptr;
    uint8_t pattern = 0;
    Vec2i prevBodyCenter{};
    bool operator==(const State&) const = default;
};
extern State state;

void setTentacoreArenaBounds(Vec2i topLeft, Vec2i bottomRight);
void openShadeBeams();
void closeShadeBeams();
void setShadeBeamBlending();
void openTentacoreFx();
void closeTentacoreFx();
// One step of the effect's animation: each picture shows four frames.
void updateTentacoreFx();
// Copies the picture that has just started into the effect's tiles.
void drawTentacoreFx();
// The effect at a screen position (its top-left), when it is open and on screen.
void drawTentacoreFxAt(Vec2i screen);
// Takes the death callback (clearing it) and runs it, once.
void runDeathCallback();

// A beam's hand: its timer (frames left open) and the roll of its block.
void setBeamTimer(Actor* beam, int64_t timer);
void setRollDir(Actor* beam, uint8_t dir);
struct BeamView {
    uint8_t state;
    int64_t timer;
    int32_t width;
    uint8_t rollDir;
};
BeamView beamView(Actor* beam);

// ---- the boss

// Health at the start: 144 on the lowest difficulty, 228 otherwise.
int64_t tentacoreMaxHealth();
// From waiting to hovering over the arena; opens the beams' picture and the
// effect when they are closed.
void startFight(Actor* tentacore);
// A tentacle core is alive and fighting (states 1..12).
bool inTentacoreFight();
// Steering towards a 24.8 target: the pull scaled by accel, the velocity
// damped (both of 256), a slow swirl added, 5 px a frame at most.
void guideTowards(Actor* tentacore, Vec2i target, int32_t accel, int32_t damping);
// Moves the body itself so that its centre comes `step` (24.8) closer to the
// target on each axis, never past it.
void approachLinear(Actor* tentacore, Vec2i target, int32_t step);

// What tests read, and the state a test starts a case in.
struct TentacoreView {
    uint8_t state;
    int16_t health, timer, hurtTimer;
    Vec2i vel, target;
    uint16_t anim;  // the animation's id
    bool facingRight;
    bool dazed;     // holds daze stars
};
TentacoreView tentacoreView(Actor* tentacore);
void setBossState(Actor* tentacore, uint8_t state, int16_t timer);

void moduleInit();

}  // namespace actors::tentacore
