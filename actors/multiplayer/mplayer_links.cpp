#include "actors/multiplayer/mplayer_links.h"

#include "korri/modules.h"

namespace actors::multiplayer::mplayer::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

using standin::calls;

void saveMAltarData() { ++calls.altarSaves; }
void saveMAltarDataAllItems() { ++calls.altarSavesAllItems; }

void moduleInit() { calls = {}; }
WENDLE_MODULE(562, actors_multiplayer_mplayer_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_multiplayer_mplayer_links_standin, calls)

}  // namespace actors::multiplayer::mplayer::links
