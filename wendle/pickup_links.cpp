/*
 * Hands the current playerrudodir actor to gainCloak, and does nothing when current() returns
 * null.
 */
#include "pickup_links.h"

#include "actors/playerrudodir.h"

namespace pickups::links {

void gainCloakIfPlayerRudodir() {
    if (systems::actors::Actor* f = ::actors::playerrudodir::current()) ::actors::playerrudodir::gainCloak(f);
}

}  // namespace pickups::links
