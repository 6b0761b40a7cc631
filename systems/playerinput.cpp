/*
 * Latches the raw keys of each player into a current and a previous gameplay set once per update,
 * and answers held, pressed and released queries by comparing the two. A camera freeze stops the
 * latching and gathers keys instead. Locks only mask the answers, while the sets keep advancing
 * beneath them.
 */
#include "systems/playerinput.h"

#include "drune/systems/camera.h"
#include "korri/modules.h"

namespace systems::playerinput {

using drune::systems::System;
using gameinput::controls;
using gameinput::kPlayers;

constinit PlayerInputState state;

namespace {

void update(System*) {
    // Locks count up and down, so a surplus unlock is dropped here; otherwise the next lock would
    // only bring the count back to 0.
    if (inputLock < 0) inputLock = 0;
    if (drune::systems::camera::freezeTimer > 0) {
        for (gameinput::PlayerControls& pc : controls) pc.frozenKeys |= pc.keysNow;
        return;
    }
    for (gameinput::PlayerControls& pc : controls) {
        pc.playKeysBefore = pc.playKeysNow;
        // A key tapped and let go during the freeze still counts as down for this one update, then
        // reads as released on the next.
        pc.playKeysNow = pc.frozenKeys | pc.keysNow;
        pc.frozenKeys = 0;
    }
}

void close(System* sys) {
    sys->procs = nullptr;
    playerInputSys = nullptr;
}

const char* getName() { return "playerInputSys"; }

constexpr drune::systems::SystemProcs playerInputSys_Procs = {.update = update, .close = close, .getName = getName};

void opened(System* sys) {
    sys->order = 90;
    sys->flags = static_cast<uint8_t>(sys->flags & ~drune::systems::sfPausable);
    mpInputLocks[0] = mpInputLocks[1] = 0;
    inputLock = 0;
    for (gameinput::PlayerControls& pc : controls) pc.playKeysBefore = pc.playKeysNow = pc.frozenKeys = 0;
}

bool unlocked(int player) { return !mpInputLocked(player); }

// An out-of-range key gives an empty mask, so the queries answer false and the shift stays within
// the word.
uint32_t bit(gameinput::GameKey g) { return g < gameinput::gkCount ? 1u << g : 0; }

}  // namespace

void open() {
    System* sys = drune::systems::newSystem<System>(&playerInputSys_Procs);
    opened(sys);
    playerInputSys = sys;
    drune::systems::addSystem(sys);
}

bool mpInputLocked(int player) { return mpInputLocks[player & 1] > 0 || inputLock > 0; }

bool kIsDown(gameinput::GameKey g, int player) {
    return unlocked(player) && (controls[player & 1].playKeysNow & bit(g));
}

bool kHit(gameinput::GameKey g, int player) {
    const gameinput::PlayerControls& pc = controls[player & 1];
    return unlocked(player) && (pc.playKeysNow & ~pc.playKeysBefore & bit(g));
}

bool kReleased(gameinput::GameKey g, int player) {
    const gameinput::PlayerControls& pc = controls[player & 1];
    return unlocked(player) && (pc.playKeysBefore & ~pc.playKeysNow & bit(g));
}

void moduleInit() { state = {}; }
WENDLE_MODULE(340, systems_playerinput, moduleInit)
WENDLE_MODULE_STATE(systems_playerinput, state)

}  // namespace systems::playerinput

void openPlayerInputSys() { systems::playerinput::open(); }
