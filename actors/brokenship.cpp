/*
 * Runs four kinds of prop through one cycle: create places a body around the entity point and
 * claims tiles and a palette, update advances animation and motion, draw puts the sprites, and
 * destroy or suspend hands the graphics back for resume to claim again. Positions and speeds are
 * 24.8 fixed point, 256 to a pixel, while screen tests use whole pixels. The ship stays where it
 * was put, the wing drifts through cells, and the hero and bouncing items are stopped by them. No
 * create here sets a speed, so the wing and the hero stand still until something outside writes vx
 * and vy.
 */
#include "actors/brokenship.h"

#include <algorithm>
#include <cstdlib>

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "savedata.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::brokenship {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace world = systems::world;
using drune::types::Vec2i;

// Cell masks for the world moves. Sideways moves test solid cells alone, so a prop slides through
// one-way cells; vertical moves add the one-way bit and can land on them.
constexpr uint32_t kSolid = 1;
constexpr uint32_t kSolidOrOneWay = 3;

// Stops at zero instead of crossing it: with a step of 7, a speed of 5 becomes max(-2, 0) = 0, not
// -2. The step must not be negative.
void moveToward0(int32_t& v, int32_t step) { v = v < 0 ? std::min(v + step, 0) : std::max(v - step, 0); }

Vec2i centreOnScreen(const Actor* a) {
    const auto& camera = drune::systems::camera::cameraOffset;
    return {static_cast<int32_t>((a->body.x >> 8) + a->body.w / 2) - camera.x,
            static_cast<int32_t>((a->body.y >> 8) + a->body.h / 2) - camera.y};
}

// ---------------------------------------------------------------- the wrecked ship

constexpr uint16_t kShipGraphics[4] = {gfx::gfxBrokenShipRear, gfx::gfxBrokenShipFront, gfx::gfxBrokenShipTop,
                                       gfx::gfxBrokenShipTopFront};
// Runs parallel to kShipGraphics: entry i goes with graphic i when its tiles are allocated.
constexpr int kShipShifts[4] = {6, 5, 3, 3};

const char* shipName() { return "BrokenShip"; }

// Claims tiles for the four pieces but one palette, that of the first graphic, which the four
// sprites then share. Fresh tiles do not hold the picture yet, so dirty makes the next draw upload
// it.
void shipTake(BrokenShip& s) {
    for (int i = 0; i < 4; ++i) {
        const gfx::GfxData& g = gfx::staticGfxData[kShipGraphics[i]];
        s.tiles[i] = static_cast<int16_t>(tiles::allocObjTiles(g.frameSize / 8, kShipShifts[i]));
    }
    const gfx::GfxData& g = gfx::staticGfxData[kShipGraphics[0]];
    s.bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
    s.dirty = 1;
}

// Tile indexes go back to -1 so that a repeated call frees no tile twice. The palette release has
// no such guard, so a call belongs to one earlier shipTake.
void shipGive(BrokenShip& s) {
    for (int16_t& t : s.tiles) {
        if (t >= 0) tiles::freeObjTiles(t);
        t = -1;
    }
    gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kShipGraphics[0]].paletteId]);
}

void shipCreate(Actor* actor, uint32_t) {
    BrokenShip& s = actorsys::startData<BrokenShip>(actor);
    actor->layer = 95;
    actor->flags = 0;
    // The entity point lies 41 px right of and 28 px below the body's top-left corner; times 256
    // turns pixels into 24.8 units.
    actor->body.x -= 41 * 256;
    actor->body.y -= 28 * 256;
    actor->body.w = 64;
    actor->body.h = 32;
    prop::startAnim(s.anim, 0);
    shipTake(s);
}

void shipDestroy(Actor* actor) { shipGive(brokenShipOf(actor)); }
void shipUpdate(Actor* actor) { drune::anims::update(brokenShipOf(actor).anim); }

