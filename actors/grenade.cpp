/*
 * Throws a small grenade that bounces, tumbles and flashes until its fuse runs out, then hurts a
 * player close by. throwGrenade creates the actor and fills in its velocity, fuse and landing
 * mask; update counts the fuse, moves the body and turns the picture through spinAnimation, and
 * hands over to explode at the end. draw copies a picture only when the frame from frameToShow
 * differs from the one loaded. The tiles and palette are given back on suspend and taken again on
 * resume.
 */
#include "actors/grenade.h"

#include <algorithm>
#include <cstdlib>

#include "actors/prop.h"
#include "drune/anims.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "systems/explosions.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::grenade {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace player = systems::player;
using prop::SpriteWords;

constexpr uint16_t kGraphic = gfx::gfxGrenade;
constexpr uint8_t kLayer = 200;
constexpr int32_t kSize = 6;
constexpr int32_t kGravity = 32;
constexpr int32_t kDrag = 7;
// A bounce turns the speed round and keeps about nine tenths at a wall, seven tenths on a floor:
// 512 into a wall comes back as -460, and 1024 onto a floor as -716.
constexpr int32_t kWallBounce = -230;   // of 256
constexpr int32_t kFloorBounce = -179;  // of 256
constexpr int32_t kSpinGate = 652;
constexpr int32_t kSpinDecay = 12;
constexpr int64_t kFastFlash = 31;      // fuse below this: the flash quickens
constexpr uint16_t kFlashFrames = 18;   // the flashing twin of frame f is f + 18
constexpr int16_t kBlastSound = 59;

struct Grenade {
    static constexpr const ActorImpl* kind = &GrenadeImpl;

    int32_t velX = 0;  // 24.8 per frame
    int32_t velY = 0;
    SpriteWords words{};
    anims::AnimState anim{};
    int64_t fuse = 0;
    int32_t spin = 0;
    uint32_t verticalMask = kLandOnPlatforms;
    // 0xFFFF stands for no picture loaded, so the next draw is sure to copy one.
    uint16_t shownFrame = 0xFFFF;
    bool held = false;  // tiles and palette
};

Grenade& data(Actor* a) { return systems::actors::dataOf<Grenade>(a); }

// Stops at zero without overshooting: 3 with a step of 7 becomes 0, not -4.
int32_t towardsZero(int32_t v, int32_t step) { return v > 0 ? std::max(v - step, 0) : std::min(v + step, 0); }
int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

void take(Grenade& g) {
    prop::takeGraphics(g.words, kGraphic, 2);
    g.shownFrame = 0xFFFF;
    g.held = true;
}

// The held flag lets destroy follow suspend without freeing the tiles twice.
void give(Grenade& g) {
    if (!g.held) return;
    prop::giveGraphics(g.words, kGraphic);
    g.held = false;
}

// Swaps between the plain and flashing picture every 10 ticks, or every 3 once the fuse is below
// 31. At timer 25 the count is 2, plain; at 35 it is 3, flashing. The timer is the world's, so
// grenades at the same rate flash together.
uint16_t frameToShow(const Grenade& g) {
    const int64_t t = world::state.globalTimer / (g.fuse < kFastFlash ? 3 : 10);
    return static_cast<uint16_t>(prop::graphicFrame(g.anim) + kFlashFrames * (t & 1));
}

// A frame held back while the grenade spins too slowly: the gate opens on
// the last tick of each picture once enough speed has gathered.
void spinAnimation(Grenade& g) {
    if (g.anim.timer != 1) {
        anims::update(g.anim);
        return;
    }
    // At a steady sideways speed of 256 a tick adds 512: the first leaves 500 after the decay, the
    // second reaches 1012, passes the gate and turns the picture. At 12 or less a tick nothing
    // gathers, so a resting grenade stops turning.
    const int32_t gathered = g.spin + std::abs(g.velY) + 2 * std::abs(g.velX);
    if (gathered > kSpinGate) {
        g.spin = 0;
        anims::update(g.anim);
    } else {
        g.spin = std::max(gathered - kSpinDecay, 0);
    }
}

const char* getName() { return "Grenade"; }

// Leaves the fuse at 0, which would go off on the first update, so throwGrenade has to set it
// straight after.
void create(Actor* a, uint32_t) {
    Grenade& g = systems::actors::startData<Grenade>(a);
    a->body.w = a->body.h = kSize;
    a->layer = kLayer;
    a->flags = systems::actors::afNeverDespawn;
    g.words = prop::spriteWords(kGraphic, 2);
    prop::startAnim(g.anim, gfx::animGrenade);
    take(g);
}

