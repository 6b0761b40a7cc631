/*
 * Raises a 320-pixel-wide platform to a target height and takes the player and other actors up
 * with it. moveToTarget sets the goal and a wait; update then speeds the lift up, stops it exactly
 * on the target and hands the change in whole pixels to carryPlayer and carryActors. Both go by
 * height alone and don't compare x. Up is negative, and the lift has no way of moving down.
 */
#include "actors/liftplatform.h"

#include <algorithm>

#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "drune/systems/rumbler.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::liftplatform {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace camera = drune::systems::camera;
namespace rumbler = drune::systems::rumbler;
namespace player = systems::player;
namespace tiles = korri::kit::obj_tile_manager;
using drune::types::Body;
using drune::types::Vec2i;
using systems::actors::dataOf;

constexpr uint16_t kGraphic = gfx::gfxLiftPlatform;
constexpr int kPieces = 6;       // upper row; the lower row follows at + 6
// Eight tiles a piece, 12 * 8 = 96, and draw steps through them by that eight.
constexpr int kTiles = 96;       // all twelve 16 x 32 pieces
constexpr int kWidth = 320, kHeight = 32;
constexpr uint8_t kLayer = 102;
constexpr uint32_t kFlags = actorsys::afShootable | actorsys::afRideable | actorsys::afNeverDespawn;
constexpr uint32_t kMovedWithLift = 0x8;  // actors that keep their height relative to the lift
constexpr int32_t kAccel = 25, kMaxSpeed = 256;
constexpr int64_t kStartDelay = 30;
// In 24.8, so from 10 pixels above the target to 50 below it.
constexpr int32_t kNearAbove = 2560, kNearBelow = 12800;
constexpr uint8_t kCrushed = 11;  // hit kind: crushed against a ceiling
constexpr uint16_t kSfxStart = 86, kSfxStop = 87;
constexpr uint32_t kTall = 0x8000, kSize16x32 = 0x8000;

struct Lift {
    static constexpr const ActorImpl* kind = &LiftPlatformImpl;

    int32_t velX = 0;  // unused: the second word is the vertical speed riders read
    int32_t velY = 0;  // negative: upwards
    prop::SpriteWords words = {};
    uint8_t framesPending = 1;
    uint8_t moving = 0;
    int32_t maxSpeed = kMaxSpeed;
    int32_t prevTop = 0;  // pixels
    int32_t targetY = 0;  // 24.8
    int64_t startDelay = 0;
    rumbler::Rumble* rumble = nullptr;
};

void shake() {
    camera::shakeAmount = 768;
    camera::shakeDecay = 64;
    camera::shakeRepeats = 0;
    camera::shakeTimer = 0;
    camera::shakeTarget = 0;
}

const gfx::GfxData& graphic() { return gfx::staticGfxData[kGraphic]; }

// No pixels are copied here: framesPending makes the next draw fill the new tiles, which is needed
// again after each resume.
void takeGraphics(Lift& l) {
    const gfx::GfxData& g = graphic();
    prop::setTile(l.words, tiles::allocObjTiles(kTiles, 0));
    prop::setBank(l.words, gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g)));
    l.framesPending = 1;
}

void giveGraphics(Lift& l) {
    tiles::freeObjTiles(prop::tileOf(l.words));
    gfx::releaseObjPal(&gfx::palUsages[graphic().paletteId]);
}

const char* getName() { return "LiftPlatform"; }

void create(Actor* actor, uint32_t) {
    Lift& l = actorsys::startData<Lift>(actor);
    actor->body.x -= 160 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = kWidth;
    actor->body.h = kHeight;
    actor->layer = kLayer;
    actor->flags = kFlags;
    l.targetY = actor->body.y;
    l.prevTop = actor->body.y >> 8;
    l.words = {0, kSize16x32, prop::priorityBits(2)};
    l.words.attr0 = kTall;
    takeGraphics(l);
    l.rumble = rumbler::createRumble(-1);
}

void destroy(Actor* actor) {
    Lift& l = dataOf<Lift>(actor);
    giveGraphics(l);
    rumbler::destroyRumble(l.rumble);
}

