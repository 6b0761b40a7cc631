/*
 * Moves a solid block between two ends of a straight path when its switch group changes. At rest
 * the block is written into the map's cells; update compares the switch with the block's place,
 * restores the cells and starts a slide, and slide then accelerates it, deals with riders, other
 * players and actors, and hands over to arrive, which snaps it to the target and writes the cells
 * again. Tiles and palette are counted per block kind in the module's state, so every
 * acquireSlideblock needs a matching releaseSlideblock, and blocks of one kind share one uploaded
 * frame.
 */
#include "actors/slideblock/slideblock.h"

#include <algorithm>
#include <bit>

#include "actors/heavyblock.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/modules.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::slideblock {

constinit State state;

void moduleInit() { state = {}; }
WENDLE_MODULE(566, actors_slideblock, moduleInit)
WENDLE_MODULE_STATE(actors_slideblock, state)

namespace gfx = korri::graphics;

// A 0 means no picture: that kind takes no tiles or palette and is never drawn. Kinds 0, 8 and 9
// share a graphic but hold separate tiles, because each shows a different frame of it.
constexpr uint16_t slideblockGraphics[kKinds] = {
    gfx::gfxSlideblockTall,     gfx::gfxSlideblockWide,     gfx::gfxSlideblockLarge, gfx::gfxSlideblockSquare,
    gfx::gfxSlideblockMirror,   0,                          gfx::gfxSlideblockNestTall,
    gfx::gfxSlideblockNestWide, gfx::gfxSlideblockTall,     gfx::gfxSlideblockTall,
};
constexpr uint8_t slideblockCellKinds[kKinds] = {1, 1, 1, 1, 11, 11, 1, 1, 1, 1};

namespace {

namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace af = systems::actors;
namespace cam = drune::systems::camera;
namespace tiles = korri::kit::obj_tile_manager;
using drune::types::Body;
using heavyblock::bottomOf;
using heavyblock::leftOf;
using heavyblock::rightOf;
using heavyblock::topOf;
using systems::actors::dataOf;

struct Size {
    int32_t w, h;
};
constexpr Size kBodies[kKinds] = {{32, 64}, {64, 32}, {64, 64}, {48, 48}, {16, 48},
                                  {48, 16}, {32, 64}, {64, 32}, {32, 64}, {32, 64}};

constexpr int kSwapA = 8, kSwapB = 9;  // one block in two colours
constexpr int kMirrorColumn = 4, kMirrorRow = 5;
constexpr uint32_t kCreateFlags = af::afRideable | af::afNeverDespawn;
constexpr uint32_t kSlidingFlags = af::afShootable | af::afRideable;
// 38 a frame reaches the vertical limit of 2048 on the 54th frame and the horizontal limit of 1792
// on the 48th.
constexpr int32_t kAccel = 38;                   // 24.8 a frame, each frame
constexpr int32_t kTopSpeedY = 2048, kTopSpeedX = 1792;  // 8 and 7 px a frame
constexpr int32_t kCrushingFall = 256;           // falling faster than 1 px a frame
constexpr int64_t kBounceReach = 250;            // px from the camera's centre
constexpr uint16_t kSfxArrive = 82;
constexpr uint8_t kDeathPushed = 0, kDeathCrushed = 2;
constexpr uint32_t kHitBounceBack = 12, kHitStops = 0;
constexpr uint32_t kVFlip = 0x2000;
constexpr world::CellFlags kSolidMask = world::cfSolid, kFloorMask = world::cfSolid | world::cfOneWay;

// A slide under way runs to its end even if the switch flips; the change is noticed once the block
// rests again.
enum : uint8_t { stResting, stToEnd, stToStart };

struct Slideblock {
    static constexpr const ActorImpl* kind = &SlideblockImpl;

