// The open procedures a level scene's show calls, by their own names: the
// systems of the world, the player, the effects, props and bosses, the late
// systems that need the spawner's records, and the area visuals. Each is
// defined by its own system.
#pragma once

#include <cstdint>

// Effects and props of the fixed list, in the show's order.
void openOverlaySys();
void openBulletSys();
void openAltarSys();
void openShipDustFxSys();
void openGunFxSys();
void openSplatFxSys();
void openDazeFxSys();
void openElevatorSys();
void openMovingPlatformSys();
void openDustfxSys();
void openBreakableSys();
void openObsidianSys();
void openShardrockSys(int32_t extraGraphics);
void openExplosionSys();
void openSpintrapSys();
void openBossHealthbarSys();
void openTotummySys(int32_t levelId);
void openTotummyBellsSys();
void openDavoInnardSys();
void openCaptureSys();
void openDebrisSys();
void openShardSys(int32_t levelId);

// Late systems.
void openCouncilBossFightSys();
void openMallCountingSys();
void openTrainStationDoorSys();
void openLunarMineSys(int32_t levelId);
void openWarehouseCountingSys();

// Systems some levels open in their extra steps.
void openHuntdownGangBossCoordinator();
void openVegetableSamuraiSystem();

// Area visuals.
void openVis_arcade_sys();
void openVis_artificialcore_sys();
void openVis_artificialcore_laserdrill_sys();
void openVis_basement_and_cave_sys();
void openVis_bollynest_sys();
void openVis_cave_sys();
void openVis_councilchamber_sys();
void openVis_councilfight_sys();
void openVis_echelonupper_sys();
void openVis_elevator_sys();
void openVis_factory_sys();
void openVis_factory_old_sys();
void openVis_factory_oldlab_sys();
void openVis_ghetto_sys();
void openVis_grid_sys();
void openVis_junkyard_sys();
void openVis_junkyard_cave_sys();
void openVis_junkyard_laserdrill_sys();
void openVis_lunar_sys();
void openVis_lunarmines_sys();
void openVis_mall_sys();
void openVis_observatory_sys();
void openVis_orangeisland_sys();
void openVis_outpost_sys();
void openVis_resonarion_sys();
void openVis_rumbly_cave_sys();
void openVis_rumbly_jungle_sys();
void openVis_station_sys();
void openVis_totummy_inside_sys();
void openVis_totummy_outside_sys();
void openVis_true_core_sys();
void openVis_warehouse_sys();
void openVis_witchhut_sys();
void openVis_wurmguts_sys();
void openVis_wytchberg_sys();
void openVis_xenolith_sys();
void openVis_zandunia_sys();
void openVis_zootel_sys();
void openVis_zootel_aquarium_sys();
