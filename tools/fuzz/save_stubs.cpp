// What the save module calls outside itself that plays no part in reading or
// writing the image: the pickup achievements go to the storefront.
#include <cstdint>

#include "wendle/scene_glue.h"

void checkPickupAchievements(uint8_t) {}
