#include "drune/systems/camera.h"

namespace drune::systems::camera {
int64_t freezeTimer = 0;
}
