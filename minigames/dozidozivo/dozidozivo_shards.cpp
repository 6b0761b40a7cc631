/*
 * Runs the payout as a system: the open function sets the amount and takes tiles and a palette
 * bank, and update then splits the amount into groups that fly along a curve and are credited on
 * arrival. Flight and credit do not depend on the graphics, so a payout without tiles or a bank
 * still pays in full, unseen. The shared state points at the latest payout, which is the one
 * payoutIsFinished asks about.
 */
#include "minigames/dozidozivo/dozidozivo_shards.h"

#include <algorithm>

#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/utils.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "minigames/dozidozivo/sprite_words.h"

namespace minigames::dozidozivo::dozidozivo_shards {

namespace {

namespace sw = sprite_words;
namespace kg = korri::graphics;
using drune::types::Vec2i;

constexpr int32_t kStep = 12;     // of 256 along the curve, a frame
constexpr int64_t kFrameTime = 3;

// The currency's own shard, its turning frames and its colours.
constexpr uint16_t kGraphic = kg::gfxShard;

// Needs a free slot and a positive remainder, both checked by update. An amount of 12 leaves as
// groups of 5, 5 and 2.
void launch(DozidOzivoPayoutSys* s) {
    PayoutShard& p = s->shards[s->count++];
    p = {};
    // The curve bends through a point 100 pixels below the source and up to 64 pixels to either
    // side of it.
    p.control = {s->source.x + (static_cast<int32_t>(korri::utils::prngStep() & 0x7FFF)) - 16384, s->source.y + 25600};
    p.value = std::min<int64_t>(s->remaining, kGroup);
    // One more than kFrameTime, because the same update already counts it down once; the first
    // image thus lasts three frames like the others.
    p.animTimer = 4;
    s->remaining -= p.value;
    // The next update only counts this down, so groups leave on every second frame.
    s->spawnDelay = 1;
}

// Everything read through p must come before the last shard is copied into slot i, since p refers
// to that slot.
void arrive(DozidOzivoPayoutSys* s, int64_t i) {
    const PayoutShard& p = s->shards[i];
    actors::shard::playShardSound();
    actors::shard::collectShard(p.value, actors::shard::kForever);
    actors::shard::createSparkle(p.x + 8, p.y + 8);
    s->shards[i] = s->shards[--s->count];
    s->shards[s->count] = {};
}

const char* getName() { return "dozidOzivoPayoutSys"; }

}  // namespace

PayoutState state;

void dozidOzivoPayoutSys_Procs_update(drune::systems::System* sys) {
    auto* s = static_cast<DozidOzivoPayoutSys*>(sys);
    if (s->remaining > 0) {
        if (s->spawnDelay > 0) {
            --s->spawnDelay;
            if (s->count == 0) return;
        } else if (s->count < kMaxInFlight) {
            launch(s);
        }
    }
    for (int64_t i = 0; i < s->count; ++i) {
        PayoutShard& p = s->shards[i];
        if (--p.animTimer <= 0) {
            p.animTimer = kFrameTime;
            p.frame = (p.frame + 1) % kFrames;
        }
        // Steps of 12 reach 252 after 21 updates; the clamp makes the 22nd exactly 256, the value
        // the arrival test compares with.
        p.t = std::min(p.t + kStep, 256);
        const Vec2i at = drune::utils::bezierLerp(s->source, p.control, s->destination, p.t);
        p.x = at.x >> 8;
        p.y = at.y >> 8;
    }
    for (int64_t i = 0; i < s->count;) {
        if (s->shards[i].t == 256)
            arrive(s, i);
        else
            ++i;
    }
}

void dozidOzivoPayoutSys_Procs_draw(drune::systems::System* sys) {
    auto* s = static_cast<DozidOzivoPayoutSys*>(sys);
    if (s->tile < 0 || s->bank < 0) return;
    for (int64_t i = 0; i < s->count; ++i) {
        const PayoutShard& p = s->shards[i];
        const uint32_t priority = p.t <= 128 ? 3 : 0;
        // attr2 was built with priority 3, so the field must be cleared before 0 can take effect
        // in the second half of the flight.
        const uint32_t tile = ((s->attr2 & ~(3u << 11)) | priority << 11) + static_cast<uint32_t>(p.frame);
        // A refused sprite hides the remaining shards for this frame only; their flight goes on in
        // update.
        if (!sw::putPlain(s->attr0, s->attr1, tile, p.x, p.y)) return;
    }
}

// Credit is given only on arrival, so shards unsent or in flight at this point are dropped; wait
// for payoutIsFinished first.
void dozidOzivoPayoutSys_Procs_close(drune::systems::System* sys) {
    auto* s = static_cast<DozidOzivoPayoutSys*>(sys);
    sw::giveTiles(s->tile);
    s->tile = -1;
    if (s->bank >= 0) kg::releaseObjPal(&kg::palUsages[kg::staticGfxData[kGraphic].paletteId]);
    s->bank = -1;
    sys->procs = nullptr;
    // A payout opened later keeps its pointer when an older one closes.
    if (state.dozidOzivoPayoutSys == s) state.dozidOzivoPayoutSys = nullptr;
}

constexpr drune::systems::SystemProcs dozidOzivoPayoutSys_Procs = {
    .draw = dozidOzivoPayoutSys_Procs_draw,
    .update = dozidOzivoPayoutSys_Procs_update,
    .close = dozidOzivoPayoutSys_Procs_close,
    .getName = getName,
};

bool payoutIsFinished() {
    const DozidOzivoPayoutSys* s = state.dozidOzivoPayoutSys;
    return !s || (s->remaining < 1 && s->count == 0);
}

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(564, minigames_dozidozivo_dozidozivo_shards, moduleInit)
WENDLE_MODULE_STATE(minigames_dozidozivo_dozidozivo_shards, state)

}  // namespace minigames::dozidozivo::dozidozivo_shards

void openDozidOzivoPayoutSys(drune::types::Vec2i source, drune::types::Vec2i destination, int64_t amount) {
    namespace p = minigames::dozidozivo::dozidozivo_shards;
    namespace sw = minigames::dozidozivo::sprite_words;
    namespace kg = korri::graphics;
    auto* s = drune::systems::newSystem<p::DozidOzivoPayoutSys>(&p::dozidOzivoPayoutSys_Procs);
    s->order = 100;
    s->flags = 0;
    s->spawnDelay = 0;
    s->source = source;
    s->destination = destination;
    s->remaining = amount;
    s->tile = sw::takeTiles(p::kFrames);
    sw::copyFrames(s->tile, kg::gfxShard, 0, p::kFrames);
    s->bank = sw::takePalette(kg::staticGfxData[kg::gfxShard]);
    s->attr0 = sw::shapeWord(0, 0);
    s->attr1 = sw::sizeWord(0);
    s->attr2 = sw::tileWord(s->tile < 0 ? 0 : s->tile, 3, s->bank < 0 ? 0 : s->bank);
    p::state.dozidOzivoPayoutSys = s;
    drune::systems::addSystem(s);
}
