/*
 * Moves the cars of a shaft upwards and draws its foot and head, with one shared picture and
 * palette bank for each of the three kinds. openElevatorSys must run before the actors are
 * created: create and destroy count their kind's users in the system, the first user takes tiles
 * and the last gives them back. The foot's update counts down and makes cars; a car's update moves
 * itself, then the actors and players on it, until its lifetime ends. The system steps one
 * animation for all cars and frees and retakes the tiles on suspend and resume.
 */
#include "actors/elevators.h"

#include "actors/prop.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/utils.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::elevators {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace actorsys = systems::actors;
namespace mp = systems::multiplayer;
namespace camera = drune::systems::camera;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint16_t kGraphics[3] = {gfx::gfxElevatorTop, gfx::gfxElevatorBottom, gfx::gfxElevatorCar};
constexpr int kTileCounts[3] = {16, 8, 8};
constexpr int kAlignShifts[3] = {4, 3, 3};
constexpr int kPriorities[3] = {1, 1, 2};
constexpr uint8_t kCarLayer = 101, kTopLayer = 160;
constexpr uint8_t kSystemOrder = 110;
// 24.8 pixels a frame, negative is up: -256 is one pixel up.
constexpr int32_t kCarSpeed = -256;
constexpr int64_t kSendInterval = 80, kDisabledWait = 40;
constexpr int64_t kSendRange = 400;  // pixels either side
constexpr int64_t kHalfScreen = 90;

struct Car {
    static constexpr const ActorImpl* kind = &ElevatorImpl;
    Vec2f vel = {0, kCarSpeed};  // the second word is the vertical speed riders read
    prop::SpriteWords words = {};
    // Frames left. createElevator sets it after the create; a car left at 0 drops to -1 and goes
    // in its first update.
    int64_t lifetime = 0;
};

struct Bottom {
    static constexpr const ActorImpl* kind = &ElevatorBottomImpl;
    prop::SpriteWords words = {};
    int64_t sendTimer = 0;
    uint64_t shaftLength = 0;  // 16-pixel units
};

struct Top {
    static constexpr const ActorImpl* kind = &ElevatorTopImpl;
    prop::SpriteWords words = {};
};

const gfx::GfxData& graphicOf(int part) { return gfx::staticGfxData[kGraphics[part]]; }

void copyPicture(int part, uint16_t frame) {
    ElevatorSys* s = state.elevatorSys;
    if (!s || s->tiles[part] < 0) return;
    const gfx::GfxData& g = graphicOf(part);
    korri::utils::memcpy32(tiles::objTileMem(static_cast<int>(s->tiles[part])), gfx::frameWords(g, frame), g.frameSize);
}

void takePart(int part) {
    ElevatorSys* s = state.elevatorSys;
    const gfx::GfxData& g = graphicOf(part);
    s->tiles[part] = tiles::allocObjTiles(kTileCounts[part], kAlignShifts[part]);
    s->banks[part] = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    // The car's frame is copied at once, since sysDraw copies it just when the timer stands at 2;
    // the other two wait for their next draw.
    if (part == kCar)
        copyPicture(kCar, static_cast<uint16_t>(s->carFrame));
    else
        s->dirty[part] = 1;
}

void givePart(int part) {
    ElevatorSys* s = state.elevatorSys;
    // Nothing to give if a suspend already did: the last user may go while the system is
    // suspended, and the tiles must not be freed twice.
    if (s->tiles[part] < 0) return;
    tiles::freeObjTiles(static_cast<int>(s->tiles[part]));
    gfx::releaseObjPal(&gfx::palUsages[graphicOf(part).paletteId]);
    s->tiles[part] = -1;
}

void addUser(int part) {
    ElevatorSys* s = state.elevatorSys;
    if (s && s->users[part]++ == 0) takePart(part);
}

void dropUser(int part) {
    ElevatorSys* s = state.elevatorSys;
    if (s && s->users[part] > 0 && --s->users[part] == 0) givePart(part);
}

// The words of a kind's sprite with the system's tile and bank.
prop::SpriteWords wordsFor(int part, prop::SpriteWords w) {
    const ElevatorSys* s = state.elevatorSys;
    if (!s || s->tiles[part] < 0) return w;
    prop::setTile(w, static_cast<int>(s->tiles[part]));
    prop::setBank(w, static_cast<int>(s->banks[part]));
    return w;
}

void drawPart(Actor* actor, int part, prop::SpriteWords& w, int32_t topLimit) {
    ElevatorSys* s = state.elevatorSys;
    if (!s || s->tiles[part] < 0) return;
    // dirty has entries for top and bottom alone, so the car must be ruled out before it is
    // indexed. The copy comes before the culling, as the flag is shared by all actors of the kind.
    if (part != kCar && s->dirty[part]) {
        copyPicture(part, 0);
        s->dirty[part] = 0;
    }
    const Vec2i at = prop::screenOf(actor);
    if (at.x < -32 || at.x > 319 || at.y < topLimit || at.y > 179) return;
    w = wordsFor(part, w);
    prop::putSprite(w, at.x, at.y);
}