void shipDraw(Actor* actor) {
    BrokenShip& s = brokenShipOf(actor);
    // The upload comes before the visibility test, so it happens on the first draw after a take
    // even if the ship is off screen. The picture does not change afterwards, so one copy is
    // enough.
    if (s.dirty) {
        for (int i = 0; i < 4; ++i) {
            const gfx::GfxData& g = gfx::staticGfxData[kShipGraphics[i]];
            korri::utils::memcpy32(tiles::objTileMem(s.tiles[i]), gfx::frameWords(g, 0), g.frameSize);
        }
        s.dirty = 0;
    }
    const Vec2i at = prop::screenOf(actor);
    if (at.x < -96 || at.x > 319 || at.y < -64 || at.y > 195 || drune::objs::objNum < 4) return;
    // In the order of kShipGraphics: rear, front, top, top front.
    const Vec2i places[4] = {{at.x, at.y}, {at.x + 64, at.y}, {at.x, at.y - 16}, {at.x + 32, at.y - 16}};
    for (int i = 0; i < 4; ++i) {
        prop::SpriteWords w = prop::spriteWords(kShipGraphics[i], 2);
        prop::setTile(w, s.tiles[i]);
        prop::setBank(w, s.bank);
        prop::putSprite(w, places[i].x, places[i].y);
    }
}

// Suspending gave the tiles and palette back, so both are claimed anew and the pictures uploaded
// again; the animation carries on from its kept state.
void shipResume(Actor* actor) { shipTake(brokenShipOf(actor)); }

bool shipCanSpawn(const systems::levels::SpawnInfo* info) { return prop::canSpawnByGuard(info); }

// ---------------------------------------------------------------- the wing

const char* wingName() { return "BrokenWing"; }

// The entity point becomes the centre of the 64 x 64 body.
void wingCreate(Actor* actor, uint32_t param) {
    BrokenWing& w = actorsys::startData<BrokenWing>(actor);
    actor->layer = 90;
    actor->body.x -= 32 * 256;
    actor->body.y -= 32 * 256;
    actor->body.w = 64;
    actor->body.h = 64;
    prop::startAnim(w.anim, gfx::animBrokenWing);
    w.words = prop::spriteWords(gfx::gfxBrokenWing, 2, param & 1);
    prop::takeGraphics(w.words, gfx::gfxBrokenWing, 6);
}

void wingDestroy(Actor* actor) { prop::giveGraphics(wingOf(actor).words, gfx::gfxBrokenWing); }

// Adds the speed straight to the position without asking the world, so cells do not stop the wing,
// and there is neither gravity nor drag: it keeps its speed until someone changes it.
void wingUpdate(Actor* actor) {
    BrokenWing& w = wingOf(actor);
    drune::anims::update(w.anim);
    actor->body.x += w.vx;
    actor->body.y += w.vy;
}

void wingDraw(Actor* actor) {
    BrokenWing& w = wingOf(actor);
    const Vec2i at = prop::screenOf(actor);
    if (at.x < -64 || at.x > 319 || at.y < -64 || at.y > 179) return;
    // The reshaping below works on a copy. The stored words keep the whole wing's shape and go on
    // naming the tiles that destroy gives back.
    prop::SpriteWords words = w.words;
    if (w.detached) {
        // The half goes into the tiles already held for the whole wing and stays on frame 0,
        // whatever the animation says.
        prop::copyFrame(w.words, gfx::gfxBrokenWingHalf, 0);
        words.attr0 = (words.attr0 & ~0xC000u) | 0x8000;  // tall
        words.attr1 = (words.attr1 & ~0xC000u) | 0xC000;  // 32 x 64
    } else {
        prop::copyFrame(w.words, gfx::gfxBrokenWing, prop::graphicFrame(w.anim));
    }
    prop::putSprite(words, at.x, at.y);
}

void wingResume(Actor* actor) { prop::takeGraphics(wingOf(actor).words, gfx::gfxBrokenWing, 6); }

// ---------------------------------------------------------------- the hero after the crash

const char* crashedName() { return "CrashedMax"; }

void crashedCreate(Actor* actor, uint32_t param) {
    CrashedMax& c = actorsys::startData<CrashedMax>(actor);
    actor->layer = 110;
    actor->body.x -= 16 * 256;
    actor->body.y -= 16 * 256;
    actor->body.w = 32;
    actor->body.h = 32;
    c.words = prop::spriteWords(gfx::gfxCrashedHero, 2, param & 1);
    prop::startAnim(c.anim, gfx::animCrashedHero);
    prop::takeGraphics(c.words, gfx::gfxCrashedHero, 4);
}

void crashedDestroy(Actor* actor) { prop::giveGraphics(crashedOf(actor).words, gfx::gfxCrashedHero); }