// The player, one-player play: carried, lifted onto the lift, or kept at its
// height above it while in the air; flattened when a solid cell stops it.
void carryPlayer(Actor* actor, int32_t dy) {
    player::State& p = player::state;
    if (p.mode == player::pmDead) return;
    const int64_t top = actor->body.y >> 8;
    const int64_t bottom = int64_t{p.body.y} + int64_t{p.body.h} * 256;
    int32_t move = 0;
    // A rider or an airborne player moves by the lift's own whole pixels, and one whose feet are
    // below the top is raised to it. A player standing on another floor above the lift is left
    // alone.
    if (p.ride.get() == actor)
        move = dy * 256;
    else if (bottom > top * 256)
        move = static_cast<int32_t>(top * 256 - bottom);
    else if (!p.onFloor)
        move = dy * 256;
    else
        return;
    // A player merely kept level in the air isn't killed by a ceiling; a rider or one raised from
    // below the top is.
    const bool pushed = p.ride.get() == actor || bottom > top * 256;
    const world::CellFlags met = world::moveY(p.body, move, world::cfSolid | world::cfOneWay);
    if (pushed && (met & world::cfSolid)) player::die(player::dkFlattened, actor);
}

// A solid cell along the actor's top edge that covers its top line.
bool underCeiling(const Body& b) {
    const int64_t left = b.x >> 8, right = left + b.w - 1, top = b.y >> 8;
    for (int64_t cx = left >> 4; cx <= right >> 4; ++cx) {
        const world::CellKind kind = world::cellAt(cx, top >> 4);
        if (!(world::cellFlags[kind] & world::cfSolid)) continue;
        // The hitbox is read at the body's left edge, clamped into each cell: with left at 20,
        // cell 1 is read at 20 and cell 2 at 32.
        const world::PixelRect r = world::getCellHitbox(cx, top >> 4, std::clamp(left, cx * 16, cx * 16 + 15), kind);
        if (r.top <= top && top < r.bottom && r.left <= right && left < r.right) return true;
    }
    return false;
}

void carryActors(Actor* actor, int32_t dy) {
    const int32_t top = actor->body.y;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!a->impl || a == actor) continue;
        // This shift doesn't depend on touching the lift. It comes before the overlap test, so an
        // actor with both flags is tested at its new height.
        if (a->flags & kMovedWithLift) a->body.y += dy * 256;
        if (!(a->flags & actorsys::afCarriable)) continue;
        if (int64_t{a->body.y} + int64_t{a->body.h} * 256 <= top) continue;
        // An actor reaching below the lift's top is set exactly on it. The ceiling test has to
        // follow, as it needs this final height.
        a->body.y = top - a->body.h * 256;
        a->flags |= actorsys::afCarried;
        if (underCeiling(a->body) && a->impl->hit) {
            const actorsys::HitInfo info{.kind = kCrushed, .source = actor, .damage = 99, .player = 0};
            a->impl->hit(a, &info);
        }
    }
}

void update(Actor* actor) {
    Lift& l = dataOf<Lift>(actor);
    Body& b = actor->body;
    l.prevTop = b.y >> 8;
    int32_t dy = 0;
    if (l.startDelay > 0) {
        --l.startDelay;
    } else if (l.moving) {
        const int32_t oldY = b.y;
        // The max caps the climb, since up is negative. From rest, 256 is reached in the eleventh
        // update, as ten steps of 25 give 250.
        l.velY = std::max(l.velY - kAccel, -l.maxSpeed);
        const int32_t newY = oldY + l.velY;
        // Holds in the update that would pass the target, and the lift snaps back to it. Landing
        // exactly on it ends the run one update later. A lift already above its target doesn't
        // meet this test and keeps climbing.
        if (oldY >= l.targetY && l.targetY > newY) {
            b.y = l.targetY;
            shake();
            rumbler::setRumble(l.rumble, 128, 25, 5, 0);
            l.moving = 0;
            l.velY = 0;
            drune::audio::playSound(kSfxStop, 1024);
        } else {
            b.y = newY;
        }
        // Taken from the pixel positions, not the speed, so riders don't drift off the top: going
        // from 25700 to 25675 stays on pixel 100 and gives 0.
        dy = (b.y >> 8) - (oldY >> 8);
    }
    if (!world::isMultiplayerMode()) carryPlayer(actor, dy);
    carryActors(actor, dy);
}

