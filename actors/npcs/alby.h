// Alby the traveller and his parked ship. He visits one planet after another
// in a fixed order (the save's visit count picks the planet); he and his
// ship spawn only on the planet of his current visit. Alby is a template
// character with a turn, a shocked hop of his sprite and an idle look that
// changes after his last visit; the ship is a still picture without talk.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl AlbyImpl;
extern const ActorImpl AlbyShipImpl;

// What the module keeps beyond its actors: that a visit count past the
// table was reported.
struct AlbyState {
    bool visitsPastTableLogged = false;
    bool operator==(const AlbyState&) const = default;
};
extern AlbyState albyState;

struct AlbyFields : Npc {
    static constexpr const ActorImpl* kind = &AlbyImpl;
    int32_t hopOffset = 0;  // 24.8, added to the sprite's y only
    int32_t vy = 0;         // the hop's speed, 24.8 per frame
};

namespace alby {

inline constexpr int kVisitStops = 9;
// The planet Alby stays on while `visits` visits are done; a count past the
// table reads as its last entry (logged).
int progressPlanet(int visits);
// He is on the planet the world is on now.
bool onCurrentPlanet();

AlbyFields& fieldsOf(Actor* alby);
void setToIdle(Actor* alby);
bool facingLeft(const Actor* alby);
bool facingRight(const Actor* alby);
void setHflip(Actor* alby, bool flip);
// The turn picture with its sound, then the flip.
void turn(Actor* alby);
void faceRight(Actor* alby);
void faceLeft(Actor* alby);
// A sound, the shocked picture and a hop of the sprite.
void setToShocked(Actor* alby);

}  // namespace alby

}  // namespace actors::npcs
