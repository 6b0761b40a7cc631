// What the outpost's scripts ask of the characters and props they move: the
// Professor (the astronomer) with his modes, facing, walks, sprite modes and
// astral projection, Clunkee found by his kind, the jet trick's tutorial
// ring (the level's TutorialCircle) and the tentacle core, the basement's
// boss.
#pragma once

#include <cstdint>

#include "drune/types.h"
#include "systems/actors.h"

namespace scripts::outpostscripts::links {

using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;

// The Professor's kind, and Clunkee's, the mechanic's (the entity kind's
// actor: the stand-in until his kind is built).
const ActorImpl* astronomerKind();
const ActorImpl* mechanicKind();
// A new Professor with his feet's centre at the point (pixels), facing
// right; nil when the pool is full.
Actor* createAstronomer(Vec2i feet);
// A new projection of the Professor centred at the point (pixels), unseen
// until astralAppear, then translucent; nil as above.
Actor* createProjection(Vec2i centre);

enum SpriteMode : uint8_t { smNormal = 0, smSemiTransparent = 1, smHidden = 2 };

void setMode(Actor* astronomer, uint8_t mode);
// Mode 8: walks to the point (pixels) and waits there.
void setModeTarget(Actor* astronomer, Vec2i target);
// He turns (with his turn animation) until he faces that way.
void setWantedFacing(Actor* astronomer, bool left);
// His own horizontal speed, 24.8 per frame.
void addSpeed(Actor* astronomer, int32_t dvx);
void setSpeed(Actor* astronomer, int32_t vx);
void setSpriteMode(Actor* astronomer, SpriteMode mode);
void setPriority(Actor* astronomer, int priority);
void astralAppear(Actor* astronomer);
void astralDisappear(Actor* astronomer);

// The jet trick's ring, shown by the level's tutorial circle while the hint
// lasts, and the palette bank its sprite takes as the fader counts banks
// (16 + the sprite bank; -1 while no circle holds its colours).
void showTutorialRing();
void hideTutorialRing();
int tutorialRingBank();

// The tentacle core: its kind, a new one at the point (pixels; nil when the pool is full),
// its arena's corners (pixels), the procedure it calls when it dies, the
// start of its fight, and its health at the start: 144 on the lowest
// difficulty, 228 otherwise.
const ActorImpl* tentacoreKind();
Actor* createTentacore(Vec2i point);
void setTentacoreArenaBounds(Vec2i topLeft, Vec2i bottomRight);
void setTentacoreDeathCallback(void (*callback)());
void startTentacoreFight(Actor* tentacore);
int64_t tentacoreMaxHealth();

}  // namespace scripts::outpostscripts::links
