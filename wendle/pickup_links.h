// What the collect procedures need of the second playable form: its cloak.
#pragma once

namespace pickups::links {

// The second playable form may cloak from now on (nothing in the first form).
void gainCloakIfPlayerRudodir();

}  // namespace pickups::links
