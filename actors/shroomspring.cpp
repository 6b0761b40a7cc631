/*
 * Runs a fixed cap that launches players. Each update tests every player against the strip from
 * springZone, throws those that catches accepts and picks the squash or idle animation; draw then
 * shows the picture and refreshes its tiles. The strengths are decoded from the spawn parameter
 * once in create and stay in the actor's data, which also carries the animation across a suspend.
 */
#include "actors/shroomspring.h"

#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "systems/multiplayer.h"

namespace actors::shroomspring {

namespace {

namespace gfx = korri::graphics;
namespace mp = systems::multiplayer;
using drune::types::Body;

constexpr int kAlignShift = 4;  // 16 tiles, at a multiple of 16
constexpr int kPriority = 2;
constexpr int32_t kWidth = 28, kHeight = 20;
constexpr int32_t kBandBelowTop = 10;  // the zone stops this far above the body's bottom

struct ShroomSpring {
    static constexpr const ActorImpl* kind = &ShroomSpringImpl;

    drune::types::Vec2f vel{};  // the velocity every kind keeps first: it never moves
    prop::SpriteWords words{};
    prop::AnimState anim{};
    bool red = false;
    int32_t bounce = 0;      // 24.8 per frame
    int32_t highBounce = 0;  // with the jump key held
    uint16_t graphic = gfx::gfxShroomSpring;
};

// Player p's feet are in the zone and it is not rising fast.
bool catches(const Actor* a, int p) {
    const mp::PlayerFields f = mp::mplayerFields(p);
    // Negative is upward, so a speed of -65 passes through while -64 is still caught.
    if (f.vel.y < kRisingLimit) return false;
    const Body z = springZone(a);
    const Body& b = f.body;
    const int64_t bottom = int64_t{b.y} + b.h * 256;
    const int64_t zoneRight = int64_t{z.x} + z.w * 256;
    // Both ranges include their ends. With the body's top at 100 px the zone runs to 110 px, so
    // feet from 100 to 110 px are caught.
    return bottom >= z.y && bottom <= int64_t{z.y} + z.h * 256 && z.x <= int64_t{b.x} + b.w * 256 &&
           b.x <= zoneRight;
}

// Feet on the cap's top, thrown up; the mini form three quarters as hard.
void thrust(const Actor* a, const ShroomSpring& s, int p) {
    const mp::PlayerFields f = mp::mplayerFields(p);
    // body in PlayerFields is a reference, so this moves the player itself although f is const.
    f.body.y = a->body.y - f.body.h * 256;
    prop::throwPlayerUp(p, s.bounce, s.highBounce);
}

const char* getName() { return "ShroomSpring"; }

void create(Actor* a, uint32_t param) {
    ShroomSpring& s = systems::actors::startData<ShroomSpring>(a);
    // 14 px is half the body's width, so the spawn point becomes its horizontal centre.
    a->body.x -= 14 * 256;
    a->body.y -= 3 * 256;
    a->body.w = kWidth;
    a->body.h = kHeight;
    a->flags = 0;
    a->layer = kLayer;
    s.red = (param >> 29 & 1) != 0;
    // A strength of 512 gives -1024, a throw of 4 px a frame upward.
    s.bounce = -2 * static_cast<int32_t>(param >> 3 & 0x1FFF);
    s.highBounce = -2 * static_cast<int32_t>(param >> 16 & 0x1FFF);
    s.graphic = s.red ? gfx::gfxShroomSpringRed : gfx::gfxShroomSpring;
    s.words = prop::spriteWords(s.graphic, kPriority);
    prop::startAnim(s.anim, gfx::animShroomSpringIdle);
    prop::takeGraphics(s.words, s.graphic, kAlignShift);
}

void destroy(Actor* a) {
    ShroomSpring& s = systems::actors::dataOf<ShroomSpring>(a);
    prop::giveGraphics(s.words, s.graphic);
}

void update(Actor* a) {
    ShroomSpring& s = systems::actors::dataOf<ShroomSpring>(a);
    bool threw = false;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        if (!catches(a, p)) continue;
        thrust(a, s, p);
        threw = true;
    }
    // However many players were thrown in this update, there is one sound and the squash starts
    // over once.
    if (threw) {
        drune::audio::playSound(kSfxSpring, 1024, 256, 128);
        prop::startAnim(s.anim, gfx::animShroomSpringSquash);
    } else if (prop::animFinished(s.anim)) {
        prop::startAnim(s.anim, gfx::animShroomSpringIdle);
    }
    drune::anims::update(s.anim);
}

// The 32 x 32 picture stands centred on the body, its bottom on the body's.
void draw(Actor* a) {
    ShroomSpring& s = systems::actors::dataOf<ShroomSpring>(a);
    const drune::types::Vec2i at = prop::screenOf(a);
    const int32_t x = at.x + a->body.w / 2 - 16, bottom = at.y + a->body.h;
    if (x >= -32 && x <= 319 && bottom >= 0 && bottom <= 211) prop::putSprite(s.words, x, bottom - 32);
    // Outside the visibility test, so a frame that starts off screen still reaches the tiles.
    prop::copyFrameWhenStarted(s.words, s.graphic, s.anim);
}

// destroy only gives the graphics back and leaves the actor's data alone, so it serves here too.
void suspend(Actor* a) { destroy(a); }

void resume(Actor* a) {
    ShroomSpring& s = systems::actors::dataOf<ShroomSpring>(a);
    prop::takeGraphicsShowing(s.words, s.graphic, kAlignShift, s.anim);
}

}  // namespace

Body springZone(const Actor* spring) {
    const Body& b = spring->body;
    // A body at 100 px gives a zone from 99 to 129 px: one pixel left, then 28 + 2 px wide.
    return {b.x - 256, b.y, b.w + 2, b.h - kBandBelowTop};
}

Spring springOf(Actor* spring) {
    const ShroomSpring& s = systems::actors::dataOf<ShroomSpring>(spring);
    return {s.graphic, prop::animId(s.anim), prop::graphicFrame(s.anim), s.bounce, s.highBounce};
}

constexpr ActorImpl ShroomSpringImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

}  // namespace actors::shroomspring
