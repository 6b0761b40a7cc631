#include "actors/zootel/zootel_world.h"

namespace actors::zootel_world {

systems::world::CellFlags moveX_zoo(drune::types::Body& body, int32_t dx) {
    return systems::world::moveX(body, dx, kZooMask);
}

}  // namespace actors::zootel_world
