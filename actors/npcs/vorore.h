// Vorore, the cellmate and bomb-builder: prison and escape scripts turn him
// left or right, make him hop (once, twice, or the second kind of hop), play
// his detonator and set him idle again, and let him ride a vehicle. His hops
// are drawn as a rise and fall of the sprite; scripts give him any real
// speed. He can be talked to in the prison and in the upper city. At most
// one Vorore lives at a time (curVorore).
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"
#include "actors/npcs/rider.h"

namespace actors::npcs {

extern const ActorImpl VororeImpl;

struct VororeFields : Npc {
    static constexpr const ActorImpl* kind = &VororeImpl;
    int32_t vx = 0, vy = 0;   // 24.8 per frame (scripts set them)
    bool talkable = true;     // claims the interactor slot
    bool repeatJump = false;  // the first hop is followed by the second
    bool riding = false;
    bool landPending = false; // a hop ended in the air: he lands on touching ground
    int32_t yOffset = 0;      // pixels added to the sprite's y while hopping
    int32_t gravity = 0;      // 24.8 per frame, each frame
    Ride ride{};
};

// The live Vorore, or nil.
Actor* curVorore();
VororeFields& vororeOf(Actor* vorore);

namespace vorore {

// Turning: the sheet faces left, the flip bit faces him right. faceLeft and
// faceRight show the turn from the other side; turn turns him about.
void faceLeft(Actor* vorore);
void faceRight(Actor* vorore);
void turn(Actor* vorore);
bool facingLeft(const Actor* vorore);
bool facingRight(const Actor* vorore);
void doJump1(Actor* vorore);
void doJumps(Actor* vorore);
void doJump2(Actor* vorore);
void doDetonate(Actor* vorore);
void doIdle(Actor* vorore);
// Rides `ridden` at `offset` (24.8) from its position.
void ride(Actor* vorore, Actor* ridden, drune::types::Vec2f offset);
}  // namespace vorore

}  // namespace actors::npcs
