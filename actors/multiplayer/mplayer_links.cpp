/*
 * Forwards the altar saves to maltars and owns the tally of hurts and deaths, which moduleInit
 * returns to zero.
 */
#include "actors/multiplayer/mplayer_links.h"

#include "actors/multiplayer/maltars.h"
#include "korri/modules.h"

namespace actors::multiplayer::mplayer::links {

namespace tally {
constinit Counts counts;
}  // namespace tally

void saveMAltarData() { maltars::saveMAltarData(); }
void saveMAltarDataAllItems() { maltars::saveMAltarDataAllItems(); }

// Assigning a fresh Counts clears all three arrays together.
void moduleInit() { tally::counts = {}; }
WENDLE_MODULE(562, actors_multiplayer_mplayer_links_tally, moduleInit)
WENDLE_MODULE_STATE(actors_multiplayer_mplayer_links_tally, tally::counts)

}  // namespace actors::multiplayer::mplayer::links
