/*
 * Forwards each call unchanged to the Zandunia or Wytchberg scripts; the two booking scripts hand
 * on the caller's Coro, so they run within that coroutine.
 */
#include "scripts/questlinks.h"

#include "scripts/wytchbergscripts.h"
#include "scripts/zanduniascripts.h"

namespace scripts::questlinks {

void GotSomePooki(Coro& co) { zanduniascripts::GotSomePooki(co); }
void GotAHerb(Coro& co) { wytchbergscripts::GotAHerb(co); }
void tryToStartPookiQuests() { zanduniascripts::tryToStartPookiQuests(); }
void tryToStartHerbQuests() { wytchbergscripts::tryToStartHerbQuests(); }
void tryToStartBollyQuests() { wytchbergscripts::tryToStartBollyQuests(); }

}  // namespace scripts::questlinks
