/*
 * Takes a solid clump through standing, broken and growing. A hit either wobbles the clump or
 * calls cut, which opens its cells and starts a timer; update then plays the break effect, counts
 * down, checks the place and closes the cells again as growth begins. Clumps also look at one
 * another's state and flags, so that a slash touching several is settled in favour of one. The
 * solid cells, the hit flags and the state must change together, since each is read on its own
 * elsewhere.
 */
#include "actors/mech/bamboo.h"

#include <cstdlib>

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/world.h"

namespace actors::bamboo {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace anims = drune::anims;
namespace camera = drune::systems::camera;
using drune::types::Body;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxBamboo;
constexpr uint16_t kStandAnim = gfx::animBambooStand, kWobbleAnim = gfx::animBambooWobble,
                   kBreakAnim = gfx::animBambooBreak, kGrowAnim = gfx::animBambooGrow;
constexpr uint32_t kHitFlags = systems::actors::afShootable | systems::actors::afSlashable;
constexpr uint8_t kLayer = 50;
constexpr int32_t kSize = 32;
constexpr world::CellKind kSolid = 1;
constexpr uint32_t kVFlip = 0x2000;
enum Sfx : uint16_t { sfxGrow = 24, sfxCut = 25, sfxBreak = 124 };
// kRecheck lies below kFreshCut, so a broken clump that is waiting for its place to clear does not
// count as freshly cut.
constexpr int64_t kRegrowDelay = 50, kRecheck = 24;
// A cut neighbour this fresh turns a second clump's slash away.
constexpr int64_t kFreshCut = 40;

struct Bamboo {
    static constexpr const ActorImpl* kind = &BambooImpl;