// Moves sideways first, so the vertical move is tested from the new column. A blocked axis loses
// its speed and does not push against the cell again on the next update; the other axis keeps
// moving. No gravity is added here.
void crashedUpdate(Actor* actor) {
    CrashedMax& c = crashedOf(actor);
    drune::anims::update(c.anim);
    if (world::moveX(actor->body, c.vx, kSolid) & 1) c.vx = 0;
    if (world::moveY(actor->body, c.vy, kSolidOrOneWay) & 3) c.vy = 0;
}

void crashedDraw(Actor* actor) {
    CrashedMax& c = crashedOf(actor);
    const Vec2i at = centreOnScreen(actor);
    if (at.x < -16 || at.x > 335 || at.y < -18 || at.y > 193) return;
    prop::copyFrame(c.words, gfx::gfxCrashedHero, prop::graphicFrame(c.anim));
    prop::putSprite(c.words, at.x - 16, at.y - 14);
}

void crashedResume(Actor* actor) { prop::takeGraphics(crashedOf(actor).words, gfx::gfxCrashedHero, 4); }

// ---------------------------------------------------------------- tossed items

constexpr uint16_t kItemGraphic = gfx::gfxPlayerItems;
constexpr drune::audio::Sfx kPickupSound = 39;
constexpr uint8_t kPickupKind = 2;

const char* itemName() { return "TossedItem"; }

void itemCreate(Actor* actor, uint32_t param) {
    TossedItem& t = actorsys::startData<TossedItem>(actor);
    actor->layer = 100;
    // The body is 8 x 8, much smaller than the picture, which itemDraw places 16 px up and left of
    // the body's centre.
    prop::centreBody(actor, 8, 8);
    prop::startAnim(t.anim, 0);
    t.words = prop::spriteWords(kItemGraphic, 2, param & 1);
    prop::takeGraphics(t.words, kItemGraphic, 4);
}

void itemDestroy(Actor* actor) { prop::giveGraphics(itemOf(actor).words, kItemGraphic); }

// Bouncing: gravity, drag, bounces off the cells, and a picture that turns
// only as fast as the item moves.
void bounce(Actor* actor, TossedItem& t) {
    // Gravity of 32 is an eighth of a pixel per frame, added each frame. A bounce turns the speed
    // round and keeps about 90% of it sideways (230/256) and 60% vertically (153/256), so hops die
    // down before the slide does.
    t.vy += 32;
    moveToward0(t.vx, 7);
    if (world::moveX(actor->body, t.vx, kSolid) & kSolid) t.vx = (t.vx * -230) >> 8;
    if (world::moveY(actor->body, t.vy, kSolidOrOneWay) & kSolidOrOneWay) t.vy = (t.vy * -153) >> 8;
    // While the timer reads 1, the picture waits until enough motion has been gathered. The
    // frame's motion, less 12, is carried over until the sum passes 652: with 200 a frame the sums
    // are 200, 388, 576 and 764, so the picture moves on at the fourth frame. An item almost at
    // rest returns early and keeps its picture.
    if (t.anim.timer == 1) {
        if (std::abs(t.vx) <= 16 && std::abs(t.vy) <= 16) return;
        const int32_t s = std::abs(t.vy) + 2 * std::abs(t.vx) + t.spinCarry;
        if (s < 0) {
            t.spinCarry = std::min(s + 12, 0);
            return;
        }
        if (s <= 652) {
            t.spinCarry = std::max(s - 12, 0);
            return;
        }
        t.spinCarry = 0;
    }
    drune::anims::update(t.anim);
}

