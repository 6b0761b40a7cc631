#include "drune/systems/visuals.h"

namespace drune::systems::visuals {

State state;

void moduleInit() { state = {}; }

}  // namespace drune::systems::visuals
