// Characters scripts move about: the two cherub holograms at the gate glide
// to a point a script sets (and say when they are there; story flags can
// switch their talk off), and the inmates Klik and Spatchi ride another
// actor (the submarine that carries them off) at an offset from it.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"
#include "actors/npcs/rider.h"
#include "drune/types.h"

namespace actors::npcs {

extern const ActorImpl CherubSourImpl;
extern const ActorImpl CherubSweetImpl;
extern const ActorImpl KlikImpl;
extern const ActorImpl SpatchiImpl;

struct CherubFields : Npc {
    int32_t vx = 0, vy = 0;          // 24.8 per frame
    drune::types::Vec2f target{};    // the body's top-left it glides to, 24.8
};

struct InmateFields : Npc {
    bool riding = false;
    Ride ride{};
    int32_t vx = 0, vy = 0;          // ride speed and fall speed, 24.8
};

namespace cherub {

CherubFields& fieldsOf(Actor* cherub);
void setTarget(Actor* cherub, drune::types::Vec2f point);
// Within 2 pixels of the target horizontally (y is not compared).
bool atTarget(Actor* cherub);
void faceRight(Actor* cherub);
void setHflip(Actor* cherub, bool flip);
// The cherubs can be talked to: echelonFlags bit 8 clear, or bit 9 set.
bool canInteract();

}  // namespace cherub

namespace inmate {

InmateFields& fieldsOf(Actor* inmate);
void turn(Actor* inmate);
void faceLeft(Actor* inmate);
// Rides `ridden` at `offset` (24.8) from its body's top-left.
void ride(Actor* inmate, Actor* ridden, drune::types::Vec2f offset);

}  // namespace inmate

}  // namespace actors::npcs