    int32_t vx = 0, vy = 0;  // 24.8 a frame
    uint16_t graphic = 0;
    bool cellsPlaced = false;
    bool uploadPending = true;
    uint8_t axis = 0;  // 0 vertical, 1 horizontal
    uint8_t blockKind = 0;
    uint8_t state = stResting;
    uint8_t frame = 0;
    uint32_t groupMask = 0;
    int32_t startX = 0, startY = 0, endX = 0, endY = 0;  // body top-left, 24.8
    int8_t stepX = 0, stepY = 0;
    uint32_t attr0 = 0, attr1 = 0, tileWord = 0;
    int64_t prevTop = 0;  // pixels, at the start of this frame's update
};

Slideblock& block(Actor* a) { return dataOf<Slideblock>(a); }

int32_t sign(int64_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
// Spawn parameter: bit 0 flips the picture, bits 2-10 number the polyline, bits 11-15 the switch
// group, bits 16-19 the kind.
uint32_t kindOf(uint32_t param) { return param >> 16 & 15; }
uint32_t polylineOf(uint32_t param) { return param >> 2 & 0x1FF; }

// Null when no level is loaded, the number is out of range or the line has fewer than two points.
const systems::levels::Polyline* pathOf(uint32_t param) {
    const systems::levels::LevelData* level = world::state.level;
    const uint32_t id = polylineOf(param);
    if (!level || static_cast<int64_t>(id) >= level->polylineCount) return nullptr;
    const systems::levels::Polyline* line = &level->polylines[id];
    return line->count >= 2 ? line : nullptr;
}

world::PixelRect rectOf(const Actor* a) {
    const int64_t x = a->body.x >> 8, y = a->body.y >> 8;
    return {x, y, x + a->body.w, y + a->body.h};
}

// A resource word keeps the bank in bits 0-5 and the tile in bits 6-16: bank 3 and tile 64 pack to
// 3 + 4096 = 4099.
int bankOf(uint32_t resources) { return static_cast<int>(resources & 63); }
int tileOf(uint32_t resources) { return static_cast<int>(resources >> 6 & 0x7FF); }

// The kind's tiles and bank into the sprite word.
void takeResources(Slideblock& b) {
    const uint32_t r = acquireSlideblock(b.blockKind);
    b.tileWord = (b.tileWord & ~(prop::kTileMask | prop::kBankMask)) | static_cast<uint32_t>(tileOf(r)) |
                 static_cast<uint32_t>(bankOf(r) & 31) << 16;
    b.uploadPending = true;
}

void writeCells(const Actor* a, const Slideblock& b) { world::applyCells(rectOf(a), slideblockCellKinds[b.blockKind]); }

const char* getName() { return "Slideblock"; }

void create(Actor* a, uint32_t param) {
    Slideblock& b = af::startData<Slideblock>(a);
    a->flags = kCreateFlags;
    b.blockKind = static_cast<uint8_t>(std::min<uint32_t>(kindOf(param), kKinds - 1));
    b.groupMask = 1u << (param >> 11 & 31);
    // With the switch already on, the first update puts the block at its end, where a two-colour
    // block has the other colour, so the kinds are exchanged here before graphic and frame are
    // chosen.
    if ((b.blockKind == kSwapA || b.blockKind == kSwapB) && (world::state.switchCurr & b.groupMask))
        b.blockKind = b.blockKind == kSwapA ? kSwapB : kSwapA;
    b.graphic = slideblockGraphics[b.blockKind];
    b.frame = chooseFrame(a);
    prop::centreBody(a, kBodies[b.blockKind].w, kBodies[b.blockKind].h);
    // Taken after centreBody, so both ends are top-left corners of the body.
    b.startX = b.endX = a->body.x;
    b.startY = b.endY = a->body.y;
    if (const systems::levels::Polyline* path = pathOf(param)) {
        // Only the difference between the first two points counts, so the path begins at the spawn
        // place wherever the line is drawn: points (10, 10) and (10, 74) put the end 64 px, or
        // 16384, below the start.
        b.endX += static_cast<int32_t>((path->points[1].x - path->points[0].x) * 256);
        b.endY += static_cast<int32_t>((path->points[1].y - path->points[0].y) * 256);
    }
    const int64_t dx = int64_t{b.endX} - b.startX, dy = int64_t{b.endY} - b.startY;
    // The longer side chooses the axis and a tie goes to vertical. Only that axis gets a step; any
    // offset on the other is made up when arrive snaps to the target.
    if (std::abs(dy) < std::abs(dx)) {
        b.axis = 1;
        b.stepX = static_cast<int8_t>(sign(dx));
    } else {
        b.stepY = dy < 0 ? -1 : 1;
    }
    const uint16_t code = b.graphic ? gfx::staticGfxData[b.graphic].sizeCode : 0;
    b.attr0 = prop::shapeBits(code);
    b.attr1 = prop::sizeBits(code) | ((param & 1) ? prop::kHFlip : 0);
    b.tileWord = prop::priorityBits(2);
    takeResources(b);
}

void destroy(Actor* a) {
    world::restoreCells(rectOf(a));
    releaseSlideblock(block(a).blockKind);
}

void suspend(Actor* a) { releaseSlideblock(block(a).blockKind); }
void resume(Actor* a) { takeResources(block(a)); }

// ---------------------------------------------------------------- players

// A player the block meets (not its rider): shoved aside, killed against a
// wall unless the block is rising; pushed down from under it; flattened on
// the floor under a fast fall.
void pushPlayer(int i, Actor* a, const Slideblock& b) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    if (!mp::mplayerIsAffectable(i) || !prop::overlapsExactly(p.body, a->body)) return;
    // A sideways block has vy 0, so it passes this test; only a rising one spares the player.
    if (heavyblock::pushAside(p.body, p.vel.x, a->body) && b.vy >= 0) {
        mp::mplayerDie(i, kDeathPushed, a);
        return;
    }
    if (bottomOf(a->body) < bottomOf(p.body)) {
        p.vel.y = std::max(p.vel.y, 0);
        heavyblock::pushDown(p.body, a->body);
    }
    // Measured after the pushes above: the block's bottom edge must still lie within the player's
    // height, with at least one pixel of overlap sideways.
    const bool within = bottomOf(a->body) >= topOf(p.body) && bottomOf(a->body) <= bottomOf(p.body);
    const bool reaches = leftOf(a->body) + 256 <= rightOf(p.body) && rightOf(a->body) - 256 >= leftOf(p.body);
    if (p.onFloor && b.vy > kCrushingFall && within && reaches) mp::mplayerDie(i, kDeathCrushed, a);
}

// The rider goes along; in two-player play one lifted into a ceiling by a
// rising block dies.
void carryRider(int i, Actor* a, const Slideblock& b, int64_t movedX, bool arrived) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    if (b.axis == 1) {
        // movedX counts whole pixels of the block, not its 24.8 speed, which keeps the rider in
        // step with the drawn block: from 25700 to 25900 is pixel 100 to 101, so the rider moves 1
        // px.
        world::moveX(p.body, static_cast<int32_t>(movedX * 256), kSolidMask);
        return;
    }
    const int64_t rise = (a->body.y >> 8) - b.prevTop;
    const bool met = world::moveY(p.body, static_cast<int32_t>(rise * 256), kFloorMask) & kSolidMask;
    if (met && rise < 0 && !arrived && mp::mplayerCount() == 2) mp::mplayerDie(i, kDeathCrushed, a);
}

