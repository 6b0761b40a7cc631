// The temple hand: a great stone hand, palm up, that the player rides. It
// rests on a point of a level polyline; when the totem puzzle's auxiliary
// counter it follows changes, it travels to the point the counter names in
// 16 frames (whatever the distance), carrying its riders, and turns to face
// the way it goes.
//
// Spawn parameter: bit 0 it starts facing right; bits 2-10 the polyline;
// bits 11-18 the totem puzzle's counter.
#pragma once

#include <cstdint>

#include "systems/actors.h"
#include "systems/leveldata.h"

namespace actors::totummyhand {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl TotummyHandImpl;

// A hand whose polyline the level does not have is not made (logged).
bool canSpawn(const systems::levels::SpawnInfo* info);

// What tests read of a hand.
struct Hand {
    bool moving;
    int64_t frame, targetFrame, frameStep;
    int16_t moveStep;
    int64_t fromPoint, toPoint;
    uint8_t aux;
};
Hand handOf(Actor* hand);

}  // namespace actors::totummyhand
