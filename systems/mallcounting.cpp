/*
 * Turns the mall's spawner records into a kill count that survives leaving the level. Opening
 * lists the enemy spawners and replays earlier kills from the saved mask; update then watches the
 * listed records for new deaths and ends the challenge once none is left. Position i in the list
 * is both the slot in spawnerIds and the bit in mallAliveMask, so the spawner order must be the
 * same on each visit. A raised disabledCount marks a record as dealt with.
 */
#include "systems/mallcounting.h"

#include "korri/modules.h"
#include "korri/platform.h"
#include "scriptstarters.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "wendle/savedata.h"

namespace systems::mallcounting {

constinit State state = {};

namespace {

using savedata::sav;

// Entity kinds 3, 4, 6..10, 36, 66, 69, 92 and 93, as a 256-bit set.
constexpr uint64_t kEnemyKinds[4] = {1ull << 3 | 1ull << 4 | 0x7C0ull | 1ull << 36, 1ull << 2 | 1ull << 5 | 3ull << 28, 0,
                                     0};

bool cleared() { return (sav.echelonFlags >> kClearedBit & 1) != 0; }
// Quest 89 is bit 1 of byte 11: 89 >> 3 is 11 and 89 & 7 is 1.
bool questDone() { return (sav.questDone[kQuest >> 3] >> (kQuest & 7) & 1) != 0; }

spawners::Spawner& recordOf(const MallCountingSys* s, int64_t i) { return spawners::spawners[s->spawnerIds[i]]; }

uint64_t bitOf(int64_t i) { return uint64_t{1} << i; }

void setUp(MallCountingSys* s) {
    s->order = 150;
    s->done = questDone();
    if (cleared()) {
        s->done = true;
        for (int64_t i = 0; i < spawners::spawnerCount(); ++i)
            if (isMallEnemy(spawners::spawners[i].spawnInfo->kind)) ++spawners::spawners[i].disabledCount;
        return;
    }
    // Quest done without the cleared bit: no list is built and the enemies' records stay as they
    // are.
    if (s->done) return;
    for (int64_t i = 0; i < spawners::spawnerCount(); ++i) {
        if (!isMallEnemy(spawners::spawners[i].spawnInfo->kind)) continue;
        if (s->idCount == kMaxEnemies) {
            korri::logf("The mall counts %d enemies; enemy record %lld and those after it are not counted.",
                        kMaxEnemies, static_cast<long long>(i));
            break;
        }
        s->spawnerIds[s->idCount++] = static_cast<uint8_t>(i);
    }
    s->total = s->idCount;
    if (sav.mallAliveMask == 0) {
        // An empty mask is read as nothing recorded yet. Three enemies give (1 << 3) - 1 = 7; a
        // full 64 needs its own case because shifting a 64-bit value by 64 is undefined.
        sav.mallAliveMask = s->total == kMaxEnemies ? ~uint64_t{0} : bitOf(s->total) - 1;
        return;
    }
    for (int64_t i = 0; i < s->idCount; ++i) {
        if (sav.mallAliveMask & bitOf(i)) continue;
        ++s->killed;
        ++recordOf(s, i).disabledCount;
    }
}

void update(drune::systems::System* sys) {
    auto* s = static_cast<MallCountingSys*>(sys);
    if (s->done) return;
    for (int64_t i = 0; i < s->idCount; ++i) {
        spawners::Spawner& r = recordOf(s, i);
        // A respawn delay on a record not yet disabled is taken as a fresh death; the increment
        // below keeps the next update from counting it again.
        if (r.disabledCount != 0 || r.respawnDelay == 0) continue;
        ++s->killed;
        sav.mallAliveMask &= ~bitOf(i);
        if (s->killed >= s->total) korri::platform::setAchievement(kAchievement);
        korri::platform::setIntStat(kStat, s->killed);
        ++r.disabledCount;
    }
    // Tested on each update, so if the last kill comes during a script, completion waits until
    // that script has ended.
    if (s->killed >= s->total && !cutscene::scriptInProgress()) {
        s->done = true;
        sav.echelonFlags |= 1u << kClearedBit;
        starters::runKilledEverythingInTheMall();
    }
}

void closeSys(drune::systems::System* sys) {
    sys->procs = nullptr;
    state.mallCountingSys = nullptr;
}

const char* getName() { return "mallCountingSys"; }

constexpr drune::systems::SystemProcs mallCountingSys_Procs = {
    .update = update,
    .close = closeSys,
    .getName = getName,
};

}  // namespace

// Kind 69 tests bit 5 of word 1. The bound of 256 keeps the index inside the four words.
bool isMallEnemy(uint16_t kind) { return kind < 256 && (kEnemyKinds[kind >> 6] >> (kind & 63) & 1) != 0; }

int64_t getEnemiesRemaining() {
    const MallCountingSys* s = state.mallCountingSys;
    return s ? s->total - s->killed : 0;
}

void iterateMallSpawners(void (*proc)(spawners::Spawner*)) {
    const MallCountingSys* s = state.mallCountingSys;
    if (!s) return;
    for (int64_t i = 0; i < s->idCount; ++i)
        if (recordOf(s, i).disabledCount == 0) proc(&recordOf(s, i));
}

void mallcounting_quickfinish() {
    // Saved even while the system is closed, so the next opening takes the cleared path.
    sav.echelonFlags |= 1u << kClearedBit;
    sav.mallAliveMask = 0;
    MallCountingSys* s = state.mallCountingSys;
    if (!s) return;
    s->done = true;
    for (int64_t i = 0; i < s->idCount; ++i) {
        spawners::Spawner& r = recordOf(s, i);
        if (r.disabledCount != 0) continue;
        ++s->killed;
        spawners::doDespawn(&r);
        ++r.disabledCount;
    }
}

void close() {
    if (state.mallCountingSys) closeSys(state.mallCountingSys);
}

void moduleInit() { state = {}; }
WENDLE_MODULE(546, systems_mallcounting, moduleInit)
WENDLE_MODULE_STATE(systems_mallcounting, state)

}  // namespace systems::mallcounting

void openMallCountingSys() {
    namespace m = systems::mallcounting;
    auto* s = drune::systems::newSystem<m::MallCountingSys>(&m::mallCountingSys_Procs);
    m::setUp(s);
    m::state.mallCountingSys = s;
    drune::systems::addSystem(s);
}
