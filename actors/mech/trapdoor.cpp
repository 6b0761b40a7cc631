/*
 * Runs a switched flap that makes a row of level cells solid or puts the stored ones back. When
 * the group turns on, update goes through switchedOn, which starts the coroutine OpenTrapdoor or
 * joins the chain it is already working; turning off is handled in update itself. The chain starts
 * at the shared state.currentTrapdoor and runs on through the next fields, and work plays one link
 * at a time. Actors can vanish while the script waits, so links are held as ActorRef and fetched
 * again. Graphics taken in create and resume are given back in destroy and suspend.
 */
#include "actors/mech/trapdoor.h"

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::trapdoor {

constinit State state = {};

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace cs = systems::cutscene;
namespace anims = drune::anims;
using drune::lib::lcoro::Coro;
using drune::types::Body;
using drune::types::Vec2f;
using systems::actors::dataOf;

constexpr uint16_t kNarrow = gfx::gfxTrapdoor, kWide = gfx::gfxTrapdoorWide;
constexpr uint16_t kOpening = gfx::animTrapdoorOpening, kOpen = gfx::animTrapdoorOpen,
                   kClosing = gfx::animTrapdoorClosing, kClosed = gfx::animTrapdoorClosed;
constexpr uint8_t kLayer = 99;
constexpr world::CellKind kSolid = 1;
enum Sfx : uint16_t { sfxClose = 48, sfxOpen = 49 };

struct Trapdoor {
    static constexpr const ActorImpl* kind = &TrapdoorImpl;

    uint64_t reserved = 0;
    prop::SpriteWords words{};
    anims::AnimState anim{};
    uint8_t state = tsNormal;
    bool inverted = false;
    bool noCamera = false;
    bool noPauses = false;
    bool wide = false;
    uint8_t group = 0;
    bool waitLogged = false;  // told the log it waits for another script
    // The trapdoor to work after this one, nil at the end of the chain. OpenTrapdoor empties it
    // when this one is done, so no old link is left for the next time.
    ActorRef next;
};

uint16_t graphicOf(const Trapdoor& t) { return t.wide ? kWide : kNarrow; }

// The one row of cells under the flap: the cell of the box's top-left
// corner and the next two (wide: three).
world::PixelRect cellsOf(const Actor* actor, const Trapdoor& t) {
    // Positions are 24.8 and a cell is 16 pixels: the shift by 12 gives the cell, the shift back
    // by 4 its pixel edge. A body at pixel 100 has x 25600, so cell 6 and left 96; a narrow flap
    // then covers 96 up to 144.
    const int64_t left = (actor->body.x >> 12) << 4, top = (actor->body.y >> 12) << 4;
    return {left, top, left + (t.wide ? 64 : 48), top + 16};
}
void close(const Actor* actor, const Trapdoor& t) { world::applyCells(cellsOf(actor, t), kSolid); }
void open(const Actor* actor, const Trapdoor& t) { world::restoreCells(cellsOf(actor, t)); }

// No decay is set here, so work ends this shake itself with noShake.
void smallShake() {
    camera::shakeAmount = 256;
    camera::shakeDecay = 0;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
}
void bigShake() {
    camera::shakeAmount = 1280;
    camera::shakeDecay = 128;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
}
void noShake() {
    camera::shakeAmount = 0;
    camera::shakeDecay = 0;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
}
void rumble() { rumbler::setRumble(state.rumbleTrapdoor, 256, 25, 0, 0); }

const char* getName() { return "Trapdoor"; }

// The spawn point is the middle of the flap, so the box moves left by half its width and up by 7
// pixels. A param of 0x1C00 has bit 10 set and 3 in bits 11-15: inverted, group 3.
void create(Actor* actor, uint32_t param) {
    Trapdoor& t = actorsys::startData<Trapdoor>(actor);
    t.inverted = param >> 10 & 1;
    t.group = static_cast<uint8_t>(param >> 11 & 31);
    t.noCamera = param >> 23 & 1;
    t.noPauses = param >> 24 & 1;
    t.wide = param >> 25 & 1;
    actor->body.x -= (t.wide ? 32 : 24) * 256;
    actor->body.y -= 7 * 256;
    actor->body.w = t.wide ? 64 : 48;
    actor->body.h = 15;
    actor->layer = kLayer;
    // A group already on at the spawn puts the trapdoor straight into its switched look, without
    // the script.
    t.state = world::switchIsOn(t.group) ? tsSwitched : tsNormal;
    const bool closed = (!t.inverted && t.state == tsNormal) || (t.inverted && t.state == tsSwitched);
    if (closed) {
        prop::startAnim(t.anim, kClosed);
        close(actor, t);
    } else {
        prop::startAnim(t.anim, kOpen);
        open(actor, t);
    }
    t.words = prop::spriteWords(graphicOf(t), 2);
    prop::takeGraphics(t.words, graphicOf(t), 3);
    prop::copyFrame(t.words, graphicOf(t), prop::graphicFrame(t.anim));
    // One rumble serves all trapdoors: it is made only while the shared pointer is still null.
    if (!state.rumbleTrapdoor) state.rumbleTrapdoor = rumbler::createRumble(-1);
}

void destroy(Actor* actor) {
    Trapdoor& t = dataOf<Trapdoor>(actor);
    prop::giveGraphics(t.words, graphicOf(t));
}

// update calls this before it looks at the state, because open and close work out their cells from
// the body position set here.
void intoPlayersUniverse(Actor* actor) {
    Vec2f pos = {actor->body.x, actor->body.y};
    world::moveToCorrectUniverse(pos, {systems::player::state.body.x, systems::player::state.body.y});
    actor->body.x = pos.x;
    actor->body.y = pos.y;
}

// Reached from update in each frame that finds a tsNormal trapdoor with its group on. A path that
// leaves the state at tsNormal is therefore tried again in the next frame.
void switchedOn(Actor* actor, Trapdoor& t) {
    if (!cs::scriptInProgress()) {
        t.state = tsHead;
        t.waitLogged = false;
        // Must be set before the script starts, since OpenTrapdoor loops on this reference.
        state.currentTrapdoor = ActorRef(actor);
        cs::startScript(OpenTrapdoor);
        return;
    }
    // openSingleTrapdoorInScript makes a trapdoor the chain but leaves its state alone, so it can
    // still arrive here as tsNormal.
    if (state.currentTrapdoor.get() == actor) return;  // the running script works it
    if (!state.currentTrapdoor.get()) {
        // Another script runs and there is no chain to join: wait closed
        // until it ends, then open as usual.
        if (!t.waitLogged)
            korri::logf("Trapdoor of group %u switched on while another script runs; it waits until the script ends.",
                        t.group);
        t.waitLogged = true;
        return;
    }
    t.state = tsQueued;
    queueTrapdoor(actor);
}

void update(Actor* actor) {
    Trapdoor& t = dataOf<Trapdoor>(actor);
    anims::update(t.anim);
    intoPlayersUniverse(actor);
    switch (t.state) {
        case tsNormal:
            if (world::switchIsOn(t.group)) switchedOn(actor, t);
            break;
        case tsSwitched:
            if (world::switchIsOn(t.group) || prop::placeTaken(actor)) break;
            // The cells change as the animation begins, directly after the placeTaken check,
            // whereas work changes them when its animation has ended.
            if (t.inverted) {
                prop::startAnim(t.anim, kOpening);
                drune::audio::playSound(sfxOpen);
                open(actor, t);
            } else {
                prop::startAnim(t.anim, kClosing);
                drune::audio::playSound(sfxClose);
                close(actor, t);
            }
            t.state = tsChanging;
            break;
        // The switch is not read while the flap moves; a group turned on again meanwhile is
        // noticed once the state is tsNormal.
        case tsChanging:
            if (!prop::animFinished(t.anim)) break;
            prop::startAnim(t.anim, t.inverted ? kOpen : kClosed);
            t.state = tsNormal;
            bigShake();
            rumble();
            break;
        default:
            break;
    }
}

void draw(Actor* actor) {
    Trapdoor& t = dataOf<Trapdoor>(actor);
    prop::copyFrameWhenStarted(t.words, graphicOf(t), t.anim);
    const auto& cam = camera::cameraOffset;
    const int32_t x = static_cast<int32_t>((actor->body.x >> 8) - cam.x);
    const int32_t y = static_cast<int32_t>((actor->body.y >> 8) - 1 - cam.y);
    if (x < -64 || x >= 320 || y < -16 || y >= 180) return;
    // The flap is made of two sprites, so it is left out whole rather than drawn by half.
    if (drune::objs::objNum < 2) return;
    prop::putSprite(t.words, x, y);
    prop::SpriteWords right = t.words;
    right.attr1 |= prop::kHFlip;
    prop::putSprite(right, x + (t.wide ? 32 : 16), y);
}

void suspend(Actor* actor) {
    Trapdoor& t = dataOf<Trapdoor>(actor);
    prop::giveGraphics(t.words, graphicOf(t));
}

void resume(Actor* actor) {
    Trapdoor& t = dataOf<Trapdoor>(actor);
    prop::takeGraphics(t.words, graphicOf(t), 3);
    // draw copies through copyFrameWhenStarted, so the current frame is copied here without
    // waiting for the next one to start.
    prop::copyFrame(t.words, graphicOf(t), prop::graphicFrame(t.anim));
}

// The trapdoor ahead of the sequence, re-read after every wait: the spawner
// may have taken it away meanwhile.
Trapdoor* alive(const ActorRef& ref) {
    Actor* a = ref.get();
    return a ? &dataOf<Trapdoor>(a) : nullptr;
}

void callLast() {
    if (auto proc = state.scriptToRunOnLastTrapdoorOpen) {
        // Cleared before the call, so the request runs once and proc can set a new one that is
        // kept.
        state.scriptToRunOnLastTrapdoorOpen = nullptr;
        proc();
    }
}

// One trapdoor of the chain, from its look to its state 3. False when it
// went away on the way (the chain is dropped then).
bool work(const ActorRef& ref, bool& looked) {
    Trapdoor* t = alive(ref);
    if (!t->noCamera) {
        // The lock goes up once per chain, at the first trapdoor with a camera look: three of them
        // raise it by 1, not 3. OpenTrapdoor lowers it again when looked is set.
        if (!looked) ++systems::playerinput::inputLock;
        looked = true;
        cs::wait(5);
        if (!(t = alive(ref))) return false;
        const Body& b = ref.get()->body;
        // A size times 128 is its half in 24.8: 48 * 128 = 6144, which is 24 pixels.
        const Vec2f centre = {b.x + b.w * 128 + state.trapdoorCameraOffset.x,
                              b.y + b.h * 128 + state.trapdoorCameraOffset.y};
        camera::lookAt(centre, 4, true);
        state.trapdoorCameraOffset = {};
        cs::wait(25);
    }
    smallShake();
    cs::wait(5);
    noShake();
    if (!(t = alive(ref))) return false;
    prop::startAnim(t->anim, t->inverted ? kClosing : kOpening);
    drune::audio::playSound(t->inverted ? sfxClose : sfxOpen);
    if (!t->noPauses) cs::wait(10);
    if (state.trapdoorNoBigShake) {
        state.trapdoorNoBigShake = false;
    } else {
        bigShake();
        rumble();
    }
    while ((t = alive(ref)) && !prop::animFinished(t->anim)) cs::yieldSafe();
    if (!t) return false;
    // Only now do the cells follow the picture, so an opening flap stays solid until its animation
    // has ended.
    if (t->inverted) {
        prop::startAnim(t->anim, kClosed);
        close(ref.get(), *t);
    } else {
        prop::startAnim(t->anim, kOpen);
        open(ref.get(), *t);
    }
    if (!t->noPauses) cs::wait(10);
    return (t = alive(ref)) != nullptr;
}

}  // namespace