// ---------------------------------------------------------------- the system

void sysUpdate(drune::systems::System*) {
    ElevatorSys* s = state.elevatorSys;
    // With cars about, the timer runs 2, 1, 0 and then back to 2 with the next frame, so a frame
    // lasts three updates. With none it rests at 1 and the frame stands.
    if (s->users[kCar] < 1) {
        s->carTimer = 1;
    } else if (s->carTimer < 1) {
        s->carTimer = 2;
        s->carFrame = s->carFrame >= 2 ? 0 : s->carFrame + 1;
    } else {
        --s->carTimer;
    }
}

void sysDraw(drune::systems::System*) {
    ElevatorSys* s = state.elevatorSys;
    if (s->carTimer == 2) copyPicture(kCar, static_cast<uint16_t>(s->carFrame));
}

void sysSuspend(drune::systems::System*) {
    // The user counts stay as they are: sysResume reads them to know which tiles to take again.
    for (int part = 0; part < 3; ++part)
        if (state.elevatorSys->users[part] > 0) givePart(part);
}

void sysResume(drune::systems::System*) {
    for (int part = 0; part < 3; ++part)
        if (state.elevatorSys->users[part] > 0 && state.elevatorSys->tiles[part] < 0) takePart(part);
}

void sysClose(drune::systems::System* sys) {
    sys->procs = nullptr;
    // Actors destroyed after this find a null pointer and leave the counts alone.
    state.elevatorSys = nullptr;
}

const char* sysName() { return "elevatorSys"; }

constexpr drune::systems::SystemProcs elevatorSys_Procs = {
    .draw = sysDraw,
    .update = sysUpdate,
    .close = sysClose,
    .suspend = sysSuspend,
    .resume = sysResume,
    .getName = sysName,
};

// ---------------------------------------------------------------- the car

const char* carName() { return "Elevator"; }

void carCreate(Actor* actor, uint32_t) {
    Car& c = actorsys::startData<Car>(actor);
    actor->layer = kCarLayer;
    actor->flags = actorsys::afRideable | actorsys::afPreciseRideEdges;
    actor->body.w = 32;
    actor->body.h = 16;
    c.words = prop::spriteWords(kGraphics[kCar], kPriorities[kCar]);
    addUser(kCar);
}

void carDestroy(Actor* actor) {
    dropUser(kCar);
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields f = mp::mplayerFields(i);
        if (f.ride.get() == actor) f.ride = {};
    }
}

// Order matters: the car moves first, so that carried actors are matched against its new top; then
// the lifetime may end it, in which case the riders are not moved; last come the riders.
void carUpdate(Actor* actor) {
    Car& c = dataOf<Car>(actor);
    Body& b = actor->body;
    const int32_t oldTop = b.y >> 8;
    b.y += c.vel.y;
    const int32_t top = b.y >> 8;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!a->impl || a == actor || !(a->flags & actorsys::afCarriable)) continue;
        const Body& o = a->body;
        // The lowest pixel row of the actor: at y 84 with height 16 it is 99. A car whose top
        // moves from 100 to 99 now shares that row, and the actor is set to y 83, its feet on row
        // 98, just above the car.
        const int64_t lowest = ((int64_t{o.y} + int64_t{o.h} * 256) >> 8) - 1;
        const bool across = (o.x >> 8) < (b.x >> 8) + b.w && (b.x >> 8) < (o.x >> 8) + o.w;
        if (lowest != top || !across) continue;
        a->body.y = (top - o.h) * 256;
        actorsys::setOwnVelocityY(a, 0);
        a->flags |= actorsys::afCarried;
    }
    const bool ridden = mp::mplayerRiding(actor) >= 0;
    --c.lifetime;
    // Ridden, the car gets one update more. With lifetime 33 it goes in its 33rd update unridden
    // and in its 34th ridden.
    if (c.lifetime <= (ridden ? -1 : 0)) return actorsys::destroyActor(actor);
    const Vec2f move = {0, (top - oldTop) * 256};
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        if (mp::mplayerFields(i).ride.get() != actor) continue;
        if (systems::world::isMultiplayerMode())
            mp::mplayerMoveBy(i, move);
        else
            systems::player::moveBy(move);
    }
}

void carDraw(Actor* actor) { drawPart(actor, kCar, dataOf<Car>(actor).words, -16); }
void carResume(Actor* actor) {
    Car& c = dataOf<Car>(actor);
    c.words = wordsFor(kCar, c.words);
}

void carRideHitbox(Actor* actor, int64_t box[5]) {
    const Body& b = actor->body;
    box[0] = b.x >> 8;
    box[1] = b.y >> 8;
    box[2] = box[0] + 32;
    box[3] = box[1] + 16;
    // The car's top before this frame's move: top 99 and speed -256 give 99 + 1 = 100.
    box[4] = box[1] - (dataOf<Car>(actor).vel.y >> 8);
}

// ---------------------------------------------------------------- the foot

const char* bottomName() { return "ElevatorBottom"; }

