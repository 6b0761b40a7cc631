/*
 * Drives a fish that waits under water and leaps out at intervals, and a separate animated water
 * sprite. The fish alternates between two states: update counts down the wait, leap sets the
 * launch speed, and fly applies gravity until the fish falls back to its home height. Home is the
 * fixed point that landing and resetBody measure from. For variant 1 the parity of jumpCounter
 * picks both the starting side and the direction, so the fish crosses back and forth. The water
 * has no state of its own beyond its graphics and takes its picture from the global timer.
 */
#include "actors/zootel/zoo_piranha.h"

#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/bios.h"
#include "korri/graphics/gfxnames.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace actors::zoo_piranha {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
using creature::centreX;
using creature::centreY;
using creature::px;
using drune::types::Vec2f;

constexpr uint16_t kSfxLeap = 62;
constexpr int64_t kFirstWait = 20, kWait = 40;

ZooPiranhaData& fishOf(Actor* a) { return af::dataOf<ZooPiranhaData>(a); }

void setFlip(ZooPiranhaData& p, bool on) {
    p.words.attr1 = on ? (p.words.attr1 | prop::kHFlip) : (p.words.attr1 & ~prop::kHFlip);
}

void splash(const Actor* a) { systems::debris::createSplash(creature::centreOf(a)); }

void leap(Actor* a, ZooPiranhaData& p) {
    p.state = zpLeaping;
    // The fish counts as an obstacle only while it is out of the water.
    a->flags &= ~af::afNotObstacle;
    prop::startAnim(p.anim, gfx::animPiranhaLeap);
    p.timer = 0;
    drune::audio::playSound(kSfxLeap, 1024, 256, 128);
    splash(a);
    // Variant 0 goes straight up: 1152 less 32 a frame is spent after 36 frames, about 83 pixels
    // high. Variant 1 leaps in an arc, to the right on an even count and to the left on an odd
    // one.
    if (p.variant == 0)
        p.vel = {0, -1152};
    else if (p.variant == 1)
        p.vel = {(p.jumpCounter & 1) ? -384 : 384, -972};
    // Raised after the direction is chosen, so the resetBody call at landing already uses the next
    // leap's side. A leap right on count 0 leaves 1, which puts the fish at +kArcSide, ready to
    // leap left.
    ++p.jumpCounter;
}

void fly(Actor* a, ZooPiranhaData& p) {
    a->body.x += p.vel.x;
    a->body.y += p.vel.y;
    p.vel.y += 32;
    // Variant 0 flips while falling, variant 1 while moving left.
    setFlip(p, p.variant == 0 ? p.vel.y > 0 : p.variant == 1 ? p.vel.x < 0 : false);
    // Only a falling fish can land. A variant 1 leap takes 64 frames from the resting height to
    // this line and covers 96 pixels sideways.
    if (a->body.y >= p.home.y - 2047 && p.vel.y > 0) {
        p.state = zpUnderWater;
        a->flags |= af::afNotObstacle;
        prop::startAnim(p.anim, gfx::animPiranhaUnderWater);
        p.timer = kWait;
        // Fixes the height before the splash, so the splash appears 4 pixels below home however
        // far the last step overshot. resetBody must come after it, because it may move the body
        // to another place.
        a->body.y = p.home.y - 11 * 256;
        splash(a);
        resetBody(a);
    }
    // The angle follows the velocity, with a full turn being 65536. The casts keep the sign of a
    // 16-bit speed.
    p.angle = static_cast<uint16_t>(ArcTan2(static_cast<int16_t>(p.vel.x & 0xFFFF), static_cast<int16_t>(p.vel.y & 0xFFFF)));
}

const char* getName() { return "ZooPiranha"; }

void create(Actor* a, uint32_t param) {
    ZooPiranhaData& p = af::startData<ZooPiranhaData>(a);
    // Home, variant and jumpCounter must all be set before resetBody reads them.
    p.home = {a->body.x, a->body.y - 10 * 256};
    a->layer = 255;
    a->flags = af::afNotObstacle;
    p.state = zpUnderWater;
    p.timer = kFirstWait;
    p.variant = static_cast<uint8_t>(param >> 2 & 15);
    // For variant 1, bit 0 of the parameter picks the side of the first leap.
    p.jumpCounter = p.variant == 1 ? (param & 1) : 0;
    resetBody(a);
    creature::start(p, kZooPiranha, false, gfx::animPiranhaUnderWater);
}

void update(Actor* a) {
    ZooPiranhaData& p = fishOf(a);
    // Cleared each update, so a waiting fish is drawn level; fly sets it again.
    p.angle = 0;
    if (p.state == zpUnderWater) {
        if (--p.timer <= 0) leap(a, p);
    } else {
        fly(a, p);
    }
    drune::anims::update(p.anim);
}

