/*
 * Moves two pairs of talking characters: cherubs that glide through the air to a target, and
 * inmates that can be carried by another actor. Each pair shares one template, and an NpcKind
 * fills in its looks, body and script, so a kind and its table differ by data alone. Scripts steer
 * them through the functions at the end, which write the target or the ride into the record;
 * update() then acts on it each frame. The cherubs' talk zones also depend on the saved gate
 * flags.
 */
#include "actors/npcs/movers.h"

#include <algorithm>

#include "actors/npcs/storynpc.h"
#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;
namespace st = starters;

constexpr int32_t kSteer = 51, kMaxSpeed = 358, kDamping = 250;  // 24.8; damping of 256
// Needed because damping rounds down: with 1 unit left to the right the speed is 1 * 250 >> 8 = 0,
// and the cherub stays just short of its target.
constexpr int32_t kArrival = 511;                                // 24.8: under 2 pixels
constexpr int kZoneBelow = 32;                                   // pixels the cherubs' zone reaches below
constexpr uint32_t kGateSealed = 1u << 8, kGateOpened = 1u << 9; // of echelonFlags
constexpr RideRule kRide = {.ease = 51, .topSpeed = 128, .gravity = 76};
constexpr int kLunarPenPlanet = 10, kUpperEchelonPlanet = 15;

// Null on any other planet, so the inmates have no script there.
Starter byPlanet(Starter lunarPen, Starter upperEchelon) {
    switch (systems::world::state.currentPlanet) {
    case kLunarPenPlanet: return lunarPen;
    case kUpperEchelonPlanet: return upperEchelon;
    default: return nullptr;
    }
}

constexpr NpcKind kSour = {.impl = &CherubSourImpl, .name = "CherubSour", .graphic = gfx::gfxNpcCherubSour,
                           .anim = gfx::animNpcCherubSour, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                           .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12, .layer = 50,
                           .script = [](const Npc&) -> Starter { return st::runTalkToCherubsour; }};
constexpr NpcKind kSweet = {.impl = &CherubSweetImpl, .name = "CherubSweet", .graphic = gfx::gfxNpcCherubSweet,
                            .anim = gfx::animNpcCherubSweet, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16,
                            .spriteX = 0, .spriteY = 1, .arrowX = 12, .arrowY = -12, .layer = 50,
                            .script = [](const Npc&) -> Starter { return st::runTalkToCherubsweet; }};
constexpr NpcKind kKlik = {.impl = &KlikImpl, .name = "Klik", .graphic = gfx::gfxNpcKlik, .anim = gfx::animNpcKlik,
                           .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = -16, .spriteX = 0, .spriteY = 1,
                           .arrowX = 12, .arrowY = -11, .layer = 98,
                           .script = [](const Npc&) -> Starter {
                               return byPlanet(st::runLunarPen_TalkToKlik, st::runUpperEchelon_TalkToKlik);
                           }};
constexpr NpcKind kSpatchi = {.impl = &SpatchiImpl, .name = "Spatchi", .graphic = gfx::gfxNpcSpatchi,
                              .anim = gfx::animNpcSpatchi, .bodyW = 32, .bodyH = 32, .bodyX = -16, .bodyY = 0,
                              .spriteX = 0, .spriteY = -31, .arrowX = 12, .arrowY = -35, .marginLeft = 20,
                              .marginRight = 20, .layer = 98,
                              .script = [](const Npc&) -> Starter {
                                  return byPlanet(st::runLunarPen_TalkToSpatchi,
                                                        st::runUpperEchelon_TalkToSpatchi);
                              }};

// Adds no fields, just a kind of its own per character, so that the actor data is started and
// fetched under the right table while the code works on plain CherubFields.
template <const NpcKind& K>
struct CherubOf : CherubFields {
    static constexpr const ActorImpl* kind = K.impl;
};
template <const NpcKind& K>
struct InmateOf : InmateFields {
    static constexpr const ActorImpl* kind = K.impl;
};

// ---- cherubs

int32_t steer(int32_t v, int32_t towards) {
    // The distance left serves as the wanted speed, so a cherub slows down as it comes near. The
    // speed changes by at most 51 before damping: from rest with 1000 to go it is 51 * 250 >> 8 =
    // 49, then 100 * 250 >> 8 = 97. The clamp at 358 leaves a top speed of about 350, or 1.4
    // pixels per frame.
    v = v < towards ? std::min(v + kSteer, towards) : std::max(v - kSteer, towards);
    return (std::clamp(v, -kMaxSpeed, kMaxSpeed) * kDamping) >> 8;
}

template <const NpcKind& K>
struct Cherub {
    using P = NpcProcs<CherubOf<K>, K>;

    static void create(Actor* a, uint32_t param) {
        CherubFields& c = systems::actors::startData<CherubOf<K>>(a);
        createNpc(a, c, K, param);
        // Taken after createNpc, so it is the body's final starting place and the cherub hovers
        // there until a script sets another target.
        c.target = {a->body.x, a->body.y};
    }

