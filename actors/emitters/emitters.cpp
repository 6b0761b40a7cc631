/*
 * Makes timed smoke and sparks from bodies that draw nothing themselves and hold no graphics, so
 * draw, suspend and resume are empty. The smoke spawner counts down its own lifetime, which sets
 * both its chance of a puff and the edge it leaves from. The spark emitter keeps no clock: it
 * follows the world's global timer, so emitters act on the same frames.
 */
#include "actors/emitters/emitters.h"

#include "actors/prop.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/world.h"

namespace actors::emitters {

namespace {

using drune::types::Vec2f;
using systems::actors::dataOf;

void nothing(Actor*) {}

// ---- the smoke spawner

struct SmokeSpawner {
    static constexpr const ActorImpl* kind = &SmokeSpawnerImpl;

    int32_t lifetime = kSmokeLifetime;
    int64_t cooldown = 0;
};

const char* smokeName() { return "SmokeSpawner"; }

void smokeCreate(Actor* actor, uint32_t) {
    systems::actors::startData<SmokeSpawner>(actor);
    actor->flags = systems::actors::afNotObstacle;
}

// A puff from an edge, chosen by the lifetime: bottom, left, right, top on
// the even steps of eight, none on the odd ones.
void puffFromEdge(const Actor* actor, int32_t lifetime, int32_t o) {
    const drune::types::Body& b = actor->body;
    const int32_t x = b.x >> 8, y = b.y >> 8;
    int32_t px = 0, py = 0;
    switch (lifetime % 8) {
        case 0: px = x + o, py = y + b.h; break;
        case 2: px = x, py = y + o; break;
        case 4: px = x + b.w, py = y + o; break;
        case 6: px = x + o, py = y; break;
        default: return;
    }
    systems::gunfx::puff({px * 256, py * 256});
}

void smokeUpdate(Actor* actor) {
    SmokeSpawner& s = dataOf<SmokeSpawner>(actor);
    // Drawn before any return, so an update takes one random step whether or not it puffs.
    const uint32_t r = korri::utils::prngStep();
    if (--s.lifetime <= 0) {
        systems::actors::destroyActor(actor);
        return;
    }
    if (s.cooldown > 0) {
        --s.cooldown;
        return;
    }
    // Passes surely down to 255, then ever less often: at 64 in 65 of 256 values of the low byte.
    if (s.lifetime < static_cast<int32_t>(r % 256)) return;
    // Four updates are skipped, so tries come at best every fifth. Lifetimes 511, 506, 501, 496
    // give 7, 2, 5, 0 modulo 8: none, left, none, bottom.
    s.cooldown = 4;
    puffFromEdge(actor, s.lifetime, static_cast<int32_t>(r % 32));
}

// ---- the spark emitter

struct SparkEmitter {
    static constexpr const ActorImpl* kind = &SparkEmitterImpl;

    bool puffs = false;
};

const char* sparkName() { return "SparkEmitter"; }

void sparkCreate(Actor* actor, uint32_t param) {
    SparkEmitter& e = systems::actors::startData<SparkEmitter>(actor);
    actor->flags = systems::actors::afNotObstacle;
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    e.puffs = (param & 4) != 0;
}

void sparkUpdate(Actor* actor) {
    const SparkEmitter& e = dataOf<SparkEmitter>(actor);
    const drune::types::Body& b = actor->body;
    const int64_t t = systems::world::state.globalTimer;
    if (e.puffs && t % 8 == 0) {
        // The + 1 lets the far edge be hit: width 32 gives 0 to 32.
        const int32_t x = (b.x >> 8) + korri::utils::randomBelow(b.w + 1);
        const int32_t y = (b.y >> 8) + korri::utils::randomBelow(b.h + 1);
        systems::gunfx::puff({x * 256, y * 256});
    }
    // Every 4th frame of the first half of each 64-frame cycle, one in two.
    if ((t & 0x23) != 0 || !(korri::utils::prngStep() & 1)) return;
    const int32_t dx = korri::utils::randomBelow(b.w + 1) - b.w / 2;
    const int32_t dy = korri::utils::randomBelow(b.h + 1) - b.h / 2;
    const Vec2f at = {b.x + b.w * 128 + dx * 256, b.y + b.h * 128 + dy * 256};
    // The second vector is a quarter of the offset from the centre, so it points outwards, less
    // 768 (3 pixels) to lean it up: dx 8 and dy 8 give 512 and -256.
    systems::debris::createSparkDebris(at, {dx * 256 / 4, dy * 256 / 4 - 768});
}

}  // namespace

constexpr ActorImpl SmokeSpawnerImpl = {
    .getName = smokeName,
    .create = smokeCreate,
    .destroy = nothing,
    .update = smokeUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

constexpr ActorImpl SparkEmitterImpl = {
    .getName = sparkName,
    .create = sparkCreate,
    .destroy = nothing,
    .update = sparkUpdate,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .canSpawn = prop::canSpawnByGuard,
};

int32_t smokeLifetime(Actor* spawner) { return dataOf<SmokeSpawner>(spawner).lifetime; }

}  // namespace actors::emitters