void draw(Actor* actor) {
    Lift& l = dataOf<Lift>(actor);
    const gfx::GfxData& g = graphic();
    const int tile = prop::tileOf(l.words);
    if (l.framesPending) {
        for (int f = 0; f < 2 * kPieces; ++f)
            korri::utils::memcpy32(tiles::objTileMem(tile + 8 * f), gfx::frameWords(g, static_cast<uint16_t>(f)), g.frameSize);
        l.framesPending = 0;
    }
    const Vec2i at = prop::screenOf(actor);
    if (at.y > 179 || at.y < -32) return;
    for (int c = 0; c < 20; ++c) {
        const int32_t x = at.x + 16 * c;
        if (x >= 320 || x < -16 || drune::objs::objNum < 2) continue;
        // Columns 0 to 4 use pieces 0 to 4, the ten middle ones repeat piece 5, and columns 15 to
        // 19 run back from 4 to 0, mirrored.
        const int piece = c < 5 ? c : c < 15 ? 5 : 19 - c;
        prop::SpriteWords upper = l.words, lower = l.words;
        prop::setTile(upper, tile + 8 * piece);
        prop::setTile(lower, tile + 8 * piece + 48);
        if (c >= 15) {
            upper.attr1 |= prop::kHFlip;
            lower.attr1 |= prop::kHFlip;
        }
        prop::putSprite(upper, x, at.y);
        prop::putSprite(lower, x, at.y + 32);
    }
}

void suspend(Actor* actor) { giveGraphics(dataOf<Lift>(actor)); }
void resume(Actor* actor) { takeGraphics(dataOf<Lift>(actor)); }

uint32_t hit(Actor*, const actorsys::HitInfo*) { return 0; }

void getRideHitbox(Actor* actor, int64_t box[5]) {
    const Body& b = actor->body;
    box[0] = b.x >> 8;
    box[1] = b.y >> 8;
    box[2] = box[0] + kWidth;
    box[3] = box[1] + kHeight;
    box[4] = dataOf<Lift>(actor).prevTop;
}

}  // namespace

constexpr ActorImpl LiftPlatformImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
};

// The target is 24.8 and must not lie below the lift, which can only climb. isMoving already holds
// during the 30 updates of waiting, and the speed limit stays as it was.
void moveToTarget(Actor* lift, int32_t targetY) {
    Lift& l = dataOf<Lift>(lift);
    l.targetY = targetY;
    l.moving = 1;
    l.startDelay = kStartDelay;
    shake();
    drune::audio::playSound(kSfxStart, 356);
    rumbler::setRumble(l.rumble, 64, 0, 0, 0);
}

bool isNearTarget(Actor* lift) {
    const Lift& l = dataOf<Lift>(lift);
    const int64_t y = lift->body.y;
    return int64_t{l.targetY} - kNearAbove <= y && y <= int64_t{l.targetY} + kNearBelow;
}

// Target and speed limit are kept. Clearing the speed makes the next climb start from rest.
void stop(Actor* lift) {
    Lift& l = dataOf<Lift>(lift);
    l.moving = 0;
    l.velY = 0;
    l.startDelay = 0;
}

// Adds no delay and keeps the last targetY. A lift resting on that target stops again in its first
// step, while one already above it climbs until stop is called.
void climbOn(Actor* lift, int32_t maxSpeed) {
    Lift& l = dataOf<Lift>(lift);
    l.moving = 1;
    l.maxSpeed = maxSpeed;
}

void setMaxSpeed(Actor* lift, int32_t maxSpeed) { dataOf<Lift>(lift).maxSpeed = maxSpeed; }

bool isMoving(Actor* lift) { return dataOf<Lift>(lift).moving != 0; }

Run runOf(Actor* lift) {
    const Lift& l = dataOf<Lift>(lift);
    return {l.velY, l.targetY, l.startDelay, l.moving != 0, l.maxSpeed};
}

}  // namespace actors::liftplatform
