/*
 * Counts the deaths of a level's warehouse creatures and starts a script once all of them are
 * gone. Set-up lists their spawner records and restores earlier deaths from a saved bit mask;
 * update then watches the records for new ones. A creature's place in the list is also its bit in
 * the mask, so the order of the records must stay the same between visits.
 */
#include "systems/warehousecounting.h"

#include <bit>

#include "korri/modules.h"
#include "korri/platform.h"
#include "scriptstarters.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "wendle/savedata.h"

namespace systems::warehousecounting {

constinit State state = {};

namespace {

using savedata::sav;

// Eight quests share a byte: quest 19 is bit 3 of byte 2.
bool questDone(int q) { return (sav.questDone[q >> 3] >> (q & 7) & 1) != 0; }
bool zanduniaFlag(int bit) { return (sav.zanduniaFlags >> bit & 1) != 0; }

spawners::Spawner& recordOf(const WarehouseCountingSys* s, int64_t i) { return spawners::spawners[s->spawnerIds[i]]; }

// Defined only for i below 32, which is why setUp handles a full list separately when it builds
// the mask.
uint32_t bitOf(int64_t i) { return uint32_t{1} << i; }

// A cleared warehouse: none of its creatures comes back.
void disableAll() {
    for (int64_t i = 0; i < spawners::spawnerCount(); ++i)
        if (isWarehouseCreature(spawners::spawners[i].spawnInfo->kind)) ++spawners::spawners[i].disabledCount;
}

void track(WarehouseCountingSys* s) {
    for (int64_t i = 0; i < spawners::spawnerCount(); ++i) {
        if (!isWarehouseCreature(spawners::spawners[i].spawnInfo->kind)) continue;
        if (s->idCount == kMaxTracked) {
            korri::logf("The warehouse counts %d creatures; creature record %lld is not counted.", kMaxTracked,
                        static_cast<long long>(i));
            continue;
        }
        s->spawnerIds[s->idCount++] = static_cast<uint16_t>(i);
        ++s->tracked;
    }
}

void setUp(WarehouseCountingSys* s) {
    s->order = 150;
    // Either escape quest ends the counting for good; the creatures are disabled only if the
    // cleared flag is set too.
    if (questDone(kEscapedQuests[0]) || questDone(kEscapedQuests[1])) {
        s->done = true;
        if (zanduniaFlag(kClearedFlag)) disableAll();
        return;
    }
    s->done = questDone(kClearedQuest);
    // If the flag is set but the quest is not done, nothing is tracked and done stays false.
    // update then finds 0 >= 0 and starts the completion script.
    if (zanduniaFlag(kClearedFlag)) {
        disableAll();
        return;
    }
    if (s->done) return;
    track(s);
    // An empty mask on a fresh save means all alive; once the player is
    // locked in (set only after a first opening filled the mask) it means
    // the last creature died before the clearing script could finish.
    if (sav.warehouseAliveMask == 0 && !state.inCompletedScript && !zanduniaFlag(kLockedInFlag)) {
        // A bit per creature: 0x7FFFF for the warehouse's 19.
        sav.warehouseAliveMask = s->tracked >= kMaxTracked ? ~uint32_t{0} : bitOf(s->tracked) - 1;
        return;
    }
    // Replays saved deaths. If every bit is clear, killed reaches tracked here and update starts
    // the script without another kill.
    for (int64_t i = 0; i < s->idCount; ++i) {
        if (sav.warehouseAliveMask & bitOf(i)) continue;
        ++s->killed;
        ++recordOf(s, i).disabledCount;
    }
}

void update(drune::systems::System* sys) {
    auto* s = static_cast<WarehouseCountingSys*>(sys);
    if (s->done) return;
    for (int64_t i = 0; i < s->idCount; ++i) {
        spawners::Spawner& r = recordOf(s, i);
        // A running respawn delay on a record that is not disabled means a fresh death. Disabling
        // the record afterwards keeps it from being counted again.
        if (r.disabledCount != 0 || r.respawnDelay == 0) continue;
        ++s->killed;
        sav.warehouseAliveMask &= ~bitOf(i);
        r.disabledCount = 1;
    }
    // While another script runs, the test simply repeats at the next update. done is set before
    // the start, so this one starts only once.
    if (s->killed >= s->tracked && !cutscene::scriptInProgress()) {
        // Stops a later setUp from taking the empty mask for a fresh save and filling it again.
        state.inCompletedScript = true;
        s->done = true;
        starters::runKilledEverythingInTheWarehouse();
    }
}

void close(drune::systems::System* sys) {
    sys->procs = nullptr;
    state.warehouseCountingSys = nullptr;
}

const char* getName() { return "warehouseCountingSys"; }

constexpr drune::systems::SystemProcs warehouseCountingSys_Procs = {
    .update = update,
    .close = close,
    .getName = getName,
};

}  // namespace

bool isWarehouseCreature(uint16_t kind) { return kind == 3 || kind == 4 || (kind >= 6 && kind <= 9); }

int64_t getEnemiesKilled() { return state.warehouseCountingSys ? state.warehouseCountingSys->killed : 0; }

int64_t getEnemiesRemaining() {
    const WarehouseCountingSys* s = state.warehouseCountingSys;
    return s ? s->tracked - s->killed : 0;
}

// Works from the save alone, so it gives a count even while the system is not open.
int64_t getEnemiesKilledSafe() { return std::popcount(~sav.warehouseAliveMask & kAllAlive); }

void moduleInit() { state = {}; }
WENDLE_MODULE(546, systems_warehousecounting, moduleInit)
WENDLE_MODULE_STATE(systems_warehousecounting, state)

}  // namespace systems::warehousecounting

void openWarehouseCountingSys() {
    namespace w = systems::warehousecounting;
    auto* s = drune::systems::newSystem<w::WarehouseCountingSys>(&w::warehouseCountingSys_Procs);
    // Set-up is finished before the system is published and added, so no getter or update sees a
    // half-filled list.
    w::setUp(s);
    w::state.warehouseCountingSys = s;
    drune::systems::addSystem(s);
}

void iterateWarehouseSpawners(void (*proc)(systems::spawners::Spawner*)) {
    namespace w = systems::warehousecounting;
    const w::WarehouseCountingSys* s = w::state.warehouseCountingSys;
    if (!s) return;
    for (int64_t i = 0; i < s->idCount; ++i) {
        systems::spawners::Spawner& r = systems::spawners::spawners[s->spawnerIds[i]];
        if (r.disabledCount == 0) proc(&r);
    }
}
