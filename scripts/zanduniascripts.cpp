// Zandunia's module: what it keeps while the game runs, the story bits its
// script files read and set, the pooki quests' starter and the slicing
// game's start.
#include "scripts/zanduniascripts.h"

#include "korri/modules.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zanduniascripts_internal.h"
#include "systems/minigames/vegetablesamurai.h"

namespace scripts::zanduniascripts {

constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(870, scripts_zanduniascripts, moduleInit)
WENDLE_MODULE_STATE(scripts_zanduniascripts, state)

namespace detail {

bool flag(unsigned bit) { return (savedata::sav.zanduniaFlags >> bit & 1u) != 0; }
void setFlag(unsigned bit) { savedata::sav.zanduniaFlags = static_cast<uint16_t>(savedata::sav.zanduniaFlags | 1u << bit); }
void clearFlag(unsigned bit) {
    savedata::sav.zanduniaFlags = static_cast<uint16_t>(savedata::sav.zanduniaFlags & ~(1u << bit));
}
bool hasFriend(unsigned id) { return savedata::testBit(savedata::sav.friendBits, id); }
bool outcomeDecided() {
    return steps::questDone(kEscapedUnarmed) || steps::questDone(kEscapedFighting) || steps::questDone(kClearedOut);
}

}  // namespace detail

namespace {

// Quest 7 + (k - 100) finds pooki flavour k.
constexpr unsigned kPookiQuestsFirst[] = {7, 8, 9, 11, 13, 14};  // kinds 100, 101, 102, 104, 106, 107
constexpr unsigned kPookiQuestsCharged[] = {10, 15, 16};         // 103, 108, 109: behind charge-shot walls
constexpr unsigned kVintagePookiQuest = 12;                      // 105
constexpr unsigned kSalvageBulbDelivered = 25;                   // questDone
constexpr uint16_t kBlastModule = 1u << 0;                       // upgradeBits

}  // namespace

void tryToStartPookiQuests() {
    if (!detail::flag(kLumseyMet)) return;
    for (unsigned q : kPookiQuestsFirst) steps::setQuestActive(q);
    if (savedata::sav.upgradeBits & kBlastModule)
        for (unsigned q : kPookiQuestsCharged) steps::setQuestActive(q);
    if (steps::questDone(kSalvageBulbDelivered)) steps::setQuestActive(kVintagePookiQuest);
}

void StartVegetableSamurai(Coro&) { systems::minigames::vegetablesamurai::vegetableSamurai_start(); }

}  // namespace scripts::zanduniascripts