constexpr ActorImpl TrapdoorImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .canSpawn = prop::canSpawnByGuard,
};

void OpenTrapdoor(Coro& coro) {
    bool looked = false;
    while (state.currentTrapdoor.get()) {
        // While work runs, currentTrapdoor still names this trapdoor, so others switched on
        // meanwhile are queued behind it.
        const ActorRef ref = state.currentTrapdoor;
        if (!work(ref, looked)) {
            korri::logf("A trapdoor went away while it was being opened; the rest of its chain is dropped.");
            // Leaving the loop, not the function, lets the steps below still release the input
            // lock.
            state.currentTrapdoor = ActorRef();
            break;
        }
        Trapdoor& t = dataOf<Trapdoor>(ref.get());
        t.state = tsSwitched;
        state.currentTrapdoor = t.next;
        t.next = ActorRef();
    }
    callLast();
    // The chain is empty by now, so a trapdoor switched on during these waits stays closed or open
    // as it is until the script ends.
    if (looked) {
        cs::wait(10);
        camera::stopLooking(5);
        cs::wait(52);
        --systems::playerinput::inputLock;
    }
    if (auto after = state.scriptToRunAfterTrapdoors) {
        state.scriptToRunAfterTrapdoors = nullptr;
        after(coro);
    }
}

