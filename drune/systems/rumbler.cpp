/*
 * Mixes many rumbles into one strength per player. Callers take a slot, by pointer or by index, or
 * overwrite a player's quick rumble; the update procedure ages each of these once a frame, adds
 * them up by player bit and hands the sums to the host. The slots live inside the system object,
 * so slot pointers are good only as long as it is, and the calls that look for a slot find none
 * while the rumbler is closed.
 */
#include "drune/systems/rumbler.h"

#include <algorithm>

#include "drune/lib/rumble/rumble.h"
#include "korri/modules.h"
#include "korri/platform.h"

namespace drune::systems::rumbler {

constinit RumblerState state;

namespace {

constexpr int kPlayers = 2;

void rumblerSys_Procs_draw(System*) { lib::rumble::rumbleUpdate(); }

void rumblerSys_Procs_update(System* sys) {
    auto* r = static_cast<Rumbler*>(sys);
    int32_t sums[kPlayers] = {0, 0};
    auto count = [&](Rumble& rumble) {
        // Ageing comes before adding, so a rumble with no hold has already lost one decay step
        // when it is first sent.
        updateRumble(rumble);
        for (int p = 0; p < kPlayers; ++p)
            if (rumble.playerIds & (1u << p)) sums[p] += rumble.strength;
    };
    for (Rumble& slot : r->slots)
        if (slot.active) count(slot);
    // Quick rumbles have no active test; one that has decayed to 0 simply adds nothing.
    for (Rumble& quick : r->quick) count(quick);

    hw::SharedHardwareBlock* mem = korriMem();
    // Checked only after the ageing, so rumbles run out on time even when there is no host to feel
    // them.
    if (!mem || !mem->services.applyRumble) return;
    // Sums are sent unclamped, and a sum of 0 is sent too, which is what stops the motor.
    // Strengths 128 and 64 for one player give 192 / 256 = 0.75.
    for (int p = 0; p < kPlayers; ++p)
        if (enabledRumblePlayerIds & (1u << p))
            mem->services.applyRumble(p, static_cast<float>(sums[p]) * (1.0f / 256.0f));
}

void rumblerSys_Procs_close(System* sys) {
    sys->procs = nullptr;
    rumblerSys = nullptr;
}

void nothing(System*) {}
const char* rumblerSys_Procs_getName() { return "rumblerSys"; }

constexpr SystemProcs rumblerSys_Procs = {
    .draw = rumblerSys_Procs_draw,
    .update = rumblerSys_Procs_update,
    .close = rumblerSys_Procs_close,
    .suspend = nothing,
    .resume = nothing,
    .getName = rumblerSys_Procs_getName,
};

// The interrupt handler the console's player add-on would be driven from.
void gbpSerialHandler() {}

void opened(Rumbler* r, bool gameBoyPlayer) {
    r->order = 150;
    r->flags = sfGlobal;
    // These masks tie each quick rumble to its player for good; setRumble leaves playerIds alone.
    r->quick[0].playerIds = 1;
    r->quick[1].playerIds = 2;
    if (gameBoyPlayer)
        lib::rumble::rumbleInitGbp(gbpSerialHandler);
    else
        lib::rumble::rumbleInitCart();
    lib::rumble::rumbleSetState(0);
}

// The lowest free slot's index, taken for `ids`, or kNoRumbleIndex.
int take(uint8_t ids) {
    if (!rumblerSys) return kNoRumbleIndex;
    // A freed slot may go to the next taker, so a holder must drop its index once it has destroyed
    // it.
    for (int n = 0; n < kRumbleSlots; ++n) {
        Rumble& slot = rumblerSys->slots[n];
        if (slot.active) continue;
        slot.active = 1;
        slot.strength = 0;
        slot.decay = 0;
        slot.playerIds = ids;
        return n;
    }
    return kNoRumbleIndex;
}

Rumble* slotAt(int index) {
    // Also turns kNoRumbleIndex into null, which lets createRumble and createRumbles pass take's
    // answer straight in.
    if (!rumblerSys || index < 0 || index >= kRumbleSlots) return nullptr;
    return &rumblerSys->slots[index];
}

}  // namespace

uint8_t toIdSet(int player) {
    // Player 1 gives mask 2. Masks for players 2 to 7 are valid but reach nobody, since only
    // kPlayers players are summed.
    return player == -1 ? defaultRumblePlayerIds : static_cast<uint8_t>(1u << (player & 7));
}

Rumble* createRumble(int player) { return slotAt(take(toIdSet(player))); }

void destroyRumble(Rumble*& rumble) {
    if (!rumble) return;
    rumble->active = 0;
    rumble = nullptr;
}

// With strength 256, decay 16, hold 2 and floor 0, two frames send 256, the third sends 240 and
// the eighteenth 0.
void setRumble(Rumble* rumble, int32_t strength, int32_t decay, int64_t hold, int32_t floor) {
    if (!rumble) return;
    rumble->strength = strength;
    rumble->decay = decay;
    rumble->hold = hold;
    rumble->floor = floor;
}

int createRumbleIndex(int player) { return take(toIdSet(player)); }

void destroyRumbleIndex(int index) {
    if (Rumble* slot = slotAt(index)) slot->active = 0;
}

void setIndexRumble(int index, int32_t strength, int32_t decay, int64_t hold, int32_t floor) {
    setRumble(slotAt(index), strength, decay, hold, floor);
}

RumblePair createRumbles() {
    // With one slot left, player 0 gets it and player 1's pointer is null; the other calls accept
    // that.
    Rumble* first = slotAt(take(1));
    Rumble* second = slotAt(take(2));
    return {first, second};
}

void destroy(RumblePair& pair) {
    destroyRumble(pair.player0);
    destroyRumble(pair.player1);
}

void quickRumble(int32_t strength, int32_t decay, int64_t hold, int32_t floor, int player) {
    if (!rumblerSys) return;
    const uint8_t ids = toIdSet(player);
    for (int p = 0; p < kPlayers; ++p)
        if (ids & (1u << p)) setRumble(&rumblerSys->quick[p], strength, decay, hold, floor);
}

// Affects only rumbles made afterwards, because toIdSet reads the default when a rumble is made.
void setRumbleMultiplayer(bool both) { defaultRumblePlayerIds = both ? 3 : 1; }
bool getRumbleMultiplayer() { return defaultRumblePlayerIds == 3; }

void updateRumble(Rumble& rumble) {
    if (rumble.hold > 0)
        --rumble.hold;
    else
        rumble.strength = std::max(rumble.strength - rumble.decay, rumble.floor);
}

bool isOpen() { return rumblerSys != nullptr; }

void moduleInit() { state = {}; }
WENDLE_MODULE(250, drune_systems_rumbler, moduleInit)
WENDLE_MODULE_STATE(drune_systems_rumbler, state)

}  // namespace drune::systems::rumbler

void openRumblerSys(bool gameBoyPlayer) {
    using namespace drune::systems::rumbler;
    Rumbler* r = drune::systems::newSystem<Rumbler>(&rumblerSys_Procs);
    rumblerSys = r;
    opened(r, gameBoyPlayer);
    drune::systems::addSystem(r);
}
