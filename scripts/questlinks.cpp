#include "scripts/questlinks.h"

#include "korri/modules.h"
#include "scripts/wytchbergscripts.h"
#include "wendle/pickup_links.h"

namespace scripts::questlinks {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(845, scripts_questlinks_standin, moduleInit)
WENDLE_MODULE_STATE(scripts_questlinks_standin, state)
}  // namespace standin

void GotSomePooki(Coro& co) { pickups::links::GotSomePooki(co); }
void GotAHerb(Coro& co) { wytchbergscripts::GotAHerb(co); }
void tryToStartPookiQuests() { ++standin::state.pookiQuestStarts; }
void tryToStartHerbQuests() { wytchbergscripts::tryToStartHerbQuests(); }
void tryToStartBollyQuests() { wytchbergscripts::tryToStartBollyQuests(); }

}  // namespace scripts::questlinks
