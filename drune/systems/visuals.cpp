/*
 * Holds the one visuals state and returns every field to its default at initialisation.
 */
#include "drune/systems/visuals.h"

#include "korri/modules.h"

namespace drune::systems::visuals {

State state;

void moduleInit() { state = {}; }
WENDLE_MODULE(310, drune_systems_visuals, moduleInit)
WENDLE_MODULE_STATE(drune_systems_visuals, state)

}  // namespace drune::systems::visuals
