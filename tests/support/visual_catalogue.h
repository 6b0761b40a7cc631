// Every area visual built so far by its system name and open procedure, for
// the tests and probe modules that open them one after another.
#pragma once

#include <string_view>

#include "systems/visuals/parallax.h"
#include "systems/visuals/vis_artificialcore.h"
#include "systems/visuals/vis_bollynest.h"
#include "systems/visuals/vis_councilchamber.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/visuals/vis_elevator.h"
#include "systems/visuals/vis_junkyard.h"
#include "systems/visuals/vis_junkyard_laserdrill.h"
#include "systems/visuals/vis_lunar.h"
#include "systems/visuals/vis_mall.h"
#include "systems/visuals/vis_outpost.h"
#include "systems/visuals/vis_resonarion.h"
#include "systems/visuals/vis_switching.h"
#include "systems/visuals/vis_totummy_outside.h"
#include "systems/visuals/vis_trainstation.h"
#include "systems/visuals/vis_wurmguts.h"
#include "systems/visuals/vis_wytchberg.h"
#include "systems/visuals/vis_xenolith.h"
#include "systems/visuals/vis_zandunia.h"
#include "systems/visuals/vis_zootel_aquarium.h"

namespace test {

// One row of the catalogue: the name a caller looks up and the procedure that opens that visual.
// The name is a view and owns no characters, so it must point at text that outlives the row; the
// rows below use string literals, which last as long as the program.
struct VisualEntry {
    std::string_view name;
    void (*open)();
};

// Built at compile time and, being inline, one table shared by every source file that includes
// this header. Names have to stay unique, since the lookup stops at the first match and a second
// row of the same name would be reached only by walking the table. The compiler does not check
// that a name and its procedure belong together, so a new visual needs its header included above
// and both halves of its row written to match.
inline constexpr VisualEntry kVisuals[] = {
    {"vis_outpost_sys", openVis_outpost_sys},
    {"vis_factory_oldlab_sys", openVis_factory_oldlab_sys},
    {"vis_ghetto_sys", openVis_ghetto_sys},
    {"vis_grid_sys", openVis_grid_sys},
    {"vis_wytchberg_sys", openVis_wytchberg_sys},
    {"vis_bollynest_sys", openVis_bollynest_sys},
    {"vis_factory_old_sys", openVis_factory_old_sys},
    {"vis_junkyard_cave_sys", openVis_junkyard_cave_sys},
    {"vis_junkyard_sys", openVis_junkyard_sys},
    {"vis_junkyard_laserdrill_sys", openVis_junkyard_laserdrill_sys},
    {"vis_councilfight_sys", openVis_councilfight_sys},
    {"vis_factory_sys", openVis_factory_sys},
    {"vis_arcade_sys", openVis_arcade_sys},
    {"vis_true_core_sys", openVis_true_core_sys},
    {"vis_lunarmines_sys", openVis_lunarmines_sys},
    {"vis_lunar_sys", openVis_lunar_sys},
    {"vis_cave_sys", openVis_cave_sys},
    {"vis_rumbly_jungle_sys", openVis_rumbly_jungle_sys},
    {"vis_totummy_inside_sys", openVis_totummy_inside_sys},
    {"vis_totummy_outside_sys", openVis_totummy_outside_sys},
    {"vis_zandunia_sys", openVis_zandunia_sys},
    {"vis_orangeisland_sys", openVis_orangeisland_sys},
    {"vis_observatory_sys", openVis_observatory_sys},
    {"vis_resonarion_sys", openVis_resonarion_sys},
    {"vis_witchhut_sys", openVis_witchhut_sys},
    {"vis_wurmguts_sys", openVis_wurmguts_sys},
    {"vis_warehouse_sys", openVis_warehouse_sys},
    {"vis_zootel_aquarium_sys", openVis_zootel_aquarium_sys},
    {"vis_artificialcore_sys", openVis_artificialcore_sys},
    {"vis_artificialcore_laserdrill_sys", openVis_artificialcore_laserdrill_sys},
    {"vis_councilchamber_sys", openVis_councilchamber_sys},
    {"vis_elevator_sys", openVis_elevator_sys},
    {"vis_echelonupper_sys", openVis_echelonupper_sys},
    {"vis_mall_sys", openVis_mall_sys},
    {"vis_basement_and_cave_sys", openVis_basement_and_cave_sys},
    {"vis_zootel_sys", openVis_zootel_sys},
    {"vis_rumbly_cave_sys", openVis_rumbly_cave_sys},
    {"vis_station_sys", openVis_station_sys},
    {"vis_xenolith_sys", openVis_xenolith_sys},
};

// Finds a row by its exact name, null when there is none: "vis_mall_sys" is found, "vis_mall" is
// not. The result points into the constant table, so it stays valid and is not to be freed.
inline const VisualEntry* findVisual(std::string_view name) {
    // Walks by reference because the address of the row is returned; a copy would be gone after
    // the loop.
    for (const VisualEntry& v : kVisuals)
        if (v.name == name) return &v;
    return nullptr;
}

}  // namespace test
