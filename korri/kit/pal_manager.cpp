/*
 * Holds the palette shadow and sets all 768 colours to zero at module start.
 */
#include "korri/kit/pal_manager.h"

#include "korri/modules.h"

namespace korri::kit::pal_manager {

constinit PalManagerState state;

void moduleInit() { state = {}; }
WENDLE_MODULE(160, korri_kit_pal_manager, moduleInit)
WENDLE_MODULE_STATE(korri_kit_pal_manager, state)

}  // namespace korri::kit::pal_manager
