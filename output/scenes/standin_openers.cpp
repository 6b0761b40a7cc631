// Stand-ins for the open procedures of systems not built yet: each opens
// nothing. A system that lands defines its own and deletes its line here.
#include "output/scenes/openers.h"

void openShipDustFxSys() {}
void openDazeFxSys() {}
void openObsidianSys() {}
void openShardrockSys(int32_t) {}
void openBossHealthbarSys() {}
void openDavoInnardSys() {}
void openCaptureSys() {}

void openCouncilBossFightSys() {}
void openTrainStationDoorSys() {}
void openWarehouseCountingSys() {}

void openHuntdownGangBossCoordinator() {}
void openVegetableSamuraiSystem() {}

void openVis_artificialcore_sys() {}
void openVis_artificialcore_laserdrill_sys() {}
void openVis_basement_and_cave_sys() {}
void openVis_councilchamber_sys() {}
void openVis_echelonupper_sys() {}
void openVis_elevator_sys() {}
void openVis_junkyard_laserdrill_sys() {}
void openVis_mall_sys() {}
void openVis_rumbly_cave_sys() {}
void openVis_station_sys() {}
void openVis_xenolith_sys() {}
void openVis_zootel_sys() {}
