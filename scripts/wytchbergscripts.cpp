// Wytchberg's quests: the bolly-dimension quests read off the bolly zone's
// switches and obsidian blocks, the herb quests once the Witch has asked for
// herbs, the herbs booked as they are found, and the Shrink Module's quest
// opened at the altars.
#include "scripts/wytchbergscripts.h"

#include "korri/modules.h"
#include "planets.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/wytchbergscripts_internal.h"

namespace scripts::wytchbergscripts {

// Quest progress is worked out afresh on each call from saved flags, upgrades, switches and
// pickups, and no record of earlier calls is kept here. The two tryToStart functions and the altar
// check only set quest bits, so repeating them on the same progress changes nothing further.
// GotAHerb also speaks a line and clears a path hint, which is why it tests exact herb totals
// first. The state object plays no part in any of this and is simply reset by moduleInit.
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(840, scripts_wytchbergscripts, moduleInit)
WENDLE_MODULE_STATE(scripts_wytchbergscripts, state)

namespace detail {

// With several bits in the mask, one set bit is enough for true.
bool flag(uint16_t bit) { return (savedata::sav.wytchbergFlags & bit) != 0; }
void setFlag(uint16_t bit) { savedata::sav.wytchbergFlags = static_cast<uint16_t>(savedata::sav.wytchbergFlags | bit); }

// Position is 24.8 but the size is in whole pixels, so half the size is w * 256 / 2 = w * 128. A
// width of 20 adds 2560, which is 10 pixels.
drune::types::Vec2f centreFixed(const systems::actors::Actor* a) {
    return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128};
}

}  // namespace detail

namespace {

using namespace detail;
using steps::setQuestActive;
using steps::setQuestDone;

bool upgrade(uint16_t bit) { return (savedata::sav.upgradeBits & bit) != 0; }
bool switchOn(uint32_t bit) { return (savedata::sav.switchFlags & bit) != 0; }

void activate(std::initializer_list<unsigned> quests) {
    for (const unsigned q : quests) setQuestActive(q);
}
void complete(std::initializer_list<unsigned> quests) {
    for (const unsigned q : quests) setQuestDone(q);
}

int herbsHeld() {
    int n = 0;
    for (unsigned k = kFirstHerb; k <= kLastHerb; ++k) n += steps::hasPickup(k);
    return n;
}

}  // namespace

// Blocks and switches mark quests done even if the opening condition does not hold.
void tryToStartBollyQuests() {
    if (flag(kBollyDimensionKnown) && upgrade(kShrinkModule)) {
        activate({42, 44, 45});
        if (upgrade(kDrillModule)) activate({43});
    }
    if (flag(kBollyBlockA)) setQuestDone(42);
    if (switchOn(kBollySwitchC)) setQuestDone(43);
    if (switchOn(kBollySwitchA)) setQuestDone(44);
    if (flag(kBollyBlockB)) setQuestDone(45);
    // Switch B finishes 46 and 47; until then they open once block A and switch C are both set,
    // the pair that finishes 42 and 43. Block C finishes 48 and 49 either way, but opens 50 to 53
    // only together with switch B. Its early returns keep the last line from activating 48 and 49
    // after they were marked done.
    if (switchOn(kBollySwitchB)) {
        complete({46, 47});
        if (flag(kBollyBlockC)) {
            complete({48, 49});
            activate({50, 51, 52, 53});
            return;
        }
    } else {
        if (flag(kBollyBlockA) && switchOn(kBollySwitchC)) activate({46, 47});
        if (flag(kBollyBlockC)) {
            complete({48, 49});
            return;
        }
    }
    if (switchOn(kBollySwitchA) && flag(kBollyBlockB)) activate({48, 49});
}

void tryToStartHerbQuests() {
    if (!flag(kWitchMet)) return;
    // With both modules all eight quests, 54 to 61, open. Shrink alone gives 54, 55, 57 and 58;
    // teleport alone gives 55 to 58, 60 and 61; quest 59 needs both.
    if (upgrade(kShrinkModule)) {
        activate({54});
        if (upgrade(kTeleportModule)) activate({59, 56, 60, 61});
    } else if (upgrade(kTeleportModule)) {
        activate({56, 60, 61});
    }
    activate({55, 57, 58});
}

void GotAHerb(Coro&) {
    const int held = herbsHeld();
    const bool five = held == 5 && !steps::questDone(kFiveHerbsQuest);
    const bool eight = held == 8 && !steps::questDone(kEightHerbsQuest);
    // Goes over every herb held, not just the new one; pickup 26, for example, is i = 2 and marks
    // quest 56.
    for (unsigned i = 0; i <= kLastHerb - kFirstHerb; ++i)
        if (steps::hasPickup(kFirstHerb + i)) setQuestDone(kFirstHerbQuest + i);
    if (five) {
        setQuestActive(kFiveHerbsQuest);
        if (flag(kWitchMet)) steps::say(kDeduver, lnDdFiveHerbs);
        savedata::sav.questPathFlags = static_cast<uint8_t>(savedata::sav.questPathFlags & ~kHerbPathHint);
    }
    if (eight) setQuestActive(kEightHerbsQuest);
}

void CheckShrinkQuest(Coro&) {
    if (steps::questDone(kShrinkQuest)) return;
    // The whole mask must match: if the planet's paths were 111 in binary, 101 would not open the
    // quest.
    if (savedata::sav.altarPathBits[kWytchbergPlanet] == planets::planetOf(kWytchbergPlanet).altarPaths)
        setQuestActive(kShrinkQuest);
}

}  // namespace scripts::wytchbergscripts
