/*
 * Runs a trapdoor that gives way when two players stand on it together. update counts the players,
 * steps through closed, opening, open and closing, then advances the animation and, while the door
 * can be stood on, lands props on it. The steps test the animation as the previous update left it,
 * because it advances last. Player input is locked when the opening starts and released either by
 * a cancelled opening or partway through the open time.
 */
#include "actors/multiplayer/dropdoor.h"

#include "actors/multiplayer/propgfx.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/playerinput.h"
#include "systems/world.h"

namespace actors::multiplayer::dropdoor {

// Holds the rumble handle that all doors share; create fills it once.
constinit State state;

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace ids = ::actors::multiplayer::propgfx;
namespace camera = drune::systems::camera;
namespace mps = systems::multiplayer;
namespace world = systems::world;
using drune::types::Body;

constexpr int32_t kWidth = 64, kHeight = 15;
constexpr uint8_t kLayer = 99;
constexpr drune::audio::Sfx kCloseSound = 48, kOpenSound = 49, kCreakSound = 83;
constexpr int32_t kDoorRate = 1328;
constexpr int64_t kFallEntry = 2;  // the opening's third frame drops the players

Dropdoor& of(Actor* a) { return actorsys::dataOf<Dropdoor>(a); }

void play(Dropdoor& d, uint16_t anim) { prop::startAnim(d.anim, anim); }
// Used to start an animation once: starting it on each frame would hold it at its beginning.
bool playing(const Dropdoor& d, uint16_t anim) { return prop::animId(d.anim) == anim; }

// The lock is a counter, so other holders are not disturbed, but each lock needs exactly one
// unlock.
void lockInput() { ++systems::playerinput::inputLock; }
void unlockInput() { --systems::playerinput::inputLock; }

// The door lands: the camera shakes 5 px and the pads rumble.
void shake() {
    camera::shakeAmount = 1280;
    camera::shakeDecay = 128;
    camera::state.shakeRepeats = 0;
    camera::shakeTarget = 0;
    if (state.rumbleDropdoor) drune::systems::rumbler::setRumble(state.rumbleDropdoor, 256, 25, 0, 0);
}

// Props that rest on platforms and came down onto the closed door this
// frame stand on it.
void carry(Actor* door) {
    const Body& b = door->body;
    const int64_t top = b.y >> 8;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!a->impl || a == door) continue;
        if (!(a->flags & actorsys::afCarriable) || (a->flags & actorsys::afCarried)) continue;
        const Body& o = a->body;
        const int64_t bottom = int64_t{o.y} + int64_t{o.h} * 256;
        const bool reached = bottom >> 8 >= top && (bottom - actorsys::ownVelocityY(a)) >> 8 <= top;
        const bool across = b.x < int64_t{o.x} + int64_t{o.w} * 256 && o.x < int64_t{b.x} + int64_t{b.w} * 256;
        if (!reached || !across) continue;
        actorsys::setOwnVelocityY(a, 0);
        world::moveY(a->body, static_cast<int32_t>(top * 256 - bottom), world::cfSolid | world::cfOneWay);
        a->flags |= actorsys::afCarried;
    }
}

const char* getName() { return "Dropdoor"; }

// The entity point is the middle of the door's bottom edge: 32 px is half the width, and the full
// height is taken off y. The animation has to start before the graphics are taken, since the tiles
// are filled from it.
void create(Actor* actor, uint32_t) {
    Dropdoor& d = actorsys::startData<Dropdoor>(actor);
    actor->body.x -= 32 * 256;
    actor->body.y -= kHeight * 256;
    actor->body.w = kWidth;
    actor->body.h = kHeight;
    actor->layer = kLayer;
    actor->flags |= actorsys::afRideable;
    if (!state.rumbleDropdoor) state.rumbleDropdoor = drune::systems::rumbler::createRumble(-1);
    play(d, ids::animDropdoorIdle);
    d.sprite = prop::spriteWords(ids::gfxDropdoor, 2);
    prop::takeGraphicsShowing(d.sprite, ids::gfxDropdoor, 4, d.anim);
}

void destroy(Actor* actor) { prop::giveGraphics(of(actor).sprite, ids::gfxDropdoor); }

// Takes the graphics again with the animation's current frame, so the door reappears as it was at
// the suspend.
void resume(Actor* actor) {
    Dropdoor& d = of(actor);
    prop::takeGraphicsShowing(d.sprite, ids::gfxDropdoor, 4, d.anim);
}

