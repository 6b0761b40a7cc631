/*
 * Adds a resting bubble at a random point of the actor's rectangle every eighth frame, handing it
 * to the bubble system that create opens.
 */
#include "actors/bubblespawner.h"

#include "actors/prop.h"
#include "korri/utils.h"
#include "systems/bubblefx.h"
#include "systems/world.h"

namespace actors::bubblespawner {

namespace {

using systems::actors::Actor;

constexpr int kEvery = 8;       // frames between bubbles
constexpr int32_t kHoldMin = 30;
constexpr int32_t kHoldSpread = 91;  // holds of 30..120 frames

const char* getName() { return "BubbleSpawner"; }

void create(Actor* actor, uint32_t param) {
    prop::centreBody(actor, prop::paramWidth(param), prop::paramHeight(param));
    actor->flags = systems::actors::afNotObstacle;
    openBubblefxSys();
    systems::bubblefx::setPrio(3);
}

void update(Actor* actor) {
    // The timer is the world's, not the actor's, so several spawners release their bubbles on the
    // same frame.
    if (systems::world::state.globalTimer % kEvery != 0) return;
    // The + 1 takes in the far edge: a width of 16 gives offsets 0 to 16.
    const int32_t r1 = korri::utils::randomBelow(actor->body.w + 1);
    const int32_t r2 = korri::utils::randomBelow(actor->body.h + 1);
    const int32_t r3 = korri::utils::randomBelow(kHoldSpread);
    systems::bubblefx::addBubble({actor->body.x + r1 * 256, actor->body.y + r2 * 256}, {0, 0}, kHoldMin + r3);
}

// The spawner holds no graphics of its own, so there is nothing to draw, return or reclaim.
void nothing(Actor*) {}

}  // namespace

constexpr systems::actors::ActorImpl BubbleSpawnerImpl = {
    .getName = getName,
    .create = create,
    .destroy = nothing,
    .update = update,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
};

}  // namespace actors::bubblespawner
