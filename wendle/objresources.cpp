#include "objresources.h"

#include "korri/graphics/palusage.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"

namespace utils {

void deallocAllObjTilesAndPalettes() {
    // The on-screen button hides and takes its graphics again around this
    // once that system has graphics of its own.
    korri::kit::pal_manager::freeAllObjPals();
    korri::graphics::clearPalUsages();
    korri::kit::obj_tile_manager::freeAll();
}

}  // namespace utils
