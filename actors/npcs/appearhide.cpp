/*
 * Two small state machines share their fields, their drawing and most of their actor table. A
 * script sets a state through setState, which stores it and starts the matching animation, shown
 * or hidden. The update functions wait for a passing state's animation to end and then call
 * setState for the resting state that follows; leaving a resting state is left to the callers.
 * Standing is the one state in which the updates claim the talk zone.
 */
#include "actors/npcs/appearhide.h"

#include "actors/npcs/storynpc.h"
#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "systems/dustfx.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;
using systems::actors::afNoDraw;

constexpr uint16_t kEmptyAnim = 0;

constexpr NpcKind kChopo = {.impl = &ChopoImpl, .name = "Chopo", .graphic = gfx::gfxNpcChopo,
                            .anim = kEmptyAnim, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                            .spriteX = 0, .spriteY = -30, .arrowX = 12, .arrowY = -27,
                            .script = [](const Npc&) -> Starter { return starters::runTalkToChopo; }};
constexpr NpcKind kPrecise = {.impl = &PreciseImpl, .name = "Precise", .graphic = gfx::gfxNpcPrecise,
                              .anim = kEmptyAnim, .bodyW = 32, .bodyH = 32, .bodyX = -20, .bodyY = -12,
                              .spriteX = 0, .spriteY = -31, .arrowX = 12, .arrowY = -19,
                              .script = [](const Npc&) -> Starter { return starters::runTalkToPrecise; }};

// Both characters have the same fields, but each needs a type of its own whose kind points at its
// own actor table.
template <const NpcKind& K>
struct PopperOf : PopperFields {
    static constexpr const ActorImpl* kind = K.impl;
};
using C = NpcProcs<PopperOf<kChopo>, kChopo>;
using P = NpcProcs<PopperOf<kPrecise>, kPrecise>;

// Shown or hidden, with the animation of the new state.
void show(Actor* a, PopperFields& f, bool shown, uint16_t anim) {
    a->flags = shown ? (a->flags & ~afNoDraw) : (a->flags | afNoDraw);
    prop::startAnim(f.anim, anim);
}

void puff(const Actor* a) {
    // The point is the middle of the body across and 16 pixels above its bottom edge: a 32 by 32
    // body at pixel (100, 50) gives (116, 66).
    systems::dustfx::create({static_cast<int32_t>((a->body.x + a->body.w * 128) >> 8),
                             static_cast<int32_t>(((a->body.y + a->body.h * 256) >> 8) - 16)},
                            1);
}

template <const NpcKind& K, class Proc>
constexpr ActorImpl popperTable(void (*create)(Actor*, uint32_t), void (*update)(Actor*)) {
    return {
        .getName = Proc::getName,
        .create = create,
        .destroy = Proc::destroy,
        .update = update,
        .draw = [](Actor* a) { drawWhileShown(a, Proc::of(a), K, K.graphic); },
        .suspend = Proc::suspend,
        .resume = Proc::resume,
        .interact = Proc::interact,
        .canSpawn = prop::canSpawnByGuard,
    };
}

// ---- Chopo: a new one starts hidden, with a puff

void chopoCreate(Actor* a, uint32_t param) {
    createNpc(a, systems::actors::startData<PopperOf<kChopo>>(a), kChopo, param);
    // Must come after createNpc, because the puff is placed from the body and setState works on
    // the actor's fields.
    chopo::setState(a, chHidden);
}

void chopoUpdate(Actor* a) {
    PopperFields& f = C::of(a);
    switch (f.state) {
    case chStanding: claimZone(a, zoneOf(a, kChopo.marginLeft, kChopo.marginRight), kChopo.talkers); break;
    case chSinking:
        if (prop::animFinished(f.anim)) chopo::setState(a, chHidden);
        break;
    case chRising:
        if (prop::animFinished(f.anim)) chopo::setState(a, chStanding);
        break;
    default: break;
    }
    // Runs after the switch, so an animation that ends here changes the state on the next update,
    // and one started by setState gets its first step at once.
    drune::anims::update(f.anim);
}

// ---- Precise: made in the state of her parameter

void preciseCreate(Actor* a, uint32_t param) {
    createNpc(a, systems::actors::startData<PopperOf<kPrecise>>(a), kPrecise, param);
    // The low two bits are not part of the state: a parameter of 9 gives 2, prAppearing, and 0 to
    // 3 give prStanding. A state above prHiding is stored but starts no animation.
    precise::setState(a, static_cast<uint8_t>(param >> 2));
}

void preciseUpdate(Actor* a) {
    PopperFields& f = P::of(a);
    switch (f.state) {
    case prAppearing:
        if (prop::animFinished(f.anim)) precise::setState(a, prStanding);
        break;
    case prHiding:
        if (prop::animFinished(f.anim)) precise::setState(a, prHidden);
        break;
    case prStanding: claimZone(a, zoneOf(a, kPrecise.marginLeft, kPrecise.marginRight), kPrecise.talkers); break;
    default: break;
    }
    // Checked after the switch, so the update that finishes appearing no longer releases; claiming
    // begins with the next one.
    if (f.state != prStanding) releaseAll(a, kPrecise.talkers);
    drune::anims::update(f.anim);
}

}  // namespace

constexpr ActorImpl ChopoImpl = popperTable<kChopo, C>(chopoCreate, chopoUpdate);
constexpr ActorImpl PreciseImpl = popperTable<kPrecise, P>(preciseCreate, preciseUpdate);

namespace chopo {
PopperFields& fieldsOf(Actor* chopo) { return C::of(chopo); }
void setState(Actor* chopo, uint8_t state) {
    PopperFields& f = C::of(chopo);
    f.state = state;
    switch (state) {
    case chHidden:
        show(chopo, f, false, kEmptyAnim);
        puff(chopo);
        break;
    case chRising:
        show(chopo, f, true, gfx::animNpcChopoRise);
        puff(chopo);
        break;
    case chStanding: show(chopo, f, true, gfx::animNpcChopoStand); break;
    // chopoUpdate claims the zone but does not release it, so the talk is given up here.
    case chSinking:
        show(chopo, f, true, gfx::animNpcChopoSink);
        releaseAll(chopo, kChopo.talkers);
        break;
    default: break;
    }
}
}  // namespace chopo

namespace precise {
PopperFields& fieldsOf(Actor* precise) { return P::of(precise); }
void setState(Actor* precise, uint8_t state) {
    PopperFields& f = P::of(precise);
    f.state = state;
    switch (state) {
    case prStanding: show(precise, f, true, gfx::animNpcPreciseStand); break;
    case prHidden: show(precise, f, false, kEmptyAnim); break;
    case prAppearing: show(precise, f, true, gfx::animNpcPreciseAppear); break;
    case prHiding: show(precise, f, true, gfx::animNpcPreciseHide); break;
    default: break;
    }
}
}  // namespace precise

}  // namespace actors::npcs
