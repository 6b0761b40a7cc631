#include "drune/systems/visuals.h"

namespace drune::systems::visuals {
void (*vblank)() = nullptr;
}
