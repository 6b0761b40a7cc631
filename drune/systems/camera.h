// The camera. Only the freeze-frame timer exists yet, for the systems that
// read it; the camera system itself comes later.
#pragma once

#include <cstdint>

namespace drune::systems::camera {

// Freeze-frame (hit-stop) frames left; a freeze runs while it is above 0.
extern int64_t freezeTimer;

}  // namespace drune::systems::camera