// Must run before arrive clears the speed. A block rising at -2048 adds -3072 to the rider's
// speed, 12 px a frame, and -2048 more as knockback.
void flingRider(int i, const Slideblock& b) {
    const mp::PlayerFields p = mp::mplayerFields(i);
    p.vel.x += b.vx;
    p.vel.y += b.vy * 3 / 2;
    p.knockbackVel.x += b.vx / 4;
    p.knockbackVel.y += b.vy;
    if (b.vy < 0 && mp::mplayerCount() == 1) systems::player::state.maxHeightJumpForced = true;
}

// ---------------------------------------------------------------- actors

// Actors that heavy blocks push: onto a vertical block's top or down from
// under it, aside from a horizontal one. One pinned to the map is crushed.
void pushActors(Actor* a, const Slideblock& b) {
    for (Actor* o = af::firstActor(); o; o = af::nextActor(o)) {
        if (o == a || !o->impl || !(o->flags & af::afPushedByBlocks) || !prop::overlapsExactly(o->body, a->body))
            continue;
        prop::Vec2i v = prop::ownVelocity(o);
        const int32_t beforeX = o->body.x, beforeY = o->body.y;
        bool blocked = false;
        // On a vertical block the two tops, then the two bottoms, decide. With the block spanning
        // 100 to 164 px, an actor from 90 to 110 is lifted, one from 150 to 170 is pushed down,
        // and one from 120 to 140 is left where it is.
        if (b.axis == 1) {
            blocked = heavyblock::pushAside(o->body, v.x, a->body);
        } else if (topOf(o->body) < topOf(a->body)) {
            v.y = std::min(v.y, 0);
            o->flags |= af::afCarried;
            const int64_t up = std::min<int64_t>(bottomOf(o->body) - topOf(a->body), heavyblock::kMaxDownPush);
            blocked = world::moveY(o->body, static_cast<int32_t>(-up), kFloorMask) & kSolidMask;
        } else if (bottomOf(a->body) < bottomOf(o->body)) {
            v.y = std::max(v.y, 0);
            blocked = heavyblock::pushDown(o->body, a->body);
        }
        heavyblock::setOwnVelocity(o, v.x, v.y);
        // A player riding the pushed actor is moved by what the actor really moved, which is why
        // its place was saved above.
        for (int i = 0; i < mp::mplayerCount(); ++i)
            if (mp::mplayerFields(i).ride.get() == o) mp::mplayerMoveBy(i, {o->body.x - beforeX, o->body.y - beforeY});
        if (blocked) heavyblock::crush(o, a);
    }
}