void bottomCreate(Actor* actor, uint32_t param) {
    Bottom& f = actorsys::startData<Bottom>(actor);
    actor->body.x -= 16 * 256;
    actor->body.y -= 8 * 256;
    actor->body.w = 32;
    actor->body.h = 16;
    if (!(param & (1u << 11))) actor->flags |= actorsys::afNeverDespawn;
    // Bits 2-10: param 0x14 gives 5, a shaft of 80 pixels.
    f.shaftLength = param >> 2 & 0x1FF;
    f.words = prop::spriteWords(kGraphics[kBottom], kPriorities[kBottom]);
    addUser(kBottom);
}

void bottomDestroy(Actor*) { dropUser(kBottom); }

void bottomUpdate(Actor* actor) {
    Bottom& f = dataOf<Bottom>(actor);
    if (elevatorsDisabled) {
        // Held at 40 while disabled, so after the flag clears the next try comes in the 40th
        // update.
        f.sendTimer = kDisabledWait;
        return;
    }
    if (--f.sendTimer >= 1) return;
    // Refilled before the range checks: a foot that fails them waits the whole 80 updates for its
    // next try.
    f.sendTimer = kSendInterval;
    const Body& b = actor->body;
    const int64_t dx = (mp::mplayerBody(0).x >> 8) - (b.x >> 8);
    if (dx < -kSendRange || dx > kSendRange) return;
    if ((b.y >> 8) <= camera::cameraCenter.y - kHalfScreen) return;
    // One pixel low, so the first update brings the car level with the foot. Length 5 gives
    // lifetime 81: unridden, it goes in the update that reaches 80 pixels above the foot's top.
    createElevator({b.x, b.y + 256}, static_cast<int64_t>(f.shaftLength) * 16 + 1);
}

void bottomDraw(Actor* actor) { drawPart(actor, kBottom, dataOf<Bottom>(actor).words, -16); }
void bottomResume(Actor* actor) {
    Bottom& f = dataOf<Bottom>(actor);
    f.words = wordsFor(kBottom, f.words);
}

// The offsets are not used; what a wrap does here is to let the foot despawn.
void bottomWrap(Actor* actor, int64_t, int64_t) { actor->flags &= ~actorsys::afNeverDespawn; }

// ---------------------------------------------------------------- the head

const char* topName() { return "ElevatorTop"; }

void topCreate(Actor* actor, uint32_t) {
    Top& t = actorsys::startData<Top>(actor);
    actor->layer = kTopLayer;
    actor->body.x -= 16 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = actor->body.h = 32;
    t.words = prop::spriteWords(kGraphics[kTop], kPriorities[kTop]);
    addUser(kTop);
}

void topDestroy(Actor*) { dropUser(kTop); }
void nothing(Actor*) {}
void topDraw(Actor* actor) { drawPart(actor, kTop, dataOf<Top>(actor).words, -32); }
void topResume(Actor* actor) {
    Top& t = dataOf<Top>(actor);
    t.words = wordsFor(kTop, t.words);
}

}  // namespace

// None of the three kinds names a suspend, as the tiles belong to the system and sysSuspend gives
// them back.
constexpr ActorImpl ElevatorImpl = {
    .getName = carName,
    .create = carCreate,
    .destroy = carDestroy,
    .update = carUpdate,
    .draw = carDraw,
    .resume = carResume,
    .getRideHitbox = carRideHitbox,
};

constexpr ActorImpl ElevatorBottomImpl = {
    .getName = bottomName,
    .create = bottomCreate,
    .destroy = bottomDestroy,
    .update = bottomUpdate,
    .draw = bottomDraw,
    .resume = bottomResume,
    .wrap = bottomWrap,
};

constexpr ActorImpl ElevatorTopImpl = {
    .getName = topName,
    .create = topCreate,
    .destroy = topDestroy,
    .update = nothing,
    .draw = topDraw,
    .resume = topResume,
};

Actor* createElevator(Vec2f position, int64_t lifetime) {
    Actor* car = actorsys::createImpl(&ElevatorImpl, position, 0);
    if (car) dataOf<Car>(car).lifetime = lifetime;
    return car;
}

int64_t carLifetime(Actor* car) { return dataOf<Car>(car).lifetime; }
int64_t sendTimer(Actor* bottom) { return dataOf<Bottom>(bottom).sendTimer; }

void moduleInit() { state = {}; }
WENDLE_MODULE(535, actors_elevators, moduleInit)
WENDLE_MODULE_STATE(actors_elevators, state)

}  // namespace actors::elevators

void openElevatorSys() {
    using namespace actors::elevators;
    auto* sys = drune::systems::newSystem<ElevatorSys>(&elevatorSys_Procs);
    sys->order = kSystemOrder;
    sys->flags = drune::systems::sfSuspendable | drune::systems::sfPausable;
    // 0 would be read as a held tile, and givePart would then free tiles that were not taken; -1
    // says none.
    for (int64_t& t : sys->tiles) t = -1;
    sys->carTimer = 3;
    sys->carFrame = 0;
    state.elevatorSys = sys;
    drune::systems::addSystem(sys);
}
