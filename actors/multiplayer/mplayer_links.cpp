#include "actors/multiplayer/mplayer_links.h"

#include "actors/multiplayer/maltars.h"
#include "korri/modules.h"

namespace actors::multiplayer::mplayer::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

using standin::calls;

void saveMAltarData() { maltars::saveMAltarData(); }
void saveMAltarDataAllItems() { maltars::saveMAltarDataAllItems(); }

void moduleInit() { calls = {}; }
WENDLE_MODULE(562, actors_multiplayer_mplayer_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_multiplayer_mplayer_links_standin, calls)

}  // namespace actors::multiplayer::mplayer::links
