#include "systems/overlay/pausepopup.h"

#include "drune/systems.h"
#include "korri/modules.h"
#include "systems/frogapplecounter.h"

namespace systems::overlay::pausepopup {

constinit PausePopupState state;

void moduleInit() { state = {}; }
WENDLE_MODULE(370, systems_overlay_pausepopup, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_pausepopup, state)

void show() { pausePopupShown = true; }

void resume() {
    if (!pausePopupShown || drune::systems::pauseVal <= 0) return;
    drune::systems::unpause();
    systems::frogapplecounter::hideFrogAppleCounter();
    close();
}

void close() { pausePopupShown = false; }

}  // namespace systems::overlay::pausepopup
