/*
 * Keeps one small state object, answers the applied query straight from the flag stored in it, and
 * clears it at module initialisation.
 */
#include "systems/overlay/friendpopup_links.h"

#include "korri/modules.h"

namespace systems::overlay::friendpopup {

constinit LinksState linksState;

bool getFriendCardStatIrqApplied() { return linksState.statIrqApplied; }

void moduleInit() { linksState = {}; }
WENDLE_MODULE(371, systems_overlay_friendpopup_links_standin, moduleInit)
WENDLE_MODULE_STATE(systems_overlay_friendpopup_links_standin, linksState)

}  // namespace systems::overlay::friendpopup