// A turned sprite, mirrored upside down while it flies flipped.
void draw(Actor* a) {
    ZooPiranhaData& p = fishOf(a);
    // Done before the cull, so a fish off the screen still gets its frame changes.
    prop::copyFrameWhenStarted(p.words, kZooPiranha.graphic, p.anim);
    const auto& cam = drune::systems::camera::cameraOffset;
    const int32_t x = static_cast<int32_t>(px(static_cast<int32_t>(centreX(a->body)))) - cam.x;
    const int32_t y = static_cast<int32_t>(px(static_cast<int32_t>(centreY(a->body)))) - cam.y;
    if (x < -16 || x >= 336 || y < -16 || y >= 196 || drune::objs::objAffCount >= 58) return;
    int32_t m[4];
    // Affine sprites have no flip bits in hardware, so the mirroring goes into the matrix. A level
    // fish is not mirrored.
    creature::turnMatrix(p.angle, creature::flipped(p) && p.angle != 0, m);
    // Works on a copy, which leaves the stored words without the affine mode bit set below.
    prop::SpriteWords words = p.words;
    words.attr0 = (words.attr0 & 0xFCFFu) | 0x100u;
    prop::putAffineSprite(words, x - 16, y - 16, m);
}

// Home is an absolute position, so it must shift with the world; otherwise the fish would land and
// reset at the old place.
void wrap(Actor* a, int64_t dx, int64_t dy) {
    ZooPiranhaData& p = fishOf(a);
    p.home.x += static_cast<int32_t>(dx * 256);
    p.home.y += static_cast<int32_t>(dy * 256);
}

// ---- the water

struct Zoowater {
    static constexpr const ActorImpl* kind = &ZoowaterImpl;
    prop::SpriteWords words{};
};

// Must be a power of two, because waterPicture uses it as a mask.
constexpr int kWaterPictures = 8;

const char* waterName() { return "Zoowater"; }

void createWater(Actor* a, uint32_t param) {
    Zoowater& w = af::startData<Zoowater>(a);
    a->body = {a->body.x - 32 * 256, a->body.y - 16 * 256, 64, 32};
    w.words = prop::spriteWords(gfx::gfxZooWater, 3, param & 1);
    prop::takeGraphics(w.words, gfx::gfxZooWater, 5);
}

// Water sprites share one clock and so stay in step. A picture lasts 4 ticks: tick 37 gives 9,
// which wraps to picture 1.
uint16_t waterPicture() { return static_cast<uint16_t>((systems::world::state.globalTimer >> 2) & (kWaterPictures - 1)); }

void drawWater(Actor* a) {
    const Zoowater& w = af::dataOf<Zoowater>(a);
    const auto& cam = drune::systems::camera::cameraOffset;
    // The point is the middle of the body's bottom edge, and the 64-pixel-wide sprite is placed up
    // and left from it.
    const int32_t x = (a->body.x >> 8) + a->body.w / 2 - cam.x, y = (a->body.y >> 8) + a->body.h - cam.y;
    if (x < -32 || x >= 352 || y < 0 || y > 211 || drune::objs::objNum <= 0) return;
    prop::copyFrame(w.words, gfx::gfxZooWater, waterPicture());
    prop::putSprite(w.words, x - 32, y - 32);
}

void suspendWater(Actor* a) { prop::giveGraphics(af::dataOf<Zoowater>(a).words, gfx::gfxZooWater); }

void resumeWater(Actor* a) {
    Zoowater& w = af::dataOf<Zoowater>(a);
    prop::takeGraphics(w.words, gfx::gfxZooWater, 5);
    prop::copyFrame(w.words, gfx::gfxZooWater, waterPicture());
}

void destroyWater(Actor* a) {
    // Suspending already gives the graphics back, so the same step serves here.
    suspendWater(a);
    prop::clearInteractor(a);
}

void nothing(Actor*) {}

}  // namespace

// Offset and window keep their defaults, because draw does its own placing and culling.
constexpr creature::Kind kZooPiranha = {.graphic = gfx::gfxPiranha, .priority = 1};

constexpr ActorImpl ZooPiranhaImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroy<ZooPiranhaData>,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<ZooPiranhaData>,
    .resume = creature::resume<ZooPiranhaData>,
    .wrap = wrap,
    .canSpawn = zootel_world::canSpawnSpecies<kSpecies>,
};

constexpr ActorImpl ZoowaterImpl = {
    .getName = waterName,
    .create = createWater,
    .destroy = destroyWater,
    .update = nothing,
    .draw = drawWater,
    .suspend = suspendWater,
    .resume = resumeWater,
    .interact = nothing,
    .canSpawn = prop::canSpawnByGuard,
};

ZooPiranhaData& dataOf(Actor* piranha) { return fishOf(piranha); }

void resetBody(Actor* piranha) {
    ZooPiranhaData& p = fishOf(piranha);
    // Variants other than 0 and 1 keep their present centre and only get the 30 by 30 body.
    Vec2f start = {static_cast<int32_t>(centreX(piranha->body)), static_cast<int32_t>(centreY(piranha->body))};
    if (p.variant == 0)
        start = p.home;
    else if (p.variant == 1)
        start = {p.home.x + ((p.jumpCounter & 1) ? kArcSide : -kArcSide) * 256, p.home.y};
    piranha->body = {start.x - 15 * 256, start.y - 15 * 256, 30, 30};
}

}  // namespace actors::zoo_piranha