uint8_t switchGroupOf(Actor* t) { return dataOf<Trapdoor>(t).group; }

// Runs in the caller's coroutine, so the caller goes on only after the whole chain, including
// trapdoors queued meanwhile.
void openSingleTrapdoorInScript(Coro& coro, Actor* t) {
    state.currentTrapdoor = ActorRef(t);
    OpenTrapdoor(coro);
}

void queueTrapdoor(Actor* t) {
    Actor* at = state.currentTrapdoor.get();
    if (!at) {
        state.currentTrapdoor = ActorRef(t);
        return;
    }
    // Walks to the last link. With a chain A, B, queueing C sets B's next; queueing B again stops
    // at A, whose next is B already.
    while (Actor* n = dataOf<Trapdoor>(at).next.get()) {
        if (n == t) return;
        at = n;
    }
    // Keeps a lone head from being linked to itself.
    if (at != t) dataOf<Trapdoor>(at).next = ActorRef(t);
}

View viewOf(Actor* actor) {
    const Trapdoor& t = dataOf<Trapdoor>(actor);
    return {t.state, prop::animId(t.anim), t.next.get()};
}

// This also drops the rumble pointer, so the next create makes a new rumble.
void moduleInit() { state = {}; }
WENDLE_MODULE(534, actors_trapdoor, moduleInit)
WENDLE_MODULE_STATE(actors_trapdoor, state)

}  // namespace actors::trapdoor
