// What the level-view scripts ask of actor kinds and story scripts: the
// laser drill's puppet, the sentry guns, Davo, and the story's
// continuation after the drill breaks in (the core's scripts). The kinds the
// scripts look for are in `kinds` (a test may take one away to see a script
// go on to its ending without that actor); each procedure below is only ever
// called with an actor of its kind.
#pragma once

#include <cstdint>

#include "actors/davo/davo.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "actors/robots/sentrygun.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace scenes::levelview::links {

using systems::actors::Actor;
using systems::actors::ActorImpl;

// The kinds the scripts look for (none: the script finds no such actor).
struct Kinds {
    const ActorImpl* drillPuppet = &actors::laserdrillboss::LaserDrillPuppetImpl;
    const ActorImpl* sentryGun = &actors::sentrygun::SentryGunImpl;
    const ActorImpl* davo = &actors::davo::DavoImpl;
    bool operator==(const Kinds&) const = default;
};
extern Kinds kinds;

// ---- the laser drill
// Moves the puppet's target point (24.8): it walks there.
void shiftDrillPuppet(Actor* puppet, int32_t dx, int32_t dy);
// The puppet's mouth charges and fires (200, 60, no hold) without a warning sign.
void drillChargeAndFire(Actor* puppet);

// ---- sentry guns
// Daze stars, stunned for 180 frames.
void wakeSentryGun(Actor* gun);
void setSentryGunState(Actor* gun, uint8_t state);
// The aim it turns to in its scripted state.
void setSentryGunTurnSpeed(Actor* gun, int32_t target);

// ---- Ensis and Davo
// A new Ensis at the point (24.8), or none.
Actor* createEnsis(drune::types::Vec2f position);
void ensisFaceLeftAndJump(Actor* ensis);
void setEnsisVelocityY(Actor* ensis, int32_t vy);
// Scripted flag set, mode 2, its y (24.8).
void holdDavo(Actor* davo, int32_t y);
void setDavoMode(Actor* davo, uint8_t mode);
// State 1 with the mouth raised by the amount (24.8).
void davoBite(Actor* davo, int32_t mouthRaise);

// ---- the story after the drill's arrival, on the script coroutine
void showTheDrillCont();

}  // namespace scenes::levelview::links