// ---------------------------------------------------------------- the slide

void arrive(Actor* a, Slideblock& b, int32_t targetX, int32_t targetY) {
    // The view is 320 by 180 px, so 160 and 90 lead to its centre. Comparing squares avoids a
    // root.
    const int64_t cx = (a->body.x >> 8) + a->body.w / 2 - (cam::cameraOffset.x + 160);
    const int64_t cy = (a->body.y >> 8) + a->body.h / 2 - (cam::cameraOffset.y + 90);
    if (cx * cx + cy * cy < kBounceReach * kBounceReach) {
        // The camera kicks against the slide's direction, so this too needs the speed before it is
        // cleared.
        cam::bounceAmount = {-sign(b.vx), -sign(b.vy)};
        cam::bounceFrame = 0;
        cam::shakeRepeats = 0;
        cam::shakeTimer = 0;
        drune::audio::playSound(kSfxArrive);
    }
    for (int i = 0; i < mp::mplayerCount(); ++i)
        if (mp::mplayerFields(i).ride.get() == a) flingRider(i, b);
    b.state = stResting;
    b.vx = b.vy = 0;
    a->body.x = targetX;
    a->body.y = targetY;
    writeCells(a, b);
    a->flags &= ~kSlidingFlags;
    if (b.blockKind == kSwapA) {
        changeKind(a, kSwapB);
        createSparks(a);
    } else if (b.blockKind == kSwapB) {
        changeKind(a, kSwapA);
    }
}

void slide(Actor* a, Slideblock& b) {
    const bool toEnd = b.state == stToEnd;
    const int32_t targetX = toEnd ? b.endX : b.startX, targetY = toEnd ? b.endY : b.startY;
    const int32_t dirX = toEnd ? b.stepX : -b.stepX, dirY = toEnd ? b.stepY : -b.stepY;
    const int64_t oldX = a->body.x >> 8;
    // dirX or dirY is 0 for the axis not in use, so that speed stays 0 and only the other needs a
    // limit.
    b.vx += dirX * kAccel;
    b.vy += dirY * kAccel;
    if (b.axis == 0)
        b.vy = std::clamp(b.vy, -kTopSpeedY, kTopSpeedY);
    else
        b.vx = std::clamp(b.vx, -kTopSpeedX, kTopSpeedX);
    a->body.x += b.vx;
    a->body.y += b.vy;
    const int32_t along = b.axis == 0 ? a->body.y : a->body.x, target = b.axis == 0 ? targetY : targetX;
    const int32_t dir = b.axis == 0 ? dirY : dirX;
    // Passing the target counts as arriving: heading down to 16384, a block at 16500 is there.
    const bool arrived = dir >= 0 ? target <= along : along <= target;

    // Riders and pushes come before arrive, since they need this frame's speed and arrive zeroes
    // it.
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        if (mp::mplayerFields(i).ride.get() == a)
            carryRider(i, a, b, (a->body.x >> 8) - oldX, arrived);
        else
            pushPlayer(i, a, b);
    }
    pushActors(a, b);
    if (arrived) arrive(a, b, targetX, targetY);
}

