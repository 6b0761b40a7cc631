// A stand-in for the submarine's body, enough to carry its companions: it
// makes the pilot and then the nose where it is made, drifts by its own
// velocity, keeps the pilot in the cockpit and the attached nose at the
// bow, advances the pilot's animation and fills her tiles when it draws.
#pragma once

#include <cstdint>

#include "actors/mamacuda/mamacuda.h"
#include "drune/anims.h"
#include "systems/actors.h"

namespace bodydouble {

namespace mamacuda = actors::mamacuda;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::ActorRef;

inline const char* getName() { return "SubmarineDouble"; }
inline void create(Actor* a, uint32_t);
inline void destroy(Actor* a);
inline void update(Actor* a);
inline void draw(Actor* a);

inline constexpr ActorImpl BodyDoubleImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
};

struct BodyDouble {
    static constexpr const ActorImpl* kind = &BodyDoubleImpl;

    int32_t vx = 0, vy = 0;
    ActorRef pilot, nose;
};

inline BodyDouble& of(Actor* a) { return systems::actors::dataOf<BodyDouble>(a); }

// The corner of the 64 x 64 picture: 9 pixels left of the body, 20 above.
inline int32_t cornerX(const Actor* a) { return a->body.x - 9 * 256; }
inline int32_t cornerY(const Actor* a) { return a->body.y - 20 * 256; }

inline void place(Actor* a) {
    BodyDouble& b = of(a);
    if (Actor* p = b.pilot.get()) mamacuda::setPos(p, {cornerX(a) + 19 * 256, cornerY(a)});
    Actor* n = b.nose.get();
    if (n && mamacuda::noseOf(n).state == mamacuda::nsAttached) mamacuda::setPos(n, {cornerX(a) + 55 * 256, cornerY(a) + 19 * 256});
}

inline void create(Actor* a, uint32_t) {
    BodyDouble& b = systems::actors::startData<BodyDouble>(a);
    const drune::types::Vec2f at = {a->body.x, a->body.y};
    b.pilot = ActorRef(systems::actors::createImpl(&mamacuda::MamacudaPilotImpl, at, 0));
    b.nose = ActorRef(systems::actors::createImpl(&mamacuda::MamacudaNoseImpl, at, 0));
    a->body.x -= 32 * 256;
    a->body.y -= 32 * 256;
    a->body.w = 48;
    a->body.h = 37;
    a->layer = 101;
    place(a);
}

inline void destroy(Actor* a) {
    BodyDouble& b = of(a);
    if (Actor* n = b.nose.get()) systems::actors::destroyActor(n);
    if (Actor* p = b.pilot.get()) systems::actors::destroyActor(p);
}

inline void update(Actor* a) {
    BodyDouble& b = of(a);
    a->body.x += b.vx;
    a->body.y += b.vy;
    if (Actor* p = b.pilot.get()) drune::anims::update(mamacuda::pilotOf(p).anim);
    place(a);
}

inline void draw(Actor* a) {
    if (Actor* p = of(a).pilot.get()) mamacuda::fillPilotTiles(p);
}

}  // namespace bodydouble
