#include "drune/systems/camera_options.h"

// Read from the options record once it is in the tree; until then a flag of
// our own that starts on, as the default options do.
#if __has_include("options_record.h")
#include "savedata.h"

namespace drune::systems::camera {
bool flashingAllowed() { return savedata::opts.flashing != 0; }
void setFlashingAllowed(bool allowed) { savedata::opts.flashing = allowed ? 1 : 0; }
}  // namespace drune::systems::camera
#else
namespace drune::systems::camera {
namespace {
bool gFlashing = true;
}
bool flashingAllowed() { return gFlashing; }
void setFlashingAllowed(bool allowed) { gFlashing = allowed; }
}  // namespace drune::systems::camera
#endif