void update(Actor* a) {
    Slideblock& b = block(a);
    const int32_t beforeX = a->body.x, beforeY = a->body.y;
    prop::intoPlayersUniverse(a);
    // intoPlayersUniverse may shift the body; the path shifts with it, or the comparisons with
    // start and end would fail.
    b.startX += a->body.x - beforeX;
    b.endX += a->body.x - beforeX;
    b.startY += a->body.y - beforeY;
    b.endY += a->body.y - beforeY;
    if (!b.cellsPlaced) {
        b.cellsPlaced = true;
        if (world::state.switchCurr & b.groupMask) {
            a->body.x = b.endX;
            a->body.y = b.endY;
        }
        writeCells(a, b);
    }
    b.prevTop = a->body.y >> 8;
    if (b.state == stResting) {
        const bool on = world::state.switchCurr & b.groupMask;
        const bool atEnd = a->body.x == b.endX && a->body.y == b.endY;
        // On and not at the end starts towards the end; off and at the end starts back. The cells
        // are restored while the body still covers them, and movement begins with the next update.
        if (on != atEnd) {
            b.state = on ? stToEnd : stToStart;
            world::restoreCells(rectOf(a));
            a->flags |= kSlidingFlags;
        }
    } else {
        slide(a, b);
    }
    const int64_t timer = world::state.globalTimer;
    // Four frames of four ticks each: timer 8 gives frame 2, timer 16 frame 0 again.
    if ((b.blockKind == kMirrorColumn || b.blockKind == kMirrorRow) && timer % 4 == 0) {
        b.frame = static_cast<uint8_t>(timer / 4 % 4);
        b.uploadPending = true;
    }
    // Reads the original flags rather than those of the cells the block itself has written;
    // priority 3 draws behind priority 2.
    const bool behind = world::getOriginalRectCellFlags(rectOf(a)) & world::cfBehindForeground;
    b.tileWord = (b.tileWord & ~prop::kPriorityMask) | prop::priorityBits(behind ? 3 : 2);
}

void put(const Slideblock& b, int32_t x, int32_t y, uint32_t extraAttr1) {
    prop::putSprite({b.attr0, b.attr1 | extraAttr1, b.tileWord}, x, y);
}

void draw(Actor* a) {
    Slideblock& b = block(a);
    if (b.uploadPending && b.graphic) {
        const gfx::GfxData& g = gfx::staticGfxData[b.graphic];
        const uint32_t r = state.resources[b.blockKind];
        if (b.frame < g.frameCount)
            korri::utils::memcpy32(tiles::objTileMem(tileOf(r)), gfx::frameWords(g, b.frame), g.frameSize);
    }
    b.uploadPending = false;
    const prop::Vec2i s = prop::screenOf(a);
    if (!b.graphic || s.x + a->body.w < 0 || s.y + a->body.h < 0 || s.x >= 320 || s.y >= 180) return;
    if (drune::objs::objNum <= 0) return;
    put(b, s.x, s.y, 0);
    // The column draws the same tiles twice, the second time upside down 16 px lower.
    if (b.blockKind == kMirrorColumn) put(b, s.x, s.y + 16, kVFlip);
}

uint32_t hit(Actor* a, const af::HitInfo*) {
    const uint8_t k = block(a).blockKind;
    return k == kMirrorColumn || k == kMirrorRow ? kHitBounceBack : kHitStops;
}

void rideHitbox(Actor* a, int64_t box[5]) {
    box[0] = a->body.x >> 8;
    box[1] = a->body.y >> 8;
    box[2] = box[0] + a->body.w;
    box[3] = box[1] + a->body.h;
    box[4] = block(a).prevTop;
}

