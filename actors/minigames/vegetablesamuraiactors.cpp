/*
 * Moves and draws the lobbed vegetables and the cannons that launch them. fire puts a cannon into
 * loading, cannonUpdate counts the delay down and starts the firing animation, and at its end
 * launch creates a vegetable with a random speed and kind and sets the cannon idle again. From
 * then on the vegetable flies by its own update, and a slash does no more than set its hit flag.
 * Cannon states change through setState, which keeps state and animation in step.
 */
#include "actors/minigames/vegetablesamuraiactors.h"

#include <algorithm>

#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"

namespace actors::minigames::vegetablesamuraiactors {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace actorsys = systems::actors;

constexpr uint16_t kVegetableGraphic = gfx::gfxVegetables, kCannonGraphic = gfx::gfxVegetableCannon;
// The shift is half the size, so a vegetable's box is centred on the point it is created at.
constexpr int32_t kBodySize = 10, kBodyShift = 5;
constexpr int kVegetableAlign = 2, kCannonAlign = 3;

drune::types::Vec2i screen(const Actor* actor) {
    const auto& camera = drune::systems::camera::cameraOffset;
    return {(actor->body.x >> 8) - camera.x, (actor->body.y >> 8) - camera.y};
}

// The animation's frame is copied when it has just begun, or always while
// the redraw flag stands (set by create and resume, never cleared).
void copyIfNeeded(const prop::SpriteWords& w, uint16_t graphic, const anims::AnimState& a, bool redraw,
                  uint16_t shift) {
    // The shift picks the vegetable's kind: animation frame 4 with variant 2 copies frame 6.
    if (redraw || anims::frameStarts(a)) prop::copyFrame(w, graphic, static_cast<uint16_t>(prop::graphicFrame(a) + shift));
}

// ---- the vegetable

const char* vegetableName() { return "Vegetable"; }

void vegetableCreate(Actor* actor, uint32_t) {
    Vegetable& v = actorsys::startData<Vegetable>(actor);
    actor->body.x -= kBodyShift * 256;
    actor->body.y -= kBodyShift * 256;
    actor->body.w = actor->body.h = kBodySize;
    actor->flags = actorsys::afSlashable;
    v.words = prop::spriteWords(kVegetableGraphic, 2);
    prop::startAnim(v.anim, gfx::animVegetableSpin);
    prop::takeGraphics(v.words, kVegetableGraphic, kVegetableAlign);
    // No frame is copied here, because launch sets the variant only after create has returned;
    // draw does the copying.
    v.redraw = true;
}

void vegetableDestroy(Actor* actor) { prop::giveGraphics(vegetableOf(actor).words, kVegetableGraphic); }

void vegetableUpdate(Actor* actor) {
    Vegetable& v = vegetableOf(actor);
    // Falling is capped at 768, 3 pixels a frame. A launch at -2048 rises for 40 frames and turns
    // downwards on the 41st.
    v.velocity.y = std::min(v.velocity.y + kGravity, kMaxFall);
    // Drag pulls the sideways speed towards 0 without crossing it: 512 is used up after 21 frames.
    // A speed of 0 takes the second branch and stays 0.
    if (v.velocity.x > 0)
        v.velocity.x = std::max(v.velocity.x - kDrag, 0);
    else
        v.velocity.x = std::min(v.velocity.x + kDrag, 0);
    actor->body.y += v.velocity.y;
    actor->body.x += v.velocity.x;
    // Both limits apply to the left edge of the box. Without the clamp, a speed reduced by drag
    // might not bring the vegetable back inside, and it would be flipped again in the next frame.
    if (actor->body.x < kLeftWall) {
        actor->body.x = kLeftWall;
        v.velocity.x = -v.velocity.x;
    } else if (actor->body.x > kRightWall) {
        actor->body.x = kRightWall;
        v.velocity.x = -v.velocity.x;
    }
    anims::update(v.anim);
}

void vegetableDraw(Actor* actor) {
    Vegetable& v = vegetableOf(actor);
    copyIfNeeded(v.words, kVegetableGraphic, v.anim, v.redraw, v.variant);
    const drune::types::Vec2i s = screen(actor);
    const int32_t cx = s.x + kBodySize / 2, cy = s.y + kBodySize / 2;
    // The margin lets the picture slide off the 320 by 180 screen: at cx 327 it is put at 319, the
    // last column.
    if (cx < -8 || cx > 327 || cy < -8 || cy > 187) return;
    prop::putSprite(v.words, cx - 8, cy - 8);
}

uint32_t vegetableHit(Actor* actor, const systems::actors::HitInfo*) {
    vegetableOf(actor).hit = true;
    return 0;
}

void vegetableResume(Actor* actor) {
    Vegetable& v = vegetableOf(actor);
    prop::takeGraphics(v.words, kVegetableGraphic, kVegetableAlign);
    v.redraw = true;
}

// ---- the cannon

const char* cannonName() { return "VegetableCannon"; }

void cannonCreate(Actor* actor, uint32_t) {
    VegetableCannon& c = actorsys::startData<VegetableCannon>(actor);
    actor->flags = 0;
    actor->body.w = actor->body.h = 0;
    c.words = prop::spriteWords(kCannonGraphic, 3);
    prop::takeGraphics(c.words, kCannonGraphic, kCannonAlign);
    setState(actor, csIdle);
    c.delay = 0;
    c.redraw = true;
}

void cannonDestroy(Actor* actor) { prop::giveGraphics(cannonOf(actor).words, kCannonGraphic); }

void launch(Actor* actor) {
    Actor* veg = actorsys::createImpl(&VegetableImpl, {actor->body.x, actor->body.y}, 0);
    if (!veg) return;  // the pool is full: try again next frame
    Vegetable& v = vegetableOf(veg);
    v.velocity.x = korri::utils::randomBelow(1025) - 512;
    v.velocity.y = korri::utils::randomBelow(257) - 2048;
    // Keeps the top two of 15 bits, giving 0 to 3: 0x5000 >> 13 is 2.
    v.variant = static_cast<uint8_t>((korri::utils::prngStep() & 0x7FFF) >> 13);
    systems::debris::createBigPuff({actor->body.x, actor->body.y});
    setState(actor, csIdle);
}

void cannonUpdate(Actor* actor) {
    VegetableCannon& c = cannonOf(actor);
    if (c.state == csLoading) {
        // Counts before testing, so a delay of 30 fires on the 30th update, and 0 or 1 on the next
        // one.
        if (--c.delay < 1) setState(actor, csFiring);
    } else if (c.state == csFiring && anims::ended(c.anim)) {
        launch(actor);
    }
    anims::update(c.anim);
}

void cannonDraw(Actor* actor) {
    VegetableCannon& c = cannonOf(actor);
    copyIfNeeded(c.words, kCannonGraphic, c.anim, c.redraw, 0);
    const drune::types::Vec2i s = screen(actor);
    if (s.x < -8 || s.x > 327 || s.y < -32 || s.y > 179) return;
    prop::putSprite(c.words, s.x - 8, s.y);
}

void cannonResume(Actor* actor) {
    VegetableCannon& c = cannonOf(actor);
    prop::takeGraphics(c.words, kCannonGraphic, kCannonAlign);
    c.redraw = true;
}

}  // namespace

