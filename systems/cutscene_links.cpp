/*
 * Gives the cutscene code direct access to state owned by other modules: the input lock and
 * interactor id are returned by reference, so a caller's write changes the owner's variable.
 */
#include "systems/cutscene_links.h"

#include "actors/multiplayer/mplayer.h"
#include "gameinput.h"
#include "pickups.h"
#include "systems/playerinput.h"

namespace systems::cutscene::links {

namespace {
constexpr uint32_t kAdvance = 1u << gameinput::gkConfirm | 1u << gameinput::gkCancel;
}  // namespace

int64_t& inputLock() { return systems::playerinput::inputLock; }

bool advanceHit(int player) {
    // The & 1 folds the number to 0 or 1, so 2 reads record 0.
    const gameinput::PlayerControls& c = gameinput::controls[player & 1];
    return ((c.keysNow & ~c.keysBefore) & kAdvance) != 0;
}

int64_t& interactorPlayerId() { return ::actors::multiplayer::mplayer::state.interactorPlayerId; }

void collectPickup(uint8_t kind) { pickups::collect(kind); }

void reset() { interactorPlayerId() = 0; }

}  // namespace systems::cutscene::links
