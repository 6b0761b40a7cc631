// What the three members' modules share: their records, the descriptor that
// tells the kinds apart, and the steps every state machine is made of.
#pragma once

#include <cstdint>

#include "actors/huntdowngang/gang.h"
#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/systems/rumbler.h"
#include "systems/hitinfo.h"

namespace actors::huntdowngang::detail {

using drune::anims::AnimState;
using systems::actors::HitInfo;

inline constexpr int32_t kRunSpeed = 768;
inline constexpr int32_t kRunAccel = 51;
inline constexpr int32_t kBrake = 102;
inline constexpr uint32_t kTouchable = 0x40214;  // shots, slash, drill, carried by the lift
inline constexpr uint32_t kCreateFlags = 0x41A14;
inline constexpr uint32_t kPushedByLift = systems::actors::afCarried;

// The fields every member starts with.
struct Member {
    int32_t velX = 0;  // 24.8 per frame
    int32_t velY = 0;
    prop::SpriteWords words{};
    AnimState anim{};
    drune::systems::rumbler::Rumble* rumble = nullptr;
    int16_t health = 0;
    int16_t damageTaken = 0;  // since the last teleport-in
    int16_t stateTimer = 0;
    int16_t hurtTimer = 0;
    uint8_t state = gsReady;
    uint8_t savedState = gsReady;  // where a hurt returns to
    uint8_t marker = 0;            // the last marker test
    bool onGround = false;
    bool entered = false;  // the state's first frame is still to be handled
    bool damageExceeded = false;
    bool held = false;  // tiles and palette
};

struct VuviRevur : Member {
    static constexpr const ActorImpl* kind = &VuviRevurImpl;
    prop::SpriteWords face{};
    uint16_t savedFrame = 0;
    bool reloadGraphics = true;
    int32_t runTargetX = 0;  // 24.8: 384 or 640 px
};

struct Rarevu : Member {
    static constexpr const ActorImpl* kind = &RarevuImpl;
    ActorRef boomerang;
};

struct Riveze : Member {
    static constexpr const ActorImpl* kind = &RivezeImpl;
    int16_t volleys = 0;
};

// What tells the kinds apart.
struct Shape {
    const ActorImpl* impl;
    uint16_t graphic;
    int32_t w, h;       // body, pixels
    int32_t left, up;   // the body's top-left from the spawn position
    uint16_t idle, turn, run, skid, land, dying;  // animations
    uint8_t markerRun, windUp, hurt, dyingState;  // states
    int32_t impactBase, impactSpread;  // impact sound rate: (random below spread + base) x 4
    int32_t throwAhead, throwAbove;    // the throw's spawn point from the centre x and the bottom
    uint16_t throwRate;
};
extern const Shape kVuviRevur, kRarevu, kRiveze;

Member& member(Actor* a);
const Shape& shapeOf(const Actor* a);
uint8_t& barIndexOf(const Actor* a);

inline bool facingRight(const Member& m) { return (m.words.attr1 & prop::kHFlip) != 0; }
inline uint16_t playing(const Member& m) { return prop::animId(m.anim); }
inline bool finished(const Member& m) { return prop::animFinished(m.anim); }
inline void play(Member& m, uint16_t id) { prop::startAnim(m.anim, id); }
int32_t toward(int32_t v, int32_t target, int32_t step);
int32_t centreX(const Actor* a);  // 24.8
bool facesPlayer(const Actor* a, const Member& m);
bool allAlive();
int difficulty();

// The state steps the kinds share.
// Flags and visibility of a state entered: shown and touchable.
void showTouchable(Actor* a);
// Out and untouchable.
void hideUntouchable(Actor* a);
// The hurt rumble and the dying one.
void hurtRumble(Member& m);
void dyingEntry(Actor* a, Member& m, uint16_t anim);
// A damage-exceeded member leaves once its hurt ends.
void leaveAfterHurt(Actor* a);
// Runs ahead at full speed, starting the run animation from `idleAnim` or a
// finished one while on the ground.
void runAhead(Member& m, const Shape& s, uint16_t idleAnim);
// Brakes, the skid once the run animation ends; true once stopped.
bool brake(Member& m, const Shape& s);
// The marker run: turns on its first frame and at markers pointing back,
// stops at marker 3 and then enters `next`.
void markerRun(Actor* a, Member& m, const Shape& s, uint8_t next);
// The dying fall: true while it lasts (no physics), else out.
void dyingFall(Actor* a, Member& m);
// The throw's spawn point (24.8) ahead of the member.
Vec2f throwPoint(const Actor* a, const Member& m, const Shape& s);
// The physics step and the marker test after it.
void physics(Actor* a, Member& m, bool drivesX);
void throwSound(const Shape& s);

// The kinds' own steps.
void enterVuviRevur(Actor* a, VuviRevur& v, uint8_t state);
void enterRarevu(Actor* a, Rarevu& r, uint8_t state);
void enterRiveze(Actor* a, Riveze& z, uint8_t state);
// State logic; false when the member teleported out (the physics step still runs).
bool stepVuviRevur(Actor* a, VuviRevur& v);
bool stepRarevu(Actor* a, Rarevu& r);
bool stepRiveze(Actor* a, Riveze& z);

}  // namespace actors::huntdowngang::detail
