// The mall's extermination challenge: counts the mall level's enemy entities
// when the level opens, remembers across visits which of them are gone
// (mallAliveMask, echelonFlags bit 10, quest 89 of the save), keeps the dead
// ones from coming back, reports the storefront statistic and achievement,
// and starts the completion script when the last one falls. The mall level
// opens it as its late system; the room map shows the enemies still to be
// dealt with (iterateMallSpawners).
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "systems/spawners.h"

namespace systems::mallcounting {

inline constexpr int kMaxEnemies = 64;  // room in the id list (and bits in the mask)
inline constexpr int kClearedBit = 10;  // of echelonFlags
inline constexpr int kQuest = 89;       // done: the counting is off
inline constexpr const char* kAchievement = "ACH_MISC_CLEARMALL";
inline constexpr const char* kStat = "STA_MALLENEMIES";

struct MallCountingSys : drune::systems::System {
    int64_t total;    // mall enemies counted when opened
    int64_t killed;   // of them, gone
    uint8_t done;     // the challenge is finished (or was before)
    uint8_t spawnerIds[kMaxEnemies];  // spawner index of each counted enemy, in spawner order
    int64_t idCount;
};

struct State {
    MallCountingSys* mallCountingSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& mallCountingSys = state.mallCountingSys;

// The entity kinds the mall counts as enemies.
bool isMallEnemy(uint16_t kind);
// total - killed (0 while closed).
int64_t getEnemiesRemaining();
// Calls `proc` with every listed record still to be dealt with (disabledCount
// 0), while the system is open.
void iterateMallSpawners(void (*proc)(spawners::Spawner*));
// Finishes the challenge at once (a quest script): the cleared bit, no mask,
// every enemy still there gone. No achievement, statistic or script.
void mallcounting_quickfinish();
void close();

void moduleInit();

}  // namespace systems::mallcounting

void openMallCountingSys();
