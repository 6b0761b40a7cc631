/*
 * Draws a wide sign from one 64 x 64 picture and its mirror image and moves it in front of or
 * behind the player. update compares the player's feet with a line on the sign and rewrites the
 * priority bits in the sprite words, which draw and priorityOf then use.
 */
#include "actors/decor/shacksign.h"

#include "actors/prop.h"
#include "drune/objs.h"
#include "korri/graphics/gfxnames.h"

namespace actors::shacksign {

namespace {

namespace gfx = korri::graphics;
using drune::types::Vec2i;
using systems::actors::Actor;
using systems::actors::ActorImpl;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxShackSign;
constexpr uint8_t kLayer = 50;
constexpr int32_t kFeetLine = 22;  // pixels below the sign's top: feet above it see the sign in front

struct ShackSign {
    static constexpr const ActorImpl* kind = &ShackSignImpl;

    prop::SpriteWords sprite{};
    prop::AnimState anim{};
};

ShackSign& signOf(Actor* a) { return dataOf<ShackSign>(a); }

const char* getName() { return "ShackSign"; }

void create(Actor* actor, uint32_t param) {
    ShackSign& s = systems::actors::startData<ShackSign>(actor);
    prop::centreBody(actor, 64, 64);
    actor->layer = kLayer;
    s.sprite = prop::spriteWords(kGraphic, 1, (param & 1) != 0);
    prop::startAnim(s.anim, 0);
    prop::takeGraphicsShowing(s.sprite, kGraphic, 6, s.anim);
}

void destroy(Actor* actor) { prop::giveGraphics(signOf(actor).sprite, kGraphic); }

void update(Actor* actor) {
    ShackSign& s = signOf(actor);
    drune::anims::update(s.anim);
    const drune::types::Body feet = prop::playerBody(0);
    // Both sides are in 1/256 pixels: with the sign's top at 100 the line is at 122, and feet
    // exactly on it still give priority 1.
    const bool below = feet.y + feet.h * 256 > actor->body.y + kFeetLine * 256;
    s.sprite.attr2 = (s.sprite.attr2 & ~prop::kPriorityMask) | prop::priorityBits(below ? 2 : 1);
}

void draw(Actor* actor) {
    ShackSign& s = signOf(actor);
    // Comes before the screen test, because tiles are copied only when a frame starts and one
    // starting off the screen would be missed.
    prop::copyFrameWhenStarted(s.sprite, kGraphic, s.anim);
    const Vec2i at = prop::screenOf(actor);
    if (at.x < -128 || at.x > 319 || at.y < -64 || at.y > 179 || drune::objs::objNum < 2) return;
    prop::putSprite(s.sprite, at.x, at.y);
    prop::SpriteWords mirrored = s.sprite;
    // Set, not toggled: the right half is flipped even when the left one already is.
    mirrored.attr1 |= prop::kHFlip;
    prop::putSprite(mirrored, at.x + 64, at.y);
}

void suspend(Actor* actor) { prop::giveGraphics(signOf(actor).sprite, kGraphic); }

void resume(Actor* actor) {
    ShackSign& s = signOf(actor);
    prop::takeGraphicsShowing(s.sprite, kGraphic, 6, s.anim);
}

}  // namespace

constexpr ActorImpl ShackSignImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

int priorityOf(Actor* sign) { return static_cast<int>(signOf(sign).sprite.attr2 >> 11 & 3); }

}  // namespace actors::shacksign
