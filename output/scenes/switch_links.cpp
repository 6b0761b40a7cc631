/*
 * Passes the scene switches' requests on to the altar, credits and two-player state, so that the
 * switches need not include those systems' headers.
 */
#include "output/scenes/switch_links.h"

#include "actors/multiplayer/mplayer.h"
#include "systems/altars.h"
#include "systems/credits.h"

namespace output::scenes::links {

void setAltarItemTaken(bool taken) { systems::altars::itemTaken = taken; }

void setShowPlayerStatsAtEndOfCredits(bool show) { systems::credits::state.showPlayerStatsAtEndOfCredits = show; }

void mplayerSetSpawnPos(int player, drune::types::Vec2i position, int32_t level, int64_t facing) {
    // The number indexes mplayers directly below, so anything but 0 or 1 is dropped here.
    if (player < 0 || player > 1) return;
    namespace mp = actors::multiplayer::mplayer;
    mp::setSpawnPos(mp::mplayers[player], position, level, facing);
}

}  // namespace output::scenes::links
