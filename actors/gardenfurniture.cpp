/*
 * Handles three kinds of furniture: a picnic set that stands still and swaps frames, a bowl that
 * rests on a host or falls, and a chair that bounces and tumbles. The bowl and the chair move in
 * update through world::moveX and moveY, which report what was hit, and their draw copies the
 * current frame each time. Graphics are taken in create and resume and given back in destroy,
 * which also serves as suspend. findGardenFurniture, setPriority and startAnimAt act from outside
 * on actors that already exist.
 */
#include "actors/gardenfurniture.h"

#include <algorithm>
#include <cstdlib>

#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "systems/world.h"

namespace actors::gardenfurniture {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace world = systems::world;
using drune::anims::AnimState;

constexpr uint16_t kPicnicGraphic = gfx::gfxGardenPicnic;
constexpr uint16_t kBowlGraphic = gfx::gfxGardenBowl;
constexpr uint16_t kChairGraphic = gfx::gfxGardenChair;
constexpr int kPicnicShift = 5;
constexpr int kBowlShift = 2;
constexpr int kChairShift = 4;
constexpr int kPriority = 2;

constexpr uint8_t kPicnicLayer = 90;
constexpr uint8_t kBowlLayer = 110;
constexpr uint8_t kChairLayer = 100;

constexpr uint32_t kSolid = 1;
// Bit flags: sideways moves are stopped by the first bit alone, vertical ones by either.
constexpr uint32_t kSolidOrOneWay = 3;

constexpr drune::audio::Sfx kBowlLandSound = 63;
constexpr drune::audio::Sfx kChairKnockSound = 31;

// ---------------------------------------------------------------- shared

void moveToward0(int32_t& v, int32_t step) { v = v < 0 ? std::min(v + step, 0) : std::max(v - step, 0); }

int32_t centreX(const Actor* a) { return static_cast<int32_t>((a->body.x >> 8) + a->body.w / 2); }
int32_t centreY(const Actor* a) { return static_cast<int32_t>((a->body.y >> 8) + a->body.h / 2); }

// Bowl and chair: the current frame copied on every draw, culled with their
// own size as margin around the centre, the sprite centred on the body.
void drawCentred(Actor* actor, const prop::SpriteWords& w, uint16_t graphic, const AnimState& anim, int32_t size) {
    prop::copyFrame(w, graphic, prop::graphicFrame(anim));
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = centreX(actor) - camera.x;
    const int32_t cy = centreY(actor) - camera.y;
    const int32_t half = size / 2;
    if (cx < -half || cx >= 320 + half || cy < -half || cy >= 180 + half) return;
    // The picture is larger than the body: the bowl's body is 8 pixels wide in a picture of 16,
    // the chair's 10 in one of 32.
    prop::putSprite(w, cx - half, cy - half);
}

// ---------------------------------------------------------------- the picnic set

const char* picnicName() { return "GardenFurniture"; }

void picnicCreate(Actor* actor, uint32_t param) {
    GardenFurniture& g = actorsys::startData<GardenFurniture>(actor);
    actor->body.x -= 32 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = 64;
    actor->body.h = 32;
    actor->layer = kPicnicLayer;
    actor->flags = actorsys::afNeverDespawn;
    const uint8_t stage = savedata::sav.outpostStage;
    // Chosen once, at creation: stages 1 to 11 lay the picnic, 0 and 12 upward leave it plain; a
    // later change of stage does not by itself alter this actor.
    g.frame = stage >= 1 && stage <= 11 ? kPicnicLaid : kPicnicPlain;
    g.words = prop::spriteWords(kPicnicGraphic, kPriority, param & 1);
    prop::takeGraphics(g.words, kPicnicGraphic, kPicnicShift);
}

void picnicDestroy(Actor* actor) { prop::giveGraphics(picnicOf(actor).words, kPicnicGraphic); }

void picnicUpdate(Actor*) {}

void picnicDraw(Actor* actor) {
    GardenFurniture& g = picnicOf(actor);
    if (g.frame != g.shownFrame) {
        prop::copyFrame(g.words, kPicnicGraphic, static_cast<uint16_t>(g.frame));
        g.shownFrame = g.frame;
    }
    const drune::types::Vec2i at = prop::screenOf(actor);
    if (at.x < -64 || at.x >= 320 || at.y < -32 || at.y >= 180) return;
    prop::putSprite(g.words, at.x, at.y);
}

void picnicResume(Actor* actor) {
    GardenFurniture& g = picnicOf(actor);
    prop::takeGraphics(g.words, kPicnicGraphic, kPicnicShift);
    // frame and shownFrame may already be equal, and picnicDraw would then leave the newly taken
    // tiles without their picture.
    prop::copyFrame(g.words, kPicnicGraphic, static_cast<uint16_t>(g.frame));
    g.shownFrame = g.frame;
}

// The picnic keeps its level coordinates across the world's wrap.
void picnicWrap(Actor* actor, int64_t dx, int64_t dy) {
    // dx and dy are whole pixels, the body is 24.8.
    actor->body.x -= dx * 256;
    actor->body.y -= dy * 256;
}

bool picnicCanSpawn(const systems::levels::SpawnInfo* info) { return prop::canSpawnByGuard(info); }

// ---------------------------------------------------------------- the food bowl

const char* bowlName() { return "FoodBowl"; }

void bowlCreate(Actor* actor, uint32_t param) {
    FoodBowl& b = actorsys::startData<FoodBowl>(actor);
    prop::centreBody(actor, 8, 8);
    actor->layer = kBowlLayer;
    actor->flags = 0;
    prop::startAnim(b.anim, gfx::animBowlSteaming);
    b.words = prop::spriteWords(kBowlGraphic, kPriority, param & 1);
    prop::takeGraphics(b.words, kBowlGraphic, kBowlShift);
}

void bowlDestroy(Actor* actor) { prop::giveGraphics(bowlOf(actor).words, kBowlGraphic); }

void bowlUpdate(Actor* actor) {
    FoodBowl& b = bowlOf(actor);
    drune::anims::update(b.anim);
    // With a host the bowl sits on its top, centred: a host at x 100 and 32 wide puts the 8-wide
    // bowl at 100 + 16 - 4 = 112. The return skips gravity and collision, so this update leaves vx
    // and vy as they were.
    if (Actor* host = b.host.get()) {
        actor->body.y = host->body.y - actor->body.h * 256;
        actor->body.x = host->body.x + host->body.w * 128 - (actor->body.w / 2) * 256;
        return;
    }
    // Friction of 4 a frame that stops at 0 instead of crossing it: 6, 2, 0.
    moveToward0(b.vx, 4);
    b.vy += b.gravity;
    if (world::moveX(actor->body, b.vx, kSolid) & kSolid) b.vx = 0;
    if (world::moveY(actor->body, b.vy, kSolidOrOneWay) & kSolidOrOneWay) {
        b.vy = 0;
        // Gravity makes a resting bowl hit the floor again and again; the change of animation lets
        // the landing sound play once for a spin.
        if (prop::animId(b.anim) == gfx::animBowlSpinning) {
            prop::startAnim(b.anim, gfx::animBowlLanded);
            drune::audio::playSound(kBowlLandSound);
        }
    }
}

void bowlDraw(Actor* actor) {
    FoodBowl& b = bowlOf(actor);
    drawCentred(actor, b.words, kBowlGraphic, b.anim, 16);
}

void bowlResume(Actor* actor) {
    FoodBowl& b = bowlOf(actor);
    prop::takeGraphics(b.words, kBowlGraphic, kBowlShift);
    prop::copyFrame(b.words, kBowlGraphic, prop::graphicFrame(b.anim));
}

// ---------------------------------------------------------------- the garden chair

const char* chairName() { return "GardenChair"; }

void chairCreate(Actor* actor, uint32_t param) {
    GardenChair& c = actorsys::startData<GardenChair>(actor);
    prop::centreBody(actor, 10, 10);
    actor->layer = kChairLayer;
    actor->flags = 0;
    prop::startAnim(c.anim, 0);
    c.words = prop::spriteWords(kChairGraphic, kPriority, param & 1);
    prop::takeGraphics(c.words, kChairGraphic, kChairShift);
}

void chairDestroy(Actor* actor) { prop::giveGraphics(chairOf(actor).words, kChairGraphic); }

void chairUpdate(Actor* actor) {
    GardenChair& c = chairOf(actor);
    moveToward0(c.vx, 7);
    c.vy += 32;
    // Bounces back with 230/256 of its speed: 256 becomes -230.
    if (world::moveX(actor->body, c.vx, kSolid) & kSolid) c.vx = (c.vx * -230) >> 8;
    if (world::moveY(actor->body, c.vy, kSolidOrOneWay) & kSolidOrOneWay) {
        // Runs before vy is reversed, as it needs the speed of impact: 512 gives 2048 and 256 as
        // second and third arguments. Hits of 204 or less make no sound, which covers the small
        // ones of a chair at rest.
        if (c.vy > 204) drune::audio::playSound(kChairKnockSound, ((c.vy >> 1) + 256) * 4, c.vy >> 1, 128);
        // About 70 percent comes back: 512 becomes -358.
        c.vy = (c.vy * -179) >> 8;
    }
    // It turns only as fast as it moves: a frame about to end is held while
    // the speed (with what was carried over) stays low.
    if (c.anim.timer == 1) {
        // A total of 400 is held and carries 388; with 400 again the next sum is 788, which passes
        // 653 and turns the frame. Totals of 12 or less carry nothing on.
        const int32_t s = std::abs(c.vy) + 2 * std::abs(c.vx) + c.spinCarry;
        if (s < 653) {
            c.spinCarry = std::max(s - 12, 0);
            // The timer stays at 1, so the test is made again in the next update.
            return;
        }
        c.spinCarry = 0;
    }
    drune::anims::update(c.anim);
}

void chairDraw(Actor* actor) {
    GardenChair& c = chairOf(actor);
    drawCentred(actor, c.words, kChairGraphic, c.anim, 32);
}

void chairResume(Actor* actor) {
    GardenChair& c = chairOf(actor);
    prop::takeGraphics(c.words, kChairGraphic, kChairShift);
    prop::copyFrame(c.words, kChairGraphic, prop::graphicFrame(c.anim));
}

}  // namespace

