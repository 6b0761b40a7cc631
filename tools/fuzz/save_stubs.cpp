// What the save module calls outside itself that plays no part in reading or
// writing the image: the pickup achievements go to the storefront, and the
// toast of a save that failed to the screen.
#include <cstdint>

#include "wendle/scene_glue.h"
#include "wendle/toasts.h"

void checkPickupAchievements(uint8_t) {}
void toasts::showSaveFailedToast() {}
