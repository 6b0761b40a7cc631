// A plant's helper, in a file of its own: it makes a goon where it is told,
// as a list that made its characters itself might.
#include "actors/npcs/goon.h"
#include "systems/actors.h"
#include "tests/content/feet/probe/script_places.h"

namespace feetprobe {

systems::actors::Actor* plantedGoonAt(drune::types::Vec2i at) {
    return systems::actors::createImpl(&actors::npcs::goon::GoonImpl, {at.x * 256, at.y * 256}, 1);
}

}  // namespace feetprobe