void destroy(Actor* a) { give(data(a)); }

void update(Actor* a) {
    Grenade& g = data(a);
    // A fuse of 60 gives 59 updates of movement and explodes on the 60th. The actor is destroyed
    // there, hence the return.
    if (--g.fuse <= 0) {
        explode(a);
        return;
    }
    g.velY += kGravity;
    g.velX = towardsZero(g.velX, kDrag);
    if (world::moveX(a->body, g.velX, world::cfSolid) & world::cfSolid) g.velX = (g.velX * kWallBounce) >> 8;
    // The same mask picks the cells that stop it and the ones that bounce it, so a grenade thrown
    // with a narrower mask passes through the rest.
    if (world::moveY(a->body, g.velY, g.verticalMask) & g.verticalMask) g.velY = (g.velY * kFloorBounce) >> 8;
    spinAnimation(g);
}

void draw(Actor* a) {
    Grenade& g = data(a);
    const uint16_t frame = frameToShow(g);
    if (frame != g.shownFrame) {
        prop::copyFrame(g.words, kGraphic, frame);
        g.shownFrame = frame;
    }
    const drune::types::Vec2i cam = drune::systems::camera::cameraOffset;
    // The 16 x 16 picture is centred on the 6-pixel body, so it is skipped only once it lies
    // wholly outside the view.
    const int32_t cx = (a->body.x >> 8) + kSize / 2 - cam.x, cy = (a->body.y >> 8) + kSize / 2 - cam.y;
    if (cx < -8 || cx > 327 || cy < -8 || cy > 187) return;
    prop::putSprite(g.words, cx - 8, cy - 8);
}

void suspend(Actor* a) { give(data(a)); }

void resume(Actor* a) {
    Grenade& g = data(a);
    take(g);
    g.shownFrame = frameToShow(g);
    prop::copyFrame(g.words, kGraphic, g.shownFrame);
}

}  // namespace

constexpr ActorImpl GrenadeImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
};

// Returns null when no actor could be made.
Actor* throwGrenade(Vec2f position, Vec2f velocity, int64_t fuse, uint32_t verticalMask) {
    Actor* a = systems::actors::createImpl(&GrenadeImpl, position, 0);
    if (!a) return nullptr;
    Grenade& g = data(a);
    g.velX = velocity.x;
    g.velY = velocity.y;
    g.fuse = fuse;
    g.verticalMask = verticalMask;
    return a;
}

void explode(Actor* grenade) { blast(grenade); }

// Reaches 20 pixels to the sides and 4 above and below. The comparisons are strict: a grenade at x
// 100 spans 80 to 126, and a player whose left edge is at 126 escapes.
void blast(Actor* a) {
    drune::audio::playSound(kBlastSound, 1024, 256, 128);
    const drune::types::Body& b = a->body;
    const int32_t left = (b.x >> 8) - 20, right = (b.x >> 8) + b.w + 20;
    const int32_t top = (b.y >> 8) - 4, bottom = (b.y >> 8) + b.h + 4;
    const drune::types::Body& p = player::state.body;
    const int32_t pl = p.x >> 8, pt = p.y >> 8;
    const bool caught = !systems::cutscene::scriptInProgress() && player::isDamageable() && left < pl + p.w &&
                        right > pl && top < pt + p.h && bottom > pt;
    const drune::types::Vec2i centre = {(b.x >> 8) + b.w / 2, (b.y >> 8) + b.h / 2};
    if (caught) {
        player_hit({.kind = systems::actors::hkHurts, .source = a, .damage = 1, .player = 0});
        // Pushes away from the grenade's centre; with both centres level the sign is 0 and the
        // player goes straight up.
        player::state.knockbackVel = {512 * sign(player::bodyCenter(p).x - centre.x), -768};
        systems::explosions::createExplosion({centre.x, centre.y - 37}, 3, 7);
    } else {
        systems::explosions::createExplosion({centre.x, centre.y - 37}, 1, 3);
    }
    // Comes last, because the hit names the actor as its source and b refers to its body.
    systems::actors::destroyActor(a);
}

// Copies the values out, since the Grenade type is known only inside this file.
View view(Actor* a) {
    const Grenade& g = data(a);
    return {g.velX, g.velY, g.fuse, g.spin, g.verticalMask, g.anim.frame, g.anim.timer, g.shownFrame};
}

}  // namespace actors::grenade
