#include "systems/multiplayer.h"

namespace systems::multiplayer {

drune::types::Body playerBodies[2] = {};
systems::actors::Actor* playerInteractors[2] = {};

drune::types::Body mplayerBody(int player) { return playerBodies[player & 1]; }
systems::actors::Actor* mplayerInteractor(int player) { return playerInteractors[player & 1]; }

}  // namespace systems::multiplayer
