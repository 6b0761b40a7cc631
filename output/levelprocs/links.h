// What the level procedures ask of the story scripts, bosses, props and
// characters: their state tests and globals, answered from their modules; a
// character's place byte is its entity's variant (bits 2-9 of spawnParam).
#pragma once

#include <cstdint>

#include "systems/actor.h"

namespace levelprocs::links {

bool inTentacoreChaserFight();
bool gatheringForTheBomb();
bool checkSpecialBlockHasMoved();
uint16_t daBombState();
uint8_t biggiePhase();
// The companion bomb-carrier (Vorore) lives.
bool hasCompanion();
bool albyOnCurrentPlanet();
// The place byte of a live character actor (the astronomer: his mode).
int64_t placeOf(const systems::actors::Actor* actor);

}  // namespace levelprocs::links
