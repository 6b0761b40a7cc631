/*
 * A checkpoint pad for two players that lights when a player is in place on it and saves one
 * return point for each. create reads both points from the spawn parameter, update waits for a
 * player, and activate saves the points and starts the lighting animation, which update then turns
 * into the steady lit one.
 */
#include "actors/multiplayer/mcheckpoint.h"

#include "actors/checkpoint.h"
#include "actors/multiplayer/mplayer.h"
#include "drune/audio.h"
#include "korri/graphics/gfxnames.h"
#include "systems/world.h"

namespace actors::multiplayer::mcheckpoint {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace cp = actors::checkpoint;

constexpr drune::audio::Sfx kActivateSound = 36;
constexpr uint16_t kGraphic = gfx::gfxCheckpoint;

MCheckpoint& of(Actor* a) { return actorsys::dataOf<MCheckpoint>(a); }

const char* getName() { return "MCheckpoint"; }

void create(Actor* actor, uint32_t param) {
    MCheckpoint& c = actorsys::startData<MCheckpoint>(actor);
    cp::placePadBody(actor);
    // Each point is an 11-bit number: 0xC015 gives 5 from bits 2-12 and 6 from bits 13-23, and its
    // bit 0 goes to the sprite.
    c.points[0] = param >> 2 & 0x7FF;
    c.points[1] = param >> 13 & 0x7FF;
    // A pad whose first point is in the checkpoint data already starts lit, without sound or a new
    // save.
    c.activated = mplayer::pointInMCheckpointData(static_cast<int32_t>(c.points[0]));
    prop::startAnim(c.anim, c.activated ? cp::caLit : cp::caUnlit);
    c.sprite = prop::spriteWords(kGraphic, 2, param & 1);
    // Takes the animation as well, so that has to be started first.
    cp::takePadGraphics(c.sprite, kGraphic, c.anim);
}

// Serves as suspend too: it gives back just the graphics and keeps the fields, from which resume
// takes them again.
void destroy(Actor* actor) { prop::giveGraphics(of(actor).sprite, kGraphic); }

void resume(Actor* actor) {
    MCheckpoint& c = of(actor);
    cp::takePadGraphics(c.sprite, kGraphic, c.anim);
}

void update(Actor* actor) {
    MCheckpoint& c = of(actor);
    if (!c.activated && systems::world::state.mpMode && prop::playerInPlace(actor)) activate(actor);
    if (c.activated && prop::animId(c.anim) == cp::caLighting && prop::animFinished(c.anim))
        prop::startAnim(c.anim, cp::caLit);
    drune::anims::update(c.anim);
}

void draw(Actor* actor) {
    MCheckpoint& c = of(actor);
    cp::drawPad(actor, c.sprite, kGraphic, c.anim);
}

}  // namespace

constexpr actorsys::ActorImpl MCheckpointImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = destroy,
    .resume = resume,
    .canSpawn = prop::canSpawnByGuard,
};

// Does not test activated itself: a second call would replay the lighting and save again, so
// callers check first, as update does.
void activate(Actor* actor) {
    MCheckpoint& c = of(actor);
    prop::startAnim(c.anim, cp::caLighting);
    c.activated = true;
    drune::audio::playSound(kActivateSound, 1024, 256, 128);
    mplayer::saveMCheckpointData(static_cast<int32_t>(c.points[0]), static_cast<int32_t>(c.points[1]));
}

}  // namespace actors::multiplayer::mcheckpoint
