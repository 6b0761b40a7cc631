#include "systems/multiplayer.h"

#include <algorithm>

#include "systems/player.h"
#include "systems/world.h"

namespace systems::multiplayer {

drune::types::Body playerBodies[2] = {};
systems::actors::Actor* playerInteractors[2] = {};

namespace {
namespace player = systems::player;
bool single() { return !systems::world::state.mpMode; }
}  // namespace

drune::types::Body mplayerBody(int i) { return single() ? player::state.body : playerBodies[i & 1]; }

systems::actors::Actor* mplayerInteractor(int i) {
    return single() ? player::state.interactor.get() : playerInteractors[i & 1];
}

bool mplayerIsDodaRovwell(int) { return single() && player::isDodaRovwell(); }
bool mplayerHFlip(int) { return single() && player::state.hflip; }
drune::types::Vec2i mplayerScreenPos(int) { return single() ? player::state.playerScreenPos : drune::types::Vec2i{}; }
drune::types::Vec2i mplayerGunOffset(int) { return single() ? player::state.gunOffset : drune::types::Vec2i{}; }

void mplayerAimOffset(int, int32_t out[16]) {
    if (single())
        std::copy(std::begin(player::state.aimOffset), std::end(player::state.aimOffset), out);
    else
        std::fill(out, out + 16, 0);
}

drune::types::Vec2f mplayerVel(int) { return single() ? player::state.vel : drune::types::Vec2f{}; }
bool mplayerIsDead(int) { return single() && player::state.mode == player::pmDead; }

void mplayerSetGeyserPolyline(int, int64_t index) {
    if (single()) player::geyserPolyline = index;
}

}  // namespace systems::multiplayer
