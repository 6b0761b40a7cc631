/*
 * Keeps the flashing option directly in the save options, where any nonzero byte allows flashes.
 */
#include "drune/systems/camera_options.h"

#include "savedata.h"

namespace drune::systems::camera {
bool flashingAllowed() { return savedata::opts.flashing != 0; }
void setFlashingAllowed(bool allowed) { savedata::opts.flashing = allowed ? 1 : 0; }
}  // namespace drune::systems::camera
