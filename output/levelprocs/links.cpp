/*
 * Forwards each question to the module that owns the answer and stores nothing itself. Keeping the
 * calls here means links.h needs none of those modules' headers, only the actor type. Apart from
 * placeOf, which tries several sources in turn, each function is a single lookup.
 */
#include "output/levelprocs/links.h"

#include "actors/biggie/biggie.h"
#include "actors/npcs/alby.h"
#include "actors/npcs/appearhide.h"
#include "actors/npcs/astronomer.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/vorore.h"
#include "actors/dabomb.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/multiplayerscripts.h"
#include "scripts/rudodirscripts.h"

namespace levelprocs::links {

bool inTentacoreChaserFight() { return scripts::rudodirscripts::inTentacoreChaserFight(); }
bool gatheringForTheBomb() { return scripts::lunarpenscripts::gatheringForTheBomb(); }
bool checkSpecialBlockHasMoved() { return scripts::multiplayerscripts::checkSpecialBlockHasMoved(); }
uint16_t daBombState() { return static_cast<uint16_t>(actors::dabomb::daBombState); }
uint8_t biggiePhase() { return actors::biggie::state.biggiePhase; }
bool hasCompanion() { return actors::npcs::curVorore() != nullptr; }
bool albyOnCurrentPlanet() { return actors::npcs::alby::onCurrentPlanet(); }

int64_t placeOf(const systems::actors::Actor* actor) {
    // A negative answer means the general lookup has no place for this actor, so the two special
    // characters are tried next.
    if (const int64_t place = actors::npcs::placeOf(actor); place >= 0) return place;
    if (actor->impl == &actors::npcs::AstronomerImpl)
        return actors::npcs::astronomerOf(const_cast<systems::actors::Actor*>(actor)).mode;
    if (actor->impl == &actors::npcs::ChopoImpl) return actors::npcs::npcFieldsOf(actor).variant;
    return -1;
}


}  // namespace levelprocs::links
