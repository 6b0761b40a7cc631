#include "output/levelprocs/links.h"

#include "actors/biggie/biggie.h"
#include "actors/npcs/astronomer.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/vorore.h"
#include "actors/standins/standin.h"
#include "korri/modules.h"

namespace levelprocs::links {

constinit State state = {};

bool inTentacoreChaserFight() { return state.tentacoreChaserFight; }
bool gatheringForTheBomb() { return state.gatheringForTheBomb; }
bool checkSpecialBlockHasMoved() { return state.specialBlockHasMoved; }
uint16_t daBombState() { return state.daBombState; }
uint8_t biggiePhase() { return actors::biggie::state.biggiePhase; }
bool hasCompanion() { return actors::npcs::curVorore() != nullptr; }
bool albyOnCurrentPlanet() { return state.albyOnCurrentPlanet; }
void restoreAllShardrockSpawners() { ++state.shardrockRestores; }

int64_t placeOf(const systems::actors::Actor* actor) {
    if (const int64_t place = actors::npcs::placeOf(actor); place >= 0) return place;
    if (actor->impl == &actors::npcs::AstronomerImpl)
        return actors::npcs::astronomerOf(const_cast<systems::actors::Actor*>(actor)).mode;
    // Chopo is still a stand-in: his marker keeps the parameter.
    if (!actors::standins::isStandin(actor)) return -1;
    return actors::standins::markerOf(actor).param >> 2 & 0xFF;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(542, levelprocs_links, moduleInit)
WENDLE_MODULE_STATE(levelprocs_links, state)

}  // namespace levelprocs::links