// Collect mode: waits while the player is 30 px or more away, then homes in
// at any distance and is picked up within 10 px.
void collect(Actor* actor, TossedItem& t) {
    const drune::types::Body& p = systems::player::state.body;
    const int32_t pcx = static_cast<int32_t>((p.x >> 8) + p.w / 2), pcy = static_cast<int32_t>((p.y >> 8) + p.h / 2);
    const int32_t icx = static_cast<int32_t>((actor->body.x >> 8) + actor->body.w / 2);
    const int32_t icy = static_cast<int32_t>((actor->body.y >> 8) + actor->body.h / 2);
    const int64_t dx = pcx - icx, dy = pcy - icy;
    const int64_t d2 = dx * dx + dy * dy;
    // Squared distances avoid a root: up to 99 means nearer than 10 px. The item is destroyed
    // here, so the function must return without touching t again.
    if (d2 <= 99) {
        systems::player::setStateNoShield();
        drune::audio::playSound(kPickupSound);
        savedata::addPickup(kPickupKind);
        actorsys::destroyActor(actor);
        return;
    }
    // Once homing is set the distance no longer matters, so a player who runs off is still
    // followed. A waiting item skips motion and animation alike and hangs where it is.
    if (d2 >= 900 && !t.homing) return;
    // The pull is a sixteenth of the distance between the centres (w * 128 is half a width in
    // 24.8): at 16 px it is 4096 / 16 = 256, one pixel per frame more. Damping by 243/256 and the
    // limit of 2048, 8 px a frame, keep the chase in bounds. The position is then changed
    // directly, so walls do not hold the item up.
    const int32_t pullX = static_cast<int32_t>(((p.x + p.w * 128) - (actor->body.x + actor->body.w * 128)) / 16);
    const int32_t pullY = static_cast<int32_t>(((p.y + p.h * 128) - (actor->body.y + actor->body.h * 128)) / 16);
    t.vx = std::clamp(((t.vx * 243) >> 8) + pullX, -2048, 2048);
    t.vy = std::clamp(((t.vy * 243) >> 8) + pullY, -2048, 2048);
    actor->body.x += t.vx;
    actor->body.y += t.vy;
    t.homing = 1;
    drune::anims::update(t.anim);
}

// The mode is read anew each frame, so a script can switch an item to collecting in mid-bounce; it
// keeps the speed it had.
void itemUpdate(Actor* actor) {
    TossedItem& t = itemOf(actor);
    if (t.collect)
        collect(actor, t);
    else
        bounce(actor, t);
}

void itemDraw(Actor* actor) {
    TossedItem& t = itemOf(actor);
    const Vec2i at = centreOnScreen(actor);
    if (at.x < -16 || at.x > 335 || at.y < -16 || at.y > 195) return;
    prop::copyFrame(t.words, kItemGraphic, prop::graphicFrame(t.anim));
    prop::putSprite(t.words, at.x - 16, at.y - 16);
}

void itemResume(Actor* actor) { prop::takeGraphics(itemOf(actor).words, kItemGraphic, 4); }

}  // namespace

// In these four tables suspend is the destroy procedure: it returns the graphics but leaves the
// actor's data, which resume relies on. Draw needs the graphics, so it must not run between the
// two.
constexpr ActorImpl BrokenShipImpl = {
    .getName = shipName,
    .create = shipCreate,
    .destroy = shipDestroy,
    .update = shipUpdate,
    .draw = shipDraw,
    .suspend = shipDestroy,
    .resume = shipResume,
    .canSpawn = shipCanSpawn,
};

constexpr ActorImpl BrokenWingImpl = {
    .getName = wingName,
    .create = wingCreate,
    .destroy = wingDestroy,
    .update = wingUpdate,
    .draw = wingDraw,
    .suspend = wingDestroy,
    .resume = wingResume,
};

constexpr ActorImpl CrashedMaxImpl = {
    .getName = crashedName,
    .create = crashedCreate,
    .destroy = crashedDestroy,
    .update = crashedUpdate,
    .draw = crashedDraw,
    .suspend = crashedDestroy,
    .resume = crashedResume,
};

constexpr ActorImpl TossedItemImpl = {
    .getName = itemName,
    .create = itemCreate,
    .destroy = itemDestroy,
    .update = itemUpdate,
    .draw = itemDraw,
    .suspend = itemDestroy,
    .resume = itemResume,
};

// The accessors read the actor's data as the named type, so pass them an actor of that kind.
BrokenShip& brokenShipOf(Actor* actor) { return actorsys::dataOf<BrokenShip>(actor); }
BrokenWing& wingOf(Actor* actor) { return actorsys::dataOf<BrokenWing>(actor); }
CrashedMax& crashedOf(Actor* actor) { return actorsys::dataOf<CrashedMax>(actor); }
TossedItem& itemOf(Actor* actor) { return actorsys::dataOf<TossedItem>(actor); }

}  // namespace actors::brokenship
