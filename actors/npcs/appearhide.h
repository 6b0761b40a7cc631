// Characters that pop up and go away under script control: Chopo, the
// bridge warner who rises out of the ground and sinks back, and Precise the
// digger, who appears, stands, hides and stays hidden. Only while standing
// can they be talked to; each gives up the talk as soon as it leaves that
// state.
#pragma once

#include <cstdint>

#include "actors/npcs/npc.h"

namespace actors::npcs {

extern const ActorImpl ChopoImpl;
extern const ActorImpl PreciseImpl;

enum ChopoState : uint8_t { chHidden = 0, chRising = 1, chStanding = 2, chSinking = 3 };
enum PreciseState : uint8_t { prStanding = 0, prHidden = 1, prAppearing = 2, prHiding = 3 };

struct PopperFields : Npc {
    uint8_t state = 0;
};

namespace chopo {
PopperFields& fieldsOf(Actor* chopo);
void setState(Actor* chopo, uint8_t state);
}  // namespace chopo

namespace precise {
PopperFields& fieldsOf(Actor* precise);
void setState(Actor* precise, uint8_t state);
}  // namespace precise

}  // namespace actors::npcs
