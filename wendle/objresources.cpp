#include "objresources.h"

#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/overlay/overlaycommon.h"
#include "systems/uibuttons.h"

namespace utils {

void deallocAllObjTilesAndPalettes() {
    // The overlay button gives its tiles and bank back while they are still
    // its own; the prompt icons take theirs again once everything is free, so
    // neither keeps pointing at tiles or a bank that someone else gets next.
    systems::overlay::overlaycommon::hideButton();
    korri::kit::pal_manager::freeAllObjPals();
    korri::graphics::clearPalUsages();
    korri::kit::obj_tile_manager::freeAll();
    if (systems::uibuttons::isOpen()) reacquireUiButtonResources();
}

}  // namespace utils
