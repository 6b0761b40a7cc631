// The canSpawn of kinds whose entity may carry a spawn guard: the guard's
// answer when it has one, else yes.
#pragma once

#include "systems/leveldata.h"

namespace actors {

inline bool canSpawnByGuard(const systems::levels::SpawnInfo* info) {
    const auto guard = info ? info->procAs<systems::levels::SpawnGuard>() : nullptr;
    return guard ? guard(info) : true;
}

}  // namespace actors
