#include "actors/trigger.h"

#include "actors/prop.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/cutscene.h"
#include "systems/multiplayer.h"
#include "systems/world.h"

namespace actors::trigger {

constinit State state = {};

namespace {

namespace actorsys = systems::actors;
using systems::actors::Actor;
using systems::actors::dataOf;

using Proc = void (*)();
constexpr uint32_t kDuringScripts = 1u << 28;

struct Trigger {
    static constexpr const actorsys::ActorImpl* kind = &TriggerImpl;

    Proc proc = nullptr;
    bool inside = false;  // a player was inside at the last update that was not blocked
    bool fired = false;   // the latch: set when it fires, cleared once nobody is inside
    bool duringScripts = false;
    bool toldNoProc = false;  // the log heard once that it has no procedure
};

const char* getName() { return "Trigger"; }

void create(Actor* actor, uint32_t param) {
    Trigger& t = actorsys::startData<Trigger>(actor);
    actor->flags = actorsys::afNotObstacle;
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    t.proc = prop::entityProc<Proc>(actor);
    t.duringScripts = param & kDuringScripts;
}

// Every trigger of the levels has a procedure; one whose level procedure is
// not written calls nothing.
void fire(Actor* actor, Trigger& t, int64_t playerId) {
    t.fired = true;
    triggerPlayerId = playerId;
    if (t.proc) {
        t.proc();
    } else if (!t.toldNoProc) {
        t.toldNoProc = true;
        korri::logf("Trigger at (%d, %d) has no procedure; it calls nothing.", actor->body.x >> 8,
                    actor->body.y >> 8);
    }
}

// The player's body or one of its images a level width to either side (the
// levels wrap sideways): a trigger that a world wrap, or a system keeping the
// actors in the player's copy of the level, moved a width away from him still
// lies under him there.
bool overlapsWrapped(drune::types::Body player, const drune::types::Body& body) {
    const auto width = static_cast<int32_t>(systems::world::state.width * 16 * 256);
    for (const int32_t dx : {0, -width, width}) {
        drune::types::Body image = player;
        image.x += dx;
        if (prop::overlapsExactly(image, body)) return true;
    }
    return false;
}

void update(Actor* actor) {
    Trigger& t = dataOf<Trigger>(actor);
    const bool blocked = systems::cutscene::scriptInProgress() && !t.duringScripts;
    const bool wasInside = t.inside;
    int first = -1;
    for (int i = systems::multiplayer::mplayerCount() - 1; i >= 0; --i)
        if (overlapsWrapped(systems::multiplayer::mplayerBody(i), actor->body)) first = i;
    if (first < 0) {
        t.inside = false;
        if (!blocked) t.fired = false;
        return;
    }
    t.inside = !blocked;
    if (wasInside || blocked || t.fired) return;
    fire(actor, t, systems::multiplayer::mplayerId(first));
}

void nothing(Actor*) {}

}  // namespace

constexpr actorsys::ActorImpl TriggerImpl = {
    .getName = getName,
    .create = create,
    .destroy = nothing,
    .update = update,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

void moduleInit() { state = {}; }
WENDLE_MODULE(534, actors_trigger, moduleInit)
WENDLE_MODULE_STATE(actors_trigger, state)

}  // namespace actors::trigger
