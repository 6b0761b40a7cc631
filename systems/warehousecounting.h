// Plestro's warehouse challenge: the warehouse level locks the player in
// until every creature inside is dead. The counter lists the level's
// creature records when the level opens, remembers across visits which of
// them are dead (warehouseAliveMask of the save), keeps the dead ones from
// coming back and starts the clearing script when the last one falls. The
// warehouse scripts read its counts; the room map marks the creatures still
// alive (iterateWarehouseSpawners).
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "systems/spawners.h"

namespace systems::warehousecounting {

inline constexpr int kMaxTracked = 32;            // bits of the saved mask
inline constexpr uint32_t kAllAlive = 0x7FFFF;    // the warehouse's 19 creatures
inline constexpr int kCreatureBits = 19;
inline constexpr int kEscapedQuests[2] = {31, 32};  // questDone: out of the warehouse
inline constexpr int kClearedQuest = 33;
inline constexpr int kLockedInFlag = 1;  // of zanduniaFlags
inline constexpr int kClearedFlag = 2;

struct WarehouseCountingSys : drune::systems::System {
    int64_t tracked;  // creature records listed when opened
    int64_t killed;   // of them, dead
    bool done;        // the challenge is over (or was before)
    uint16_t spawnerIds[kMaxTracked];  // spawner index of each, in spawner order
    int64_t idCount;
};

struct State {
    WarehouseCountingSys* warehouseCountingSys = nullptr;
    bool inCompletedScript = false;  // the clearing script was started since the program began
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& warehouseCountingSys = state.warehouseCountingSys;
inline constexpr auto& inCompletedScript = state.inCompletedScript;

// The entity kinds the warehouse counts: the ensis, yaomos and bawas and
// their alphas.
bool isWarehouseCreature(uint16_t kind);
int64_t getEnemiesKilled();
int64_t getEnemiesRemaining();
// From the save alone (no open system needed): the clear bits among the
// 19 creatures' bits of the mask.
int64_t getEnemiesKilledSafe();

void moduleInit();

}  // namespace systems::warehousecounting

void openWarehouseCountingSys();
// Calls `proc` with every listed record whose creature is not yet counted
// dead (disabledCount 0), in listing order, while the system is open.
void iterateWarehouseSpawners(void (*proc)(systems::spawners::Spawner*));
