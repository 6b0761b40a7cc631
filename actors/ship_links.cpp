/*
 * Passes the ship's requests on to the train station's scripts and the astronomer, keeping their
 * headers out of the interface.
 */
#include "actors/ship_links.h"

#include "actors/npcs/astronomer.h"
#include "scripts/trainstationscripts.h"

namespace actors::ship::links {

void updateMoneyQuests() { scripts::trainstationscripts::updateMoneyQuests(); }

systems::actors::Actor* findAstronomer() {
    namespace actorsys = systems::actors;
    // An actor's kind is known by its impl pointer; the first match wins.
    for (actorsys::Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &actors::npcs::AstronomerImpl) return a;
    return nullptr;
}

void astronomerWatchesTakeoff(systems::actors::Actor* astronomer) { actors::npcs::astronomer::watchTakeoff(astronomer); }

}  // namespace actors::ship::links