constexpr ActorImpl GardenFurnitureImpl = {
    .getName = picnicName,
    .create = picnicCreate,
    .destroy = picnicDestroy,
    .update = picnicUpdate,
    .draw = picnicDraw,
    .suspend = picnicDestroy,
    .resume = picnicResume,
    .wrap = picnicWrap,
    .canSpawn = picnicCanSpawn,
};

constexpr ActorImpl FoodBowlImpl = {
    .getName = bowlName,
    .create = bowlCreate,
    .destroy = bowlDestroy,
    .update = bowlUpdate,
    .draw = bowlDraw,
    .suspend = bowlDestroy,
    .resume = bowlResume,
};

constexpr ActorImpl GardenChairImpl = {
    .getName = chairName,
    .create = chairCreate,
    .destroy = chairDestroy,
    .update = chairUpdate,
    .draw = chairDraw,
    .suspend = chairDestroy,
    .resume = chairResume,
};

GardenFurniture& picnicOf(Actor* actor) { return actorsys::dataOf<GardenFurniture>(actor); }
FoodBowl& bowlOf(Actor* actor) { return actorsys::dataOf<FoodBowl>(actor); }
GardenChair& chairOf(Actor* actor) { return actorsys::dataOf<GardenChair>(actor); }

// The first in the actor list's order, null if there is none.
Actor* findGardenFurniture() {
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &GardenFurnitureImpl) return a;
    return nullptr;
}