void wrap(Actor* a, int64_t dx, int64_t dy) {
    Slideblock& b = block(a);
    // dx and dy are whole pixels. The body is not changed here, only the values that must keep
    // matching it.
    b.startX += static_cast<int32_t>(dx * 256);
    b.endX += static_cast<int32_t>(dx * 256);
    b.startY += static_cast<int32_t>(dy * 256);
    b.endY += static_cast<int32_t>(dy * 256);
    b.prevTop += dy;
}

}  // namespace

constexpr ActorImpl SlideblockImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = rideHitbox,
    .wrap = wrap,
    .canSpawn = prop::canSpawnByGuard,
};

uint32_t acquireSlideblock(int kind) {
    // Only the first user of a kind allocates; the count rises even for a kind without a graphic,
    // whose word stays 0.
    if (state.usages[kind] == 0) {
        state.resources[kind] = 0;
        if (const uint16_t id = slideblockGraphics[kind]) {
            const gfx::GfxData& g = gfx::staticGfxData[id];
            const int n = g.frameSize / 8;
            const int tile = tiles::allocObjTiles(n, std::countr_zero(static_cast<unsigned>(n)));
            const int bank = gfx::acquireObjPal(&gfx::palUsages[g.paletteId], gfx::paletteColours(g), gfx::colourCountOf(g));
            state.resources[kind] = static_cast<uint32_t>(bank & 63) | static_cast<uint32_t>(tile & 0x7FF) << 6;
        }
    }
    ++state.usages[kind];
    return state.resources[kind];
}

void releaseSlideblock(int kind) {
    // A count already at 0 is left alone, so it cannot go below; only the last release frees.
    if (state.usages[kind] == 0 || --state.usages[kind] > 0) return;
    if (const uint16_t id = slideblockGraphics[kind]) {
        gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[id].paletteId]);
        tiles::freeObjTiles(tileOf(state.resources[kind]));
    }
    state.resources[kind] = 0;
}

void changeKind(Actor* a, int kind) {
    Slideblock& b = block(a);
    // The old kind is released under its old number before blockKind changes. The frame comes last
    // because chooseFrame reads the new kind; draw copies it, as takeResources marked it pending.
    releaseSlideblock(b.blockKind);
    b.blockKind = static_cast<uint8_t>(kind);
    b.graphic = slideblockGraphics[kind];
    takeResources(b);
    b.frame = chooseFrame(a);
}

uint8_t chooseFrame(Actor* a) {
    const uint8_t k = block(a).blockKind;
    return k == kSwapA ? 1 : k == kSwapB ? 2 : 0;
}

void createSparks(Actor* a) {
    const int32_t w = a->body.w, h = a->body.h;
    const int32_t cx = a->body.x + w / 2 * 256, cy = a->body.y + h / 2 * 256;
    for (int i = 0; i < 3; ++i) {
        // Each spark starts at a random offset from the centre and flies away from it: an offset
        // of 10 px gives 512, 2 px a frame. The -768 adds 3 px a frame upward.
        const int32_t rx = korri::utils::randomBelow(w + 1) - w / 2;
        const int32_t ry = korri::utils::randomBelow(h + 1) - h / 2;
        systems::debris::createSparkDebris({cx + rx * 256, cy + ry * 256}, {rx * 256 / 5, ry * 256 / 5 - 768});
    }
}

int64_t getRideTop(Actor* a) { return a->body.y >> 8; }

bool spawnIsSound(const SpawnInfo* info) {
    const uint32_t param = info->spawnParam;
    if (kindOf(param) >= kKinds) {
        korri::logf("Slideblock at (%lld, %lld): block kind %u is not one of the 10; not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), kindOf(param));
        return false;
    }
    if (!pathOf(param)) {
        korri::logf("Slideblock at (%lld, %lld): polyline %u is not a path of two points or more; not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), polylineOf(param));
        return false;
    }
    return true;
}

View viewOf(Actor* a) {
    const Slideblock& b = block(a);
    return {b.blockKind, b.state, b.frame, b.axis, b.vx, b.vy, b.startX, b.startY, b.endX, b.endY, b.tileWord};
}

}  // namespace actors::slideblock