    static void update(Actor* a) {
        CherubFields& c = P::of(a);
        c.vx = steer(c.vx, c.target.x - a->body.x);
        c.vy = steer(c.vy, c.target.y - a->body.y);
        // Added straight to the position, with no collision: cherubs pass through walls and
        // floors.
        a->body.x += c.vx;
        a->body.y += c.vy;
        drune::anims::update(c.anim);
        if (cherub::canInteract()) {
            Zone z = zoneOf(a, K.marginLeft, K.marginRight);
            z.bottom += kZoneBelow;
            claimZone(a, z, K.talkers);
        } else {
            // Done in every closed frame, so a player already in the zone loses the talk as soon
            // as the gate flags change.
            releaseAll(a, K.talkers);
        }
    }

    static constexpr ActorImpl table() {
        return {
            .getName = P::getName,
            .create = create,
            .destroy = P::destroy,
            .update = update,
            .draw = P::draw,
            .suspend = P::suspend,
            .resume = P::resume,
            .interact = P::interact,
            .canSpawn = prop::canSpawnByGuard,
        };
    }
};

// ---- inmates

template <const NpcKind& K>
struct Inmate {
    using P = NpcProcs<InmateOf<K>, K>;

    static void update(Actor* a) {
        InmateFields& m = P::of(a);
        // rideStep needs somewhere to report this, but inmates make no use of it. Without a ride
        // nothing here moves them, not even gravity.
        bool seated = false;
        // A ride whose actor is gone (or whose slot went to another kind) ends.
        if (m.riding && !rideStep(a, m.ride, kRide, m.vx, m.vy, seated, K.name)) m.riding = false;
        claimZone(a, zoneOf(a, K.marginLeft, K.marginRight), K.talkers);
        drune::anims::update(m.anim);
    }

    static void draw(Actor* a) { drawWhileShown(a, P::of(a), K, K.graphic); }

    static constexpr ActorImpl table() {
        return {
            .getName = P::getName,
            .create = P::create,
            .destroy = P::destroy,
            .update = update,
            .draw = draw,
            .suspend = P::suspend,
            .resume = P::resume,
            .interact = P::interact,
            .canSpawn = prop::canSpawnByGuard,
        };
    }
};

}  // namespace

constexpr ActorImpl CherubSourImpl = Cherub<kSour>::table();
constexpr ActorImpl CherubSweetImpl = Cherub<kSweet>::table();
constexpr ActorImpl KlikImpl = Inmate<kKlik>::table();
constexpr ActorImpl SpatchiImpl = Inmate<kSpatchi>::table();

namespace cherub {

// Both cherubs keep the same record; the kind decides which check is made.
CherubFields& fieldsOf(Actor* cherub) {
    // Any actor that is not the sour cherub is taken for the sweet one, so callers must pass a
    // cherub.
    if (cherub->impl == &CherubSourImpl) return systems::actors::dataOf<CherubOf<kSour>>(cherub);
    return systems::actors::dataOf<CherubOf<kSweet>>(cherub);
}
// The target is where the body's top left corner goes, in 24.8, not the centre.
void setTarget(Actor* cherub, drune::types::Vec2f point) { fieldsOf(cherub).target = point; }
// Checks x alone, within just under 2 pixels; the cherub may still be rising or sinking when this
// turns true.
bool atTarget(Actor* cherub) {
    const int32_t dx = fieldsOf(cherub).target.x - cherub->body.x;
    return dx >= -kArrival && dx <= kArrival;
}
void faceRight(Actor* cherub) { setMirrored(fieldsOf(cherub), true); }
void setHflip(Actor* cherub, bool flip) { setMirrored(fieldsOf(cherub), flip); }
bool canInteract() {
    const uint32_t f = savedata::sav.echelonFlags;
    // Talk is refused in one case: sealed and not yet opened. The opened bit wins when both are
    // set.
    return !(f & kGateSealed) || (f & kGateOpened);
}

}  // namespace cherub

namespace inmate {

InmateFields& fieldsOf(Actor* inmate) {
    if (inmate->impl == &KlikImpl) return systems::actors::dataOf<InmateOf<kKlik>>(inmate);
    return systems::actors::dataOf<InmateOf<kSpatchi>>(inmate);
}
// Flips the current facing, so a second call undoes the first; faceLeft gives the same result
// however often it is called.
void turn(Actor* inmate) { fieldsOf(inmate).obj.attr1 ^= prop::kHFlip; }
void faceLeft(Actor* inmate) { setMirrored(fieldsOf(inmate), false); }
// A new call replaces the current ride. The ride lasts until rideStep reports that it has ended.
void ride(Actor* inmate, Actor* ridden, drune::types::Vec2f offset) {
    InmateFields& m = fieldsOf(inmate);
    m.riding = true;
    m.ride = rideOn(ridden, offset);
}

}  // namespace inmate

}  // namespace actors::npcs
