/*
 * Moves players' bodies out of an unseen rectangle by subtracting, on each update, the separation
 * measured from the box to the player; nothing is remembered between frames.
 */
#include "actors/repelbox.h"

#include "actors/prop.h"
#include "drune/types.h"
#include "systems/multiplayer.h"

namespace actors::repelbox {

namespace {

namespace actorsys = systems::actors;
using systems::actors::Actor;

constexpr uint8_t kLayer = 40;  // before the actors of the default layer

const char* getName() { return "RepelBox"; }

void create(Actor* actor, uint32_t param) {
    actor->flags = 0;
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    actor->layer = kLayer;
}

void update(Actor* actor) {
    for (int i = 0; i < systems::multiplayer::mplayerCount(); ++i) {
        // A reference, so the subtractions below move the player's real body and not a copy.
        drune::types::Body& player = systems::multiplayer::mplayerBodyRef(i);
        const drune::types::Vec2i s = drune::types::getSeparation(actor->body, player);
        player.x -= s.x;
        player.y -= s.y;
    }
}

void nothing(Actor*) {}

}  // namespace

constexpr actorsys::ActorImpl RepelBoxImpl = {
    .getName = getName,
    .create = create,
    .destroy = nothing,
    .update = update,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .canSpawn = prop::canSpawnByGuard,
};

}  // namespace actors::repelbox
