#include "pickup_links.h"

#include "actors/playerrudodir.h"

#include "korri/modules.h"

namespace pickups::links {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(511, pickups_links_standin, moduleInit)
WENDLE_MODULE_STATE(pickups_links_standin, state)
}  // namespace standin

void gainCloakIfPlayerRudodir() {
    ++standin::state.cloaks;
    if (systems::actors::Actor* f = ::actors::playerrudodir::current()) ::actors::playerrudodir::gainCloak(f);
}

}  // namespace pickups::links