// Two players open the door, one makes it wobble, none lets it calm down. The creak sounds when
// the wobble begins and not again while it lasts.
void closedStep(Dropdoor& d) {
    switch (d.playersStanding) {
        case 2:
            drune::audio::playSound(kOpenSound, kDoorRate, 256, 128);
            drune::audio::playSound(kCreakSound, kDoorRate, 256, 128);
            play(d, ids::animDropdoorOpening);
            d.state = dsOpening;
            lockInput();
            break;
        case 1:
            if (!playing(d, ids::animDropdoorWobble)) {
                play(d, ids::animDropdoorWobble);
                drune::audio::playSound(kCreakSound, kDoorRate, 256, 128);
            }
            break;
        default:
            // Wobble leads to settle, and settle must play to its end before idle follows.
            if (playing(d, ids::animDropdoorWobble))
                play(d, ids::animDropdoorSettle);
            else if (!playing(d, ids::animDropdoorIdle) &&
                     !(playing(d, ids::animDropdoorSettle) && !prop::animFinished(d.anim)))
                play(d, ids::animDropdoorIdle);
            break;
    }
}

// The decision falls when the animation enters its third frame, not when the opening starts. If
// both players are no longer there, the door goes back to closed and returns the input it had
// locked.
void openingStep(Actor* actor, Dropdoor& d) {
    if (drune::anims::startedEntry(d.anim, kFallEntry)) {
        if (d.playersStanding == 2) {
            // Both still on it: it gives way under them.
            actor->flags &= ~actorsys::afRideable;
            // The players are about to be in the air without having jumped; this takes away a jump
            // from the vanished floor.
            for (int i = 0; i < mps::mplayerCount(); ++i) mps::mplayerFields(i).canJump = false;
        } else {
            d.state = dsClosed;
            play(d, ids::animDropdoorIdle);
            unlockInput();
            return;
        }
    }
    if (prop::animFinished(d.anim)) {
        play(d, ids::animDropdoorOpen);
        d.state = dsOpen;
        d.openTimer = kOpenFrames;
        shake();
    }
}

void update(Actor* actor) {
    Dropdoor& d = of(actor);
    d.playersStanding = countPlayersStanding(actor);
    prop::intoPlayersUniverse(actor);
    switch (d.state) {
        case dsClosed: closedStep(d); break;
        case dsOpening: openingStep(actor, d); break;
        case dsOpen:
            --d.openTimer;
            // The timer is lowered before the comparison, so kInputBackAt has to lie below
            // kOpenFrames and not under 0, or the lock would not be released.
            if (d.openTimer == kInputBackAt) unlockInput();
            if (d.openTimer == 0) {
                play(d, ids::animDropdoorClosing);
                drune::audio::playSound(kCloseSound, kDoorRate, 256, 128);
                d.state = dsClosing;
            }
            break;
        case dsClosing:
            if (prop::animFinished(d.anim)) {
                play(d, ids::animDropdoorIdle);
                // The door becomes solid footing again when the closing animation ends, not when
                // it begins; until then players and props pass.
                actor->flags |= actorsys::afRideable;
                d.state = dsClosed;
                shake();
            }
            break;
        default: break;
    }
    drune::anims::update(d.anim);
    // Tested after the state step, so a door that gave way in this update no longer catches props.
    if (actor->flags & actorsys::afRideable) carry(actor);
}

// The graphic is one 32 px half, drawn a second time mirrored to make up the 64 px width. The
// frame is copied before the screen test, which keeps the tiles current while the door is out of
// view.
void draw(Actor* actor) {
    Dropdoor& d = of(actor);
    prop::copyFrameWhenStarted(d.sprite, ids::gfxDropdoor, d.anim);
    const prop::Vec2i s = prop::screenOf(actor);
    if (s.x < -64 || s.x > 319 || s.y - 1 + 32 > 211) return;
    // The door takes two sprites, so it is left out entirely rather than drawn as a half.
    if (drune::objs::objNum < 2) return;
    prop::putSprite(d.sprite, s.x, s.y - 1);
    prop::SpriteWords right = d.sprite;
    // Toggling the flip bit on a copy leaves the stored words as they are for the next draw.
    right.attr1 ^= prop::kHFlip;
    prop::putSprite(right, s.x + 32, s.y - 1);
}

void getRideHitbox(Actor* actor, int64_t box[5]) {
    const Body& b = actor->body;
    box[0] = b.x >> 8;
    box[1] = b.y >> 8;
    box[2] = (b.x >> 8) + b.w;
    box[3] = (b.y >> 8) + b.h;
    // The previous top equals the present one, as the door has no movement of its own.
    box[4] = b.y >> 8;
}

}  // namespace

// suspend uses destroy, because giving back the graphics is all either has to do.
constexpr actorsys::ActorImpl DropdoorImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
    .getRideHitbox = getRideHitbox,
    .canSpawn = prop::canSpawnByGuard,
};

// Counts the players whose ride is this very door, so one standing on a prop on top of it is not
// included.
int64_t countPlayersStanding(const Actor* door) {
    int64_t n = 0;
    for (int i = 0; i < mps::mplayerCount(); ++i) n += mps::mplayerFields(i).ride.get() == door;
    return n;
}

void moduleInit() { state = {}; }
WENDLE_MODULE(567, actors_multiplayer_dropdoor, moduleInit)
WENDLE_MODULE_STATE(actors_multiplayer_dropdoor, state)

}  // namespace actors::multiplayer::dropdoor
