// The boss bears: Dravik and Kestrin, the duo that guards the acid pit in the
// jungle's core, and that turns up again in the core boss's fight. Both are
// one kind; the bear index chooses the look, and the attack pattern their
// coordinator gives them chooses what they do when idle.
//
// A bear is a state machine of 18 states. It runs to a point, jumps on a
// fixed arc (52 updates, whatever the distance), aims and shoots, throws
// grenades at the arena, in volleys or at the player, kicks the player off
// his feet, reels when a falling platform or a charge shot strikes it,
// burns and jumps out when that happens over acid, and stands dazed under
// circling stars. Scripts hide it, stretch it thin and tall for a
// teleport, and set its states directly. It has no spawn kind: scripts
// and the coordinators create it.
//
// Spawn parameter: bit 0 facing right, bits 2-3 the bear (0 Dravik, 1 Kestrin).
// Units: positions and speeds 24.8 unless named pixels; timers in frames.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace actors::ostrovanboss {

using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl BossBearImpl;

enum BearState : uint8_t {
    bsIdle = 0,         // the pattern decides
    bsRun = 1,          // to the target's x
    bsJump = 2,         // on the arc to the target
    bsLand = 3,
    bsAimMayKick = 4,
    bsAim = 5,
    bsShoot = 6,
    bsRecover = 7,
    bsTurn = 8,
    bsGrenadeAtArena = 9,
    bsGrenadeVolley = 10,
    bsAimedGrenade = 11,
    bsHurt = 12,
    bsBurn = 13,        // in acid
    bsJumpOut = 14,     // of the acid, back to the target
    bsDazed = 15,
    bsKick = 16,
    bsHidden = 17,
};

enum Pattern : uint8_t {
    ptPassive = 0,
    ptIdle = 1,       // falls and stands, nothing more
    ptShooter = 2,    // holds the duo arena's centre and shoots
    ptGrenadier = 3,  // hops between the duo arena's spots, throwing
    ptFinale = 4,     // guards its side: shots, kicks and volleys
    ptCoreArena = 5,  // roams the core boss's back, aimed grenades
};

inline constexpr int32_t kBodyWidth = 22;
inline constexpr int32_t kBodyHeight = 42;

// Entering a state, with its animation, timers and effects. States above 16
// change only the state (17 hides the bear). startAtEnd: state 0 shows the
// idle animation's last picture.
void setState(Actor* bear, uint8_t state, bool startAtEnd = false);
// Drawn thin and tall (the look of a teleport) until created again.
void stretch(Actor* bear);
bool facingLeft(Actor* bear);
bool facingRight(Actor* bear);
// A puff of dust (systems::dustfx) at the bear's feet, 16 pixels up.
void createBearDust(Actor* bear, int64_t kind);

// ---- patterns and arena movement

// Patterns 2 to 5 first clear arrived and put the bear in state 0 on the
// idle animation's last picture; 0 and 1 are only stored.
void setPattern(Actor* bear, uint8_t pattern);
// Arrived: the pattern's goal is reached (for the finale, the go signal).
void setArrived(Actor* bear, bool arrived);
bool arrived(Actor* bear);
// The player's body meets the line from the bear's centre to `range` pixels
// ahead of it (behind it), 20 pixels over its feet. Never in pattern 0 or
// while the kick cools down.
bool playerInKickRange(Actor* bear, int32_t range);
bool playerInBackKickRange(Actor* bear, int32_t range);
// The player's centre lies strictly between the bear's top and bottom.
bool playerInShootingRange(Actor* bear);

// The duo arena: nine bottom-centre spots (pixels) on the ledges and the
// floor, and what a grenadier does from each.
inline constexpr int kArenaPoints = 9;
extern const Vec2i arenaPoints[kArenaPoints];
// By the spot nearest the player: where a grenade is best thrown from.
extern const uint8_t optimalGrenadeLocation[kArenaPoints];
// By the thrower's spot: the throw and the way it must face (1 left).
extern const Vec2f initialGrenadeVelocities[kArenaPoints];
extern const uint8_t initialGrenadeFacingLeftRequirement[kArenaPoints];
// A volley's throws by count + 3 x facing right: short, middle, long.
extern const Vec2f hybridGrenadeVelocities[6];
inline constexpr Vec2i ptOstrovanC = {224, 912};

// The core boss's arena: six bottom-centre spots (pixels) on its back.
inline constexpr int kBiggieArenaPoints = 6;
extern const Vec2i biggieArenaPoints[kBiggieArenaPoints];
inline constexpr Vec2i ptBiggieArenaFL = {208, 448};
inline constexpr Vec2i ptBiggieArenaL = {320, 432};
inline constexpr Vec2i ptBiggieArenaCL = {360, 432};
inline constexpr Vec2i ptBiggieArenaCR = {440, 432};
inline constexpr Vec2i ptBiggieArenaR = {480, 432};

// The spot nearest a bottom-centre point (24.8) by the sum of the distances
// across and down; the nearest core-arena spot to x (24.8) by the distance
// across alone. Ties keep the lower index.
int closestArenaLocation(Vec2f bottomCentre);
int closestBiggieArenaLocation(int32_t x);
// The planners: where the bear goes next (a run, a jump, a turn) or that it
// has arrived.
void decideAndSetMovement(Actor* bear);
void decideAndSetMovement_biggie(Actor* bear);

// What the coordinators and tests read of a bear.
struct View {
    uint8_t state;
    uint8_t pattern;
    uint8_t bearIndex;
    bool onGround;
    bool arrived;
    bool facingRight;
    bool stretched;
    uint16_t anim;       // the animation's id
    int64_t animFrame;   // its entry
    int16_t timer;       // the state's
    uint8_t count;
    uint8_t kickCooldown;
    Vec2f vel;
    Vec2f target;        // bottom-centre
    bool dazed;          // holds daze stars
};
View view(Actor* bear);
// Coordinators' and scripts' writes.
void setKickCooldown(Actor* bear, uint8_t frames);
void setFacingRight(Actor* bear, bool right);
// Puts the body's top-left at a point (24.8), at rest in the air.
void placeInAir(Actor* bear, Vec2f topLeft);
// What the fights' scripts do to a bear's picture: an animation played from
// its first picture, and the picture shown now held for its whole time again.
void playAnimation(Actor* bear, uint16_t anim);
void restartPictureTimer(Actor* bear);

// The camera's custom focus halfway between the player's centre and the
// midpoint of the two bears' centres.
void focusCameraBetween(Actor* a, Actor* b);

}  // namespace actors::ostrovanboss
