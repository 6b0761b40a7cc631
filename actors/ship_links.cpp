#include "actors/ship_links.h"

#include "actors/npcs/astronomer.h"
#include "korri/modules.h"

namespace actors::ship::links {

namespace standin {
constinit Calls calls;
}  // namespace standin

void updateMoneyQuests() { ++standin::calls.moneyQuestUpdates; }

systems::actors::Actor* findAstronomer() {
    namespace actorsys = systems::actors;
    for (actorsys::Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &actors::npcs::AstronomerImpl) return a;
    return nullptr;
}

void astronomerWatchesTakeoff(systems::actors::Actor* astronomer) { actors::npcs::astronomer::watchTakeoff(astronomer); }

namespace {
void moduleInit() { standin::calls = {}; }
}  // namespace
WENDLE_MODULE(564, actors_ship_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_ship_links_standin, standin::calls)

}  // namespace actors::ship::links