// suspend shares the destroy function, since both just give the graphics back; resume takes them
// again.
constexpr ActorImpl VegetableImpl = {
    .getName = vegetableName,
    .create = vegetableCreate,
    .destroy = vegetableDestroy,
    .update = vegetableUpdate,
    .draw = vegetableDraw,
    .suspend = vegetableDestroy,
    .resume = vegetableResume,
    .hit = vegetableHit,
};

constexpr ActorImpl VegetableCannonImpl = {
    .getName = cannonName,
    .create = cannonCreate,
    .destroy = cannonDestroy,
    .update = cannonUpdate,
    .draw = cannonDraw,
    .suspend = cannonDestroy,
    .resume = cannonResume,
};

Vegetable& vegetableOf(Actor* actor) { return actorsys::dataOf<Vegetable>(actor); }
VegetableCannon& cannonOf(Actor* actor) { return actorsys::dataOf<VegetableCannon>(actor); }

// The delay counts cannon updates. A call during loading or firing starts the loading over with
// the new delay.
void fire(Actor* cannon, int64_t delay) {
    cannonOf(cannon).delay = delay;
    setState(cannon, csLoading);
}

void setState(Actor* cannon, uint8_t state) {
    VegetableCannon& c = cannonOf(cannon);
    c.state = state;
    static constexpr uint16_t kAnims[3] = {gfx::animVegetableCannonIdle, gfx::animVegetableCannonLoading,
                                           gfx::animVegetableCannonFiring};
    // The table is indexed by CannonState; a larger value is stored but leaves the animation as it
    // was.
    if (state < 3) prop::startAnim(c.anim, kAnims[state]);
}

}  // namespace actors::minigames::vegetablesamuraiactors
