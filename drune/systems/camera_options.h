// The one option the camera reads: whether flashes are allowed (the options
// record's flashing byte).
#pragma once

namespace drune::systems::camera {
bool flashingAllowed();
void setFlashingAllowed(bool allowed);
}  // namespace drune::systems::camera
