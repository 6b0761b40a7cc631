// The one option the camera reads: whether flashes are allowed.
#pragma once

namespace drune::systems::camera {
bool flashingAllowed();
void setFlashingAllowed(bool allowed);
}  // namespace drune::systems::camera
