// Clunkee, the outpost's mechanic: a tall character who stands under
// gravity and rides conveyor belts, talks from a zone reaching further in
// front of him than behind, and says his own short talk (TalkToMechanic),
// handing over his friendship card the first time. In two-player play his
// talk is the two-player one.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"
#include "drune/lib/lcoro.h"

namespace actors::npcs {

extern const ActorImpl MechanicImpl;

struct MechanicFields : Npc {
    static constexpr const ActorImpl* kind = &MechanicImpl;
    int32_t vx = 0, vy = 0;  // 24.8 per frame
};

namespace mechanic {

MechanicFields& fieldsOf(Actor* mechanic);
// The talk zone: 30 pixels in front of him, 10 behind, his height.
Zone talkZone(const Actor* mechanic);

// The player is placed in front of the nearest mechanic, facing him; five
// lines; on the first talk the card's line and his friendship card.
void TalkToMechanic(drune::lib::lcoro::Coro&);

}  // namespace mechanic

}  // namespace actors::npcs
