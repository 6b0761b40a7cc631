// Plestro's warehouse (the game's own level 52) entered inside its start
// door, the hero already locked in. Select kills the next five creatures the counter still lists: one
// the camera has spawned by a lethal slash (its own death), one elsewhere
// as if it had died out of sight (the respawn delay its death writes on its
// record). After every frame the probe writes for the harness: 0x300 the
// creatures counted dead, 0x302 those remaining, 0x304 1 once the clearing
// script has been started, 0x306 the dead counted from the save alone.
#include "savedata.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/spawners.h"
#include "systems/warehousecounting.h"
#include "tests/support/level_probe.h"

namespace {

namespace wc = systems::warehousecounting;
namespace sp = systems::spawners;

int toKill = 0;

void killOne(sp::Spawner* s) {
    if (toKill == 0 || s->respawnDelay != 0) return;
    --toKill;
    if (s->actor && s->actor->impl && s->actor->impl->hit) {
        const systems::actors::HitInfo lethal = {systems::actors::hkSlash, nullptr, 999, 0};
        s->actor->impl->hit(s->actor, &lethal);
        if (s->respawnDelay != 0) return;
    }
    s->respawnDelay = 600;
    s->respawnCounter = 0;
}

void killFive() {
    toKill = 5;
    iterateWarehouseSpawners(killOne);
}

void publish() {
    hw::SharedHardwareBlock* mem = probe::detail::block;
    mem->reg16(0x300) = static_cast<uint16_t>(wc::getEnemiesKilled());
    mem->reg16(0x302) = static_cast<uint16_t>(wc::getEnemiesRemaining());
    mem->reg16(0x304) = wc::inCompletedScript;
    mem->reg16(0x306) = static_cast<uint16_t>(wc::getEnemiesKilledSafe());
}

}  // namespace

// Locked in with every creature alive, as the entrance scene leaves the
// warehouse (so that the scene itself does not play).
void lockedIn() {
    savedata::sav.zanduniaFlags = static_cast<uint16_t>(savedata::sav.zanduniaFlags | 1u << wc::kLockedInFlag);
    savedata::sav.warehouseAliveMask = wc::kAllAlive;
}

const probe::Fixture probe::fixture = {
    .level = 52, .levelPoint = 564, .beforeLevel = lockedIn, .onSelect = killFive, .afterFrame = publish};
