#include "scripts/questlinks.h"

#include "korri/modules.h"
#include "output/scenes/level_hooks.h"
#include "wendle/pickup_links.h"

namespace scripts::questlinks {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(845, scripts_questlinks_standin, moduleInit)
WENDLE_MODULE_STATE(scripts_questlinks_standin, state)
}  // namespace standin

void GotSomePooki(Coro& co) { pickups::links::GotSomePooki(co); }
void GotAHerb(Coro& co) { pickups::links::GotAHerb(co); }
void tryToStartPookiQuests() { ++standin::state.pookiQuestStarts; }
void tryToStartHerbQuests() { ++standin::state.herbQuestStarts; }
void tryToStartBollyQuests() { output::scenes::hooks::tryToStartBollyQuests(); }

}  // namespace scripts::questlinks
