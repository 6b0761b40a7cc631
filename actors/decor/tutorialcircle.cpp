/*
 * Shows one fixed 32 x 64 frame wherever the actor stands, as long as the shared flag isShown is
 * set. Graphics are taken at creation and on resume and given back on destroy and suspend, whether
 * or not the circle is visible, so turning the flag on needs no loading. The update does nothing;
 * one flag switches all circles in the level together.
 */
#include "actors/decor/tutorialcircle.h"

#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/modules.h"

namespace actors::tutorialcircle {

constinit State state;

namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxTutorialCircle;  // 32 x 64, palette id 2

struct TutorialCircle {
    static constexpr const ActorImpl* kind = &TutorialCircleImpl;

    prop::SpriteWords sprite{};
};

TutorialCircle& circleOf(Actor* a) { return dataOf<TutorialCircle>(a); }

const char* getName() { return "TutorialCircle"; }

void create(Actor* actor, uint32_t param) {
    TutorialCircle& c = systems::actors::startData<TutorialCircle>(actor);
    prop::centreBody(actor, 32, 64);
    c.sprite = prop::spriteWords(kGraphic, 2, (param & 1) != 0);
    prop::takeGraphics(c.sprite, kGraphic, 5);
}

void give(Actor* actor) { prop::giveGraphics(circleOf(actor).sprite, kGraphic); }
void nothing(Actor*) {}

void draw(Actor* actor) {
    TutorialCircle& c = circleOf(actor);
    const Vec2i at = prop::screenOf(actor);
    const int32_t cx = at.x + 16, cy = at.y + 32;
    // Skips the sprite when its centre is too far out to show a pixel of it on the 320 x 180
    // screen: at cx 336 the left edge is already at 320, and at cy 212 the top is at 180.
    if (cx < -16 || cx > 335 || cy < -32 || cy > 211 || !isShown) return;
    prop::copyFrame(c.sprite, kGraphic, 0);
    prop::putSprite(c.sprite, cx - 16, cy - 32);
}

void resume(Actor* actor) { prop::takeGraphics(circleOf(actor).sprite, kGraphic, 5); }

}  // namespace

constexpr ActorImpl TutorialCircleImpl = {
    .getName = getName,
    .create = create,
    .destroy = give,
    .update = nothing,
    .draw = draw,
    .suspend = give,
    .resume = resume,
};

void moduleInit() { state = {}; }
WENDLE_MODULE(565, actors_tutorialcircle, moduleInit)
WENDLE_MODULE_STATE(actors_tutorialcircle, state)

}  // namespace actors::tutorialcircle
