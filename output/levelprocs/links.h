// What the level procedures ask of the story scripts, bosses, props and
// characters that are not built yet: their state tests and globals, kept
// here with the values of a game that has not reached them.
//
// Stand-ins until those land: the tests answer from the fields below, which
// nothing but tests sets; a character's place byte is its entity's variant
// (bits 2-9 of spawnParam).
#pragma once

#include <cstdint>

#include "systems/actor.h"

namespace levelprocs::links {

struct State {
    bool tentacoreChaserFight = false;   // scripts.rudodirscripts.inTentacoreChaserFight
    bool operator==(const State&) const = default;
};
extern State state;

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

void moduleInit();

}  // namespace levelprocs::links
