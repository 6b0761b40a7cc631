// The seventeen area visuals that only load their pictures and, once a
// frame, scroll each layer at its own fraction of the camera's movement.
// They differ only in data, so they are one table; each is still its own
// engine system with its own name and open procedure.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_factory_oldlab_sys();
void openVis_factory_old_sys();
void openVis_factory_sys();
void openVis_ghetto_sys();
void openVis_rumbly_jungle_sys();
void openVis_cave_sys();
void openVis_junkyard_cave_sys();
void openVis_totummy_inside_sys();
void openVis_lunarmines_sys();
void openVis_arcade_sys();
void openVis_true_core_sys();
void openVis_warehouse_sys();
void openVis_grid_sys();
void openVis_orangeisland_sys();
void openVis_witchhut_sys();
void openVis_observatory_sys();
void openVis_councilfight_sys();

namespace systems::visuals::parallax {

enum Visual : uint8_t {
    factoryOldlab,
    factoryOld,
    factory,
    ghetto,
    rumblyJungle,
    cave,
    junkyardCave,
    totummyInside,
    lunarmines,
    arcade,
    trueCore,
    warehouse,
    grid,
    orangeisland,
    witchhut,
    observatory,
    councilfight,
    kVisualCount,
};

struct State {
    System* open[kVisualCount] = {};  // each visual's record while it is open
    bool operator==(const State&) const = default;
};
extern State state;

extern const SystemProcs vis_factory_oldlab_sys_Procs;
extern const SystemProcs vis_factory_old_sys_Procs;
extern const SystemProcs vis_factory_sys_Procs;
extern const SystemProcs vis_ghetto_sys_Procs;
extern const SystemProcs vis_rumbly_jungle_sys_Procs;
extern const SystemProcs vis_cave_sys_Procs;
extern const SystemProcs vis_junkyard_cave_sys_Procs;
extern const SystemProcs vis_totummy_inside_sys_Procs;
extern const SystemProcs vis_lunarmines_sys_Procs;
extern const SystemProcs vis_arcade_sys_Procs;
extern const SystemProcs vis_true_core_sys_Procs;
extern const SystemProcs vis_warehouse_sys_Procs;
extern const SystemProcs vis_grid_sys_Procs;
extern const SystemProcs vis_orangeisland_sys_Procs;
extern const SystemProcs vis_witchhut_sys_Procs;
extern const SystemProcs vis_observatory_sys_Procs;
extern const SystemProcs vis_councilfight_sys_Procs;

void moduleInit();

}  // namespace systems::visuals::parallax
