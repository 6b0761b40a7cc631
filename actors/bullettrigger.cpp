/*
 * Runs a level entity's procedure when a shot reaches an invisible rectangle. The parameter
 * decides at creation which of two paths leads there: a passive trigger searches the actor list
 * for an overlapping shot at each update, while a shootable one waits for its hit to be called.
 * Both paths end in fire.
 */
#include "actors/bullettrigger.h"

#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/prop.h"
#include "systems/cutscene.h"
#include "systems/hitinfo.h"

namespace actors::bullettrigger {

namespace {

namespace actorsys = systems::actors;
using systems::actors::Actor;

constexpr uint8_t kLayer = 5;
constexpr uint32_t kShootableBit = 1u << 2;
constexpr uint32_t kAbsorbed = 0;
constexpr uint32_t kTurnedAway = 4;

using Callback = void (*)();

struct BulletTrigger {
    static constexpr const actorsys::ActorImpl* kind = &BulletTriggerImpl;
    Callback callback = nullptr;
};

void fire(Actor* actor) {
    // An entity without a procedure leaves a trigger that does nothing.
    if (Callback cb = actorsys::dataOf<BulletTrigger>(actor).callback) cb();
}

// The player's shots: its bullets and its charge shots.
bool isShot(const Actor* a) {
    return a->impl == &actors::bullet::BulletImpl || a->impl == &actors::chargeshot::ChargeShotImpl;
}

const char* getName() { return "BulletTrigger"; }

void create(Actor* actor, uint32_t param) {
    BulletTrigger& t = actorsys::startData<BulletTrigger>(actor);
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    actor->flags = (param & kShootableBit) ? actorsys::afShootable : actorsys::afNotObstacle;
    actor->layer = kLayer;
    t.callback = prop::entityProc<Callback>(actor);
}

void update(Actor* actor) {
    // A shootable trigger stops here, so a charge shot counts once, through hit, and not again by
    // overlap.
    if (systems::cutscene::scriptInProgress() || (actor->flags & actorsys::afShootable)) return;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!isShot(a) || !prop::overlaps(a->body, actor->body)) continue;
        fire(actor);
        // Two shots inside still run the procedure once a frame, and the list is not walked on
        // after a callback that may have changed it.
        return;
    }
}

uint32_t hit(Actor* actor, const actorsys::HitInfo* info) {
    if (!info || !info->source || info->source->impl != &actors::chargeshot::ChargeShotImpl) return kTurnedAway;
    fire(actor);
    return kAbsorbed;
}

void nothing(Actor*) {}

}  // namespace

constexpr actorsys::ActorImpl BulletTriggerImpl = {
    .getName = getName,
    .create = create,
    .destroy = nothing,
    .update = update,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .hit = hit,
};

}  // namespace actors::bullettrigger
