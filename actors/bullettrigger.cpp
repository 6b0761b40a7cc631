#include "actors/bullettrigger.h"

#include "actors/prop.h"
#include "actors/prop_links.h"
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
    if (Callback cb = actorsys::dataOf<BulletTrigger>(actor).callback) cb();
}

bool isShot(const Actor* a) {
    const actorsys::ActorImpl* bullet = prop::links::playerBulletKind();
    const actorsys::ActorImpl* charge = prop::links::chargeShotKind();
    return a->impl && ((bullet && a->impl == bullet) || (charge && a->impl == charge));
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
    if (systems::cutscene::scriptInProgress() || (actor->flags & actorsys::afShootable)) return;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!isShot(a) || !prop::overlaps(a->body, actor->body)) continue;
        fire(actor);
        return;
    }
}

uint32_t hit(Actor* actor, const actorsys::HitInfo* info) {
    const actorsys::ActorImpl* charge = prop::links::chargeShotKind();
    if (!info || !info->source || !charge || info->source->impl != charge) return kTurnedAway;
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