void setPriority(Actor* actor, int priority) {
    // The impl tells which record the data holds, so it is tested before the data is read; an
    // actor of another kind is left as it is.
    prop::SpriteWords* w = nullptr;
    if (actor->impl == &GardenFurnitureImpl) w = &picnicOf(actor).words;
    if (actor->impl == &FoodBowlImpl) w = &bowlOf(actor).words;
    if (actor->impl == &GardenChairImpl) w = &chairOf(actor).words;
    if (w) w->attr2 = (w->attr2 & ~prop::kPriorityMask) | prop::priorityBits(priority);
}

void startAnimAt(Actor* actor, uint16_t anim, int64_t entry) {
    AnimState* a = nullptr;
    if (actor->impl == &FoodBowlImpl) a = &bowlOf(actor).anim;
    if (actor->impl == &GardenChairImpl) a = &chairOf(actor).anim;
    if (!a) return;
    prop::startAnim(*a, anim);
    // count belongs to the animation just started. Entry 0, a negative one or one past the end
    // leaves it at its start.
    if (entry > 0 && entry < a->anim->count) {
        a->frame = entry;
        // The timer was set for the first entry, so it is filled again from the chosen one.
        a->timer = drune::anims::duration(drune::anims::currentEntry(*a)) + 1;
    }
}

}  // namespace actors::gardenfurniture