    uint64_t reserved = 0;
    anims::AnimState anim{};
    int64_t timer = 0;
    int64_t state = csStanding;
    prop::SpriteWords words{};
    // The player who made the cut, kept so that breakEffect can send the pieces away from them.
    int64_t breaker = 0;
};

world::PixelRect cellsOf(const Actor* actor) {
    // Rounds down to a 16-pixel cell: x of 40 pixels is 10240, >> 12 gives cell 2, and << 4 gives
    // pixel 32. Solid and restored cells match only while the body stays where create put it.
    const int64_t left = (actor->body.x >> 12) << 4, top = (actor->body.y >> 12) << 4;
    return {left, top, left + 32, top + 32};
}

// Centres in whole pixels.
struct Point {
    int64_t x, y;
};
Point centreOf(const Body& b) { return {(b.x >> 8) + b.w / 2, (b.y >> 8) + b.h / 2}; }
Point playerCentre(int64_t player) { return centreOf(prop::playerBody(static_cast<int>(player & 1))); }
// Left squared because it is only used to compare distances.
int64_t distance2(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

const char* getName() { return "Bamboo"; }

void create(Actor* actor, uint32_t param) {
    Bamboo& b = systems::actors::startData<Bamboo>(actor);
    actor->body.x -= 16 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = actor->body.h = kSize;
    actor->layer = kLayer;
    actor->flags = kHitFlags;
    b.words = prop::spriteWords(kGraphic, 2, param & 1);
    if (param & 2) b.words.attr1 |= kVFlip;
    prop::startAnim(b.anim, kStandAnim);
    world::applyCells(cellsOf(actor), kSolid);
    prop::takeGraphics(b.words, kGraphic, 4);
    prop::copyFrame(b.words, kGraphic, prop::graphicFrame(b.anim));
}

void destroy(Actor* actor) {
    Bamboo& b = dataOf<Bamboo>(actor);
    // cut gave the cells back, so a clump removed while broken makes them solid again. In the
    // other two states they are solid already.
    if (b.state == csBroken) world::applyCells(cellsOf(actor), kSolid);
    prop::giveGraphics(b.words, kGraphic);
}

void cut(Actor* actor, Bamboo& b, int64_t player) {
    b.timer = kRegrowDelay;
    b.breaker = player;
    world::restoreCells(cellsOf(actor));
    prop::startAnim(b.anim, kBreakAnim);
    // Without the hit flags the clump is out of reach until growth is under way. The pieces and
    // shake come from update, once the break animation starts.
    actor->flags &= ~kHitFlags;
    b.state = csBroken;
    drune::audio::playSound(sfxCut);
}

void wobble(Bamboo& b) {
    if (prop::animId(b.anim) == kWobbleAnim) {
        // A clump already wobbling goes back to entry 1 instead of starting over. frame is set
        // first because currentEntry reads it to find the duration.
        b.anim.frame = 1;
        b.anim.timer = anims::duration(anims::currentEntry(b.anim)) + 1;
    } else {
        prop::startAnim(b.anim, kWobbleAnim);
    }
}

// The hyper beam cuts at once, without asking about neighbours. Only a slash goes through the
// tests for standing on top and for the nearest clump.
uint32_t hit(Actor* actor, const HitInfo* info) {
    Bamboo& b = dataOf<Bamboo>(actor);
    if (info->kind == systems::actors::hkHyperBeam) {
        cut(actor, b, info->player);
        return 0;
    }
    if (info->kind != systems::actors::hkSlash) {
        wobble(b);
        return 0;
    }
    const Point me = centreOf(actor->body), player = playerCentre(info->player);
    if (me.y - player.y > 24 && std::abs(player.x - me.x) <= 15) return 0;  // standing on top
    const int64_t mine = distance2(me, player);
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
        if (a == actor || a->impl != &BambooImpl) continue;
        const Bamboo& other = dataOf<Bamboo>(a);
        // A cut sets the timer to 50, so for its first updates, while more than 40 remain, other
        // clumps refuse a slash. This stops the same slash from cutting a second clump after the
        // first. Distance plays no part here.
        if (other.state == csBroken && other.timer > kFreshCut) return 0;
        // A nearer clump marked as slashed takes the hit instead and runs the same search for
        // itself. The distance must be strictly smaller each time, so the handing on comes to an
        // end.
        if ((a->flags & systems::actors::afSlashed) && distance2(centreOf(a->body), player) < mine) {
            BambooImpl.hit(a, info);
            return 0;
        }
    }
    cut(actor, b, info->player);
    return 0;
}

// Pieces, a shake, a freeze and a flash, once a cut.
void breakEffect(Actor* actor, const Bamboo& b) {
    const int64_t dx = centreOf(actor->body).x - playerCentre(b.breaker).x;
    const int32_t s = (dx > 0) - (dx < 0);
    drune::audio::playSound(sfxBreak);
    for (int i = 0; i < 4; ++i) {
        const int32_t px = (actor->body.x >> 8) + korri::utils::randomBelow(27) + 3;
        const int32_t py = (actor->body.y >> 8) + korri::utils::randomBelow(27) + 3;
        // Pieces fly away from the player at 128 to 896 sideways, and upward at 512 to 1280. With
        // the centres level in x, s is 0 and they scatter to both sides.
        const int32_t vx = s * 512 + korri::utils::randomBelow(769) - 384;
        const int32_t vy = korri::utils::randomBelow(769) - 1280;
        systems::debris::createBambooDebris({px * 256, py * 256}, {vx, vy}, 64);
    }
    camera::shakeAmount = 768;
    camera::shakeDecay = 64;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
    camera::hitStop(6);
    camera::bgFlash(25567, 1, 4, 8);
}

void update(Actor* actor) {
    Bamboo& b = dataOf<Bamboo>(actor);
    if (b.state == csBroken) {
        if (b.timer > 0) --b.timer;
        // The place is checked with 16, 8 and 0 left. If it is taken the timer returns to 24, so
        // the next look comes 8 updates later. The test at 0 comes before the growing branch, so
        // growth does not start in an occupied place.
        const bool checkpoint = b.timer == 16 || b.timer == 8 || b.timer == 0;
        if (checkpoint && prop::placeTaken(actor)) {
            b.timer = kRecheck;
        } else if (b.timer < 1) {
            prop::startAnim(b.anim, kGrowAnim);
            drune::audio::playSound(sfxGrow);
            world::applyCells(cellsOf(actor), kSolid);
            b.state = csGrowing;
        }
    } else if (b.state == csGrowing) {
        // The cells are solid from the start of growth, but hits count again only from entry 2 of
        // the animation.
        if (anims::startedEntry(b.anim, 2)) actor->flags |= kHitFlags;
        if (prop::animFinished(b.anim)) b.state = csStanding;
    }
    anims::update(b.anim);
    const uint16_t id = prop::animId(b.anim);
    if (id == kBreakAnim && anims::startedEntry(b.anim, 0))
        breakEffect(actor, b);
    else if ((id == kWobbleAnim || id == kGrowAnim) && prop::animFinished(b.anim)) {
        // Grown: standing from here (the growing state ends with its animation).
        if (id == kGrowAnim) b.state = csStanding;
        prop::startAnim(b.anim, kStandAnim);
    }
}

void draw(Actor* actor) {
    const Bamboo& b = dataOf<Bamboo>(actor);
    // Copied before the screen test: frame starts that pass off screen would otherwise be missed
    // and an old picture shown on return.
    prop::copyFrameWhenStarted(b.words, kGraphic, b.anim);
    const drune::types::Vec2i at = prop::screenOf(actor);
    if (at.x < -32 || at.x >= 320 || at.y < -32 || at.y >= 180) return;
    prop::putSprite(b.words, at.x, at.y);
}

void suspend(Actor* actor) { prop::giveGraphics(dataOf<Bamboo>(actor).words, kGraphic); }

void resume(Actor* actor) {
    Bamboo& b = dataOf<Bamboo>(actor);
    prop::takeGraphics(b.words, kGraphic, 4);
    // The tiles were given up on suspend, and draw refills them only at a frame start.
    prop::copyFrame(b.words, kGraphic, prop::graphicFrame(b.anim));
}

}  // namespace

constexpr ActorImpl BambooImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .canSpawn = prop::canSpawnByGuard,
};

Clump clumpOf(Actor* clump) {
    const Bamboo& b = dataOf<Bamboo>(clump);
    return {b.state, b.timer, b.breaker, prop::animId(b.anim)};
}

}  // namespace actors::bamboo
