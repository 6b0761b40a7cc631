/*
 * Runs a slab that shakes when loaded, falls, and returns to its home position. A rider, a prop or
 * a hit takes it from standing to shaking; shake hands over to fall, which ends on ground or on
 * something struck, or turns to sinking in liquid. Both endings lead to goHome, which hides the
 * slab until update lets it grow back, or leaves it inactive until activate is called. Actor flags
 * are rebuilt from savedFlags at these changes, and p.top carries the slab's height from one
 * update to the next for whatever rests on it.
 */
#include "actors/mech/fallingplatform.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "actors/prop.h"
#include "drune/audio.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "korri/kit/sin_lut.h"
#include "korri/platform.h"
#include "korri/utils.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::fallingplatform {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace actorsys = systems::actors;
namespace mp = systems::multiplayer;
using drune::types::Body;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::HitInfo;

constexpr uint8_t kLayer = 100;
// The two sets replace each other: goHome and deactivate put on the away flags without the live
// ones, and update gives the live ones back only when the slab has finished growing.
constexpr uint32_t kLiveFlags = actorsys::afRideable | actorsys::afHitByFallingPlatforms;
constexpr uint32_t kAwayFlags = actorsys::afNoDraw | actorsys::afNotObstacle;
constexpr uint32_t kPersistent = actorsys::afNeverDespawn;
// In 1/256 pixel per update. Falling gains an eighth of a pixel each update, with no limit;
// sinking gains 1/32 and reaches its limit of one pixel after 32 updates.
constexpr int32_t kGravity = 32, kSinkAccel = 8, kSinkMax = 256;
constexpr int32_t kShakeFrames = 45, kAwayFrames = 200, kGrowFrames = 15, kSinkFrames = 110;
constexpr uint16_t kSfxLanded = 82;
constexpr uint8_t kCrushDamage = 30, kSnapperDamage = 6;

struct SizeRow {
    int32_t w, h;      // the box
    int32_t dx, dy;    // the box from the spawn point
    uint16_t graphic[2];  // by look
    int rocks;
};
// dx is minus half the width and dy minus the height, so the spawn point is the middle of the
// slab's bottom edge. The parameter's size is the index.
constexpr SizeRow kSizes[] = {
    {48, 8, -24, -8, {gfx::gfxFallingPlatformWide, gfx::gfxFallingPlatformWideB}, 3},
    {32, 8, -16, -8, {gfx::gfxFallingPlatformMid, gfx::gfxFallingPlatformMidB}, 2},
    {16, 8, -8, -8, {gfx::gfxFallingPlatformSmall, gfx::gfxFallingPlatformSmallB}, 2},
};
constexpr uint32_t kSizeCount = 3;

struct FallingPlatform {
    static constexpr const ActorImpl* kind = &FallingPlatformImpl;

    int32_t velX = 0;
    int32_t velY = 0;  // the second word: what riders read
    uint16_t graphic = 0;
    uint8_t size = 0;
    uint8_t look = 0;
    uint8_t state = fsStanding;
    // Set when the tiles need filling; draw copies the picture and clears it.
    uint8_t dirty = 1;
    bool deactivateAfterFall = false;
    uint8_t marginLeft = 0;
    uint8_t marginRight = 0;
    prop::SpriteWords words{};
    int32_t timer = 0;
    // What must outlast a change of state; setUndespawnable alone writes it.
    uint32_t savedFlags = 0;
    int64_t top = 0;      // pixels, as of the last update
    int32_t homeX = 0;    // 24.8
    int32_t homeY = 0;
    uint64_t shakePhase = 0;
    int32_t shakeAmp = 0;
    int32_t shakeOffset = 0;  // 24.8
};

uint32_t sizeOf(uint32_t param) { return param >> 2 & 15; }

const gfx::GfxData& graphicOf(const FallingPlatform& p) { return gfx::staticGfxData[p.graphic]; }

// A frame's size is in 32-bit words and a tile takes 8 of them: 64 words are 8 tiles and give a
// shift of 3. Counting trailing zeros gives the logarithm only for powers of two.
int alignShiftOf(const gfx::GfxData& g) { return std::countr_zero(static_cast<uint32_t>(g.frameSize / 8)); }

void setPriority(Actor* actor, FallingPlatform& p, world::CellFlags flags) {
    const int priority = (flags & world::cfBehindForeground) ? 3 : 2;
    p.words.attr2 = (p.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(priority);
    (void)actor;
}

world::PixelRect boxRect(const Body& b) {
    const int64_t x = b.x >> 8, y = b.y >> 8;
    return {x, y, x + b.w, y + b.h};
}

void priorityFromCells(Actor* actor, FallingPlatform& p) { setPriority(actor, p, world::getRectCellFlags(boxRect(actor->body))); }

Vec2f playerZeroPos() {
    const Body& b = mp::mplayerFields(0).body;
    return {b.x, b.y};
}

void intoPlayersUniverse(Actor* actor) {
    Vec2f pos = {actor->body.x, actor->body.y};
    world::moveToCorrectUniverse(pos, playerZeroPos());
    actor->body.x = pos.x;
    actor->body.y = pos.y;
}

// The fields are references to the player's own, so assigning through the const copy does clear
// the player's ride.
void releaseRiders(const Actor* actor) {
    for (int i = 0; i < mp::mplayerCount(); ++i) {
        const mp::PlayerFields f = mp::mplayerFields(i);
        if (f.ride.get() == actor) f.ride = {};
    }
}

bool ridden(const Actor* actor) { return mp::mplayerRiding(actor) >= 0; }

// Props standing on the slab: those whose last row reached its top since the
// last update are put on it and marked carried. True when one was. While it
// falls, `from` is the row above its old top, so that what rested there
// follows it down.
bool carryProps(Actor* actor, int64_t prevTop) {
    const Body& b = actor->body;
    const int64_t top = b.y >> 8;
    bool carried = false;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!a->impl || a == actor || !(a->flags & actorsys::afCarriable)) continue;
        const Body& o = a->body;
        // The lowest pixel row the prop covers. A prop set down below ends at top - 1, so on a
        // slab at rest it is caught again only when it has sunk one row, to top itself.
        const int64_t last = ((int64_t{o.y} + int64_t{o.h} * 256) >> 8) - 1;
        if (last < prevTop || last > top) continue;
        // Strict on both sides: a prop that merely touches the slab's edge is not on it.
        if (!(b.x < int64_t{o.x} + int64_t{o.w} * 256 && o.x < int64_t{b.x} + int64_t{b.w} * 256)) continue;
        a->flags |= actorsys::afCarried;
        actorsys::setOwnVelocityY(a, 0);
        a->body.y = static_cast<int32_t>(top * 256 - int64_t{o.h} * 256);
        carried = true;
    }
    return carried;
}

void startShake(FallingPlatform& p, int32_t amplitude) {
    p.state = fsShaking;
    p.timer = kShakeFrames;
    p.shakePhase = 0;
    p.shakeAmp = amplitude;
}

// shakeAmp is also the clock: it gains 21 an update and the fall begins when it passes 1023. From
// 0, when loaded, that takes 49 updates (49 * 21 = 1029); from 256, when hit, 37 (256 + 777 =
// 1033).
void shake(FallingPlatform& p) {
    p.shakePhase += 9000;
    p.shakeAmp += 21;
    // 9000 >> 7 is about 70 of the 512 steps kept by the mask, so one swing lasts a little over 7
    // updates.
    const int32_t s = sin_lut[(p.shakePhase >> 7) & 511] >> 4;
    // The swing widens up to 511 and then narrows: at 900 the factor is 1024 - 900 = 124.
    if (p.shakeAmp <= 511)
        p.shakeOffset = (s * p.shakeAmp) >> 8;
    else
        p.shakeOffset = (s * (1024 - p.shakeAmp)) >> 8;
    if (p.shakeAmp > 1023) {
        p.state = fsFalling;
        p.shakeOffset = 0;
    }
}

// The actor is known by the text of its name, so a change to that name must be made here too.
bool isSnapper(const Actor* a) { return a->impl->getName && std::string_view(a->impl->getName()) == "Snapper"; }

// What lies under the falling slab is hit; false when something stopped it.
bool crush(Actor* actor) {
    const Body& b = actor->body;
    const int64_t bottom = int64_t{b.y} + int64_t{b.h} * 256;
    const int64_t left = int64_t{b.x} + 2 * 256, right = int64_t{b.x} + int64_t{b.w - 2} * 256;
    // Used for a Snapper alone: one point 12 pixels under the middle of the slab, so it can be
    // struck before the boxes touch.
    const Vec2i probe = {static_cast<int32_t>((b.x >> 8) + b.w / 2), static_cast<int32_t>((bottom >> 8) + 12)};
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a)) {
        if (!a->impl || a == actor || !(a->flags & actorsys::afHitByFallingPlatforms) || !a->impl->hit) continue;
        const Body& o = a->body;
        const int64_t oBottom = int64_t{o.y} + int64_t{o.h} * 256;
        const bool snapper = isSnapper(a);
        bool meets;
        if (snapper) {
            const int64_t ox = o.x >> 8, oy = o.y >> 8;
            meets = probe.x >= ox && probe.x < ox + o.w && probe.y >= oy && probe.y < oy + o.h;
        } else {
            // The slab's sides are drawn in by 2 pixels, so that something it barely brushes is
            // not hit. The other must also reach below the slab's bottom, which leaves out what
            // stands on top.
            meets = oBottom > bottom && left < int64_t{o.x} + int64_t{o.w} * 256 && o.x < right && o.y < bottom &&
                    b.y < oBottom;
        }
        if (!meets) continue;
        const HitInfo info{.kind = systems::actors::hkHurts,
                           .source = actor,
                           .damage = snapper ? kSnapperDamage : kCrushDamage,
                           .player = 0};
        // A hit that returns 0 stops the slab, and actors later in the list are not struck in this
        // update. Another falling platform returns 0 and, if standing, starts to shake, so a slab
        // that drops on one ends its fall and sets the other off.
        if (!a->impl->hit(a, &info)) return false;
    }
    return true;
}

void goHome(Actor* actor, FallingPlatform& p) {
    actor->flags = p.savedFlags | kAwayFlags;
    actor->body.x = p.homeX;
    actor->body.y = p.homeY;
    intoPlayersUniverse(actor);
    p.velY = 0;
    p.timer = kAwayFrames;
    p.shakeOffset = 0;
    // The request to stay away is used up by one fall.
    if (p.deactivateAfterFall) {
        p.deactivateAfterFall = false;
        p.state = fsInactive;
    } else {
        p.state = fsGone;
    }
    // update moves riders by the slab's displacement, which now includes the jump home. A player
    // still riding would be carried along.
    releaseRiders(actor);
}

void throwRocks(const Actor* actor, const FallingPlatform& p) {
    const Body& b = actor->body;
    const int32_t cx = b.x + b.w * 128, cy = b.y + b.h * 128;
    using korri::utils::randomBelow;
    systems::debris::createRumblyJungleDebris({cx + 5 * 256, cy}, {randomBelow(257) - 768, randomBelow(257) - 512},
                                              p.graphic);
    // The widest slab throws a third piece, from its middle. Each piece starts upward at 256 to
    // 512 units of 1/256 pixel.
    if (p.size == 0)
        systems::debris::createRumblyJungleDebris({cx, cy}, {randomBelow(513) - 256, randomBelow(257) - 512}, p.graphic);
    systems::debris::createRumblyJungleDebris({cx - 5 * 256, cy}, {randomBelow(257) + 512, randomBelow(257) - 512},
                                              p.graphic);
}

void fall(Actor* actor, FallingPlatform& p) {
    Body& b = actor->body;
    p.velY += kGravity;
    const int64_t bottom = (b.y >> 8) + b.h;
    // Taken before the move, 12 pixels under the old bottom, so liquid is noticed ahead of
    // contact.
    const Vec2i probe = {static_cast<int32_t>((b.x >> 8) + b.w / 2), static_cast<int32_t>(bottom + 12)};
    const world::CellFlags probed = world::collidePoint(probe);
    const world::CellFlags met = world::moveY(b, p.velY, world::cfSolid | world::cfOneWay);
    bool landed = (met & (world::cfSolid | world::cfOneWay)) != 0;
    setPriority(actor, p, met);
    // After the move, so that boxes are compared at the slab's new place.
    if (!crush(actor)) landed = true;
    // Liquid is tested first: a slab that meets liquid and ground in one update sinks, without
    // rocks or sound.
    if ((met | probed) & world::cfLiquid) {
        p.state = fsSinking;
        p.words.attr2 = (p.words.attr2 & ~prop::kPriorityMask) | prop::priorityBits(3);
        p.velY = 0;
        p.timer = kSinkFrames;
    } else if (landed) {
        // Before goHome, which takes the body away from the place of landing.
        throwRocks(actor, p);
        drune::audio::playSound(kSfxLanded);
        goHome(actor, p);
    }
}

const char* getName() { return "FallingPlatform"; }

bool canSpawn(const systems::levels::SpawnInfo* info) {
    const uint32_t size = sizeOf(info->spawnParam);
    if (size >= kSizeCount) {
        korri::logf("Falling platform at (%lld, %lld) has size %u; platforms are of sizes 0 to 2. It is not made.",
                    static_cast<long long>(info->x), static_cast<long long>(info->y), size);
        return false;
    }
    return prop::canSpawnByGuard(info);
}

void create(Actor* actor, uint32_t param) {
    FallingPlatform& p = actorsys::startData<FallingPlatform>(actor);
    const uint32_t size = sizeOf(param);
    if (size >= kSizeCount) {
        korri::logf("Falling platform of size %u made; it is removed.", size);
        // destroy knows a refused platform by this size and gives nothing back, as no graphics
        // have been taken yet.
        p.size = 0xFF;
        actorsys::destroyActor(actor);
        return;
    }
    const SizeRow& row = kSizes[size];
    actor->body.x += row.dx * 256;
    actor->body.y += row.dy * 256;
    actor->body.w = row.w;
    actor->body.h = row.h;
    actor->layer = kLayer;
    actor->flags = kLiveFlags;
    p.size = static_cast<uint8_t>(size);
    p.look = static_cast<uint8_t>(param >> 6 & 31);
    p.graphic = row.graphic[p.look == 1 ? 1 : 0];
    // 0 to 31 pixels on each side, added to the box in getRideHitbox.
    p.marginLeft = static_cast<uint8_t>(param >> 11 & 31);
    p.marginRight = static_cast<uint8_t>(param >> 16 & 31);
    p.words = prop::spriteWords(p.graphic, 2, param & 1);
    p.homeX = actor->body.x;
    p.homeY = actor->body.y;
    // Without this the first update would take 0 as the old top, and carryProps would pull down
    // every carriable prop above the slab from row 0 on.
    p.top = actor->body.y >> 8;
    priorityFromCells(actor, p);
    prop::takeGraphics(p.words, p.graphic, alignShiftOf(graphicOf(p)));
}

void destroy(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    if (p.size >= kSizeCount) return;  // refused at create
    prop::giveGraphics(p.words, p.graphic);
    releaseRiders(actor);
}

void update(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    Body& b = actor->body;
    // Saved before p.top is renewed, because carryProps needs the height of one update ago.
    const int64_t prevTop = p.top;
    p.top = b.y >> 8;
    const int32_t oldX = b.x >> 8, oldY = b.y >> 8;
    switch (p.state) {
        case fsStanding: {
            // Called before the test, so that props are set down even when a player is already
            // riding.
            const bool carried = carryProps(actor, prevTop);
            if (ridden(actor) || carried) startShake(p, 0);
            break;
        }
        case fsShaking:
            shake(p);
            intoPlayersUniverse(actor);
            carryProps(actor, prevTop);
            break;
        case fsFalling:
            fall(actor, p);
            // fall may have sent the slab home or into liquid, and then props are left alone. If
            // the top goes from 100 to 103, a prop whose last row is 99 meets the lower limit of
            // 100 - 1 and is set down with its last row at 102.
            if (p.state == fsFalling) carryProps(actor, prevTop - 1);
            break;
        case fsGone:
            if (--p.timer <= 0) {
                // The slab is visible from here on, but afNotObstacle stays set and afRideable
                // unset until it has grown.
                actor->flags &= ~actorsys::afNoDraw;
                p.state = fsReappearing;
                p.timer = kGrowFrames;
                p.dirty = 1;
                priorityFromCells(actor, p);
            }
            break;
        case fsReappearing:
            if (--p.timer <= 0) {
                p.state = fsStanding;
                actor->flags = p.savedFlags | kLiveFlags;
                priorityFromCells(actor, p);
            }
            break;
        case fsSinking:
            // The body is moved without moveY, so ground does not stop it. In its 110 updates it
            // goes down about 94 pixels.
            p.velY = std::min(p.velY + kSinkAccel, kSinkMax);
            b.y += p.velY;
            if (--p.timer <= 0) goHome(actor, p);
            break;
        default:
            break;
    }
    // The difference of two positions cut to whole pixels, so riders keep step with the drawn
    // slab: 100.9 to 101.1 counts as 1.
    const int32_t dx = (b.x >> 8) - oldX, dy = (b.y >> 8) - oldY;
    if (dx == 0 && dy == 0) return;
    for (int i = 0; i < mp::mplayerCount(); ++i)
        if (mp::mplayerFields(i).ride.get() == actor) mp::mplayerMoveBy(i, {dx * 256, dy * 256});
}

void draw(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    const gfx::GfxData& g = graphicOf(p);
    if (p.dirty) {
        prop::copyFrame(p.words, p.graphic, 0);
        p.dirty = 0;
    }
    const auto& camera = drune::systems::camera::cameraOffset;
    const Body& b = actor->body;
    // Half a pixel is added first, which rounds the offset to the nearest pixel.
    const int32_t shake = (p.shakeOffset + 128) >> 8;
    const int32_t x = static_cast<int32_t>((b.x >> 8) - camera.x) + shake - (g.width - b.w) / 2;
    int32_t y = static_cast<int32_t>((b.y >> 8) - camera.y);
    if (x + g.width < 0 || y + g.height < 0 || x >= 320 || y >= 180) return;
    if (p.state != fsReappearing) {
        prop::putSprite(p.words, x, y);
        return;
    }
    // Growing takes a matrix as well as an object; if either has run out, the slab is not drawn
    // this frame.
    if (drune::objs::objAffCount >= drune::objs::kFreeAffines || drune::objs::objNum <= 0) return;
    // timer runs from 15 to 1 in this state, so grown is 1 to 15 and the division below never
    // meets 0.
    const int32_t grown = 16 - p.timer;
    const int64_t index = drune::objs::objAffAlloc();
    OBJ_AFFINE& m = korri::kit::affineMem()[index];
    // The matrix leads from screen to picture and so holds the inverse scale with 8 fraction bits:
    // grown 8 gives 512, which is 2.0 and draws half size; grown 1 gives 4096 and draws a
    // sixteenth.
    const int32_t scale = (0x1000000 / (grown * 16)) >> 8;
    m.pa = m.pd = scale;
    m.pb = m.pc = 0;
    // A copy, so that the plain words are intact when growing ends.
    prop::SpriteWords w = p.words;
    w.attr0 |= 0x100;
    w.attr1 = (w.attr1 & ~0x3F00u) | static_cast<uint32_t>(index & 63) << 8;
    // Scaling is about the sprite's centre, so the sprite is raised to keep its top edge in place:
    // at height 16 and grown 8 the shift is 4 - 8 = -4.
    y += ((g.height / 2 * grown) >> 4) - g.height / 2;
    prop::putSprite(w, x, y);
}

void suspend(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    prop::giveGraphics(p.words, p.graphic);
}

void resume(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    prop::takeGraphics(p.words, p.graphic, alignShiftOf(graphicOf(p)));
    // The tiles are newly taken, so the picture has to be copied again.
    p.dirty = 1;
}

// Acts only on a standing slab, and starts the shake part way so that it falls sooner than under a
// load. A slab shaking or falling already is not restarted.
uint32_t hit(Actor* actor, const HitInfo*) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    if (p.state == fsStanding) startShake(p, 256);
    return 0;
}

void getRideHitbox(Actor* actor, int64_t box[5]) {
    const FallingPlatform& p = dataOf<FallingPlatform>(actor);
    const Body& b = actor->body;
    // When the fall begins the box narrows to the slab itself.
    const bool margins = p.state == fsStanding || p.state == fsShaking;
    box[0] = (b.x >> 8) - (margins ? p.marginLeft : 0);
    box[1] = b.y >> 8;
    box[2] = (b.x >> 8) + b.w + (margins ? p.marginRight : 0);
    box[3] = (b.y >> 8) + b.h;
    // The top as it was before the last update's move; while falling it can lie above box[1].
    box[4] = p.top;
}

// dx and dy are in pixels. Home and the remembered top are shifted along with the level; the body
// is not touched here.
void wrap(Actor* actor, int64_t dx, int64_t dy) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    p.homeX += static_cast<int32_t>(dx * 256);
    p.homeY += static_cast<int32_t>(dy * 256);
    p.top += dy;
}

}  // namespace

constexpr ActorImpl FallingPlatformImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = suspend,
    .resume = resume,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .wrap = wrap,
    .canSpawn = canSpawn,
};

// Starts the growing only; update restores the live flags at its end. The speed is cleared because
// fall adds to whatever is left in velY.
void activate(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    actor->flags &= ~actorsys::afNoDraw;
    p.state = fsReappearing;
    p.dirty = 1;
    p.timer = kGrowFrames;
    actor->body.x = p.homeX;
    actor->body.y = p.homeY;
    intoPlayersUniverse(actor);
    p.deactivateAfterFall = false;
    p.velX = p.velY = 0;
}

void deactivate(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    p.state = fsInactive;
    actor->flags = p.savedFlags | kAwayFlags;
}

void fallAndDeactivate(Actor* actor) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    // A slab that is away or sinking becomes inactive at once. Otherwise it falls first, skipping
    // the shake, and goHome makes it inactive.
    if (p.state == fsGone || p.state == fsSinking || p.state == fsInactive) {
        deactivate(actor);
        return;
    }
    p.state = fsFalling;
    p.shakeOffset = 0;
    p.deactivateAfterFall = true;
}

void setUndespawnable(Actor* actor, bool on) {
    FallingPlatform& p = dataOf<FallingPlatform>(actor);
    if (on) {
        // Both are changed, because goHome, deactivate and the end of growing rebuild the flags
        // from savedFlags and would undo a change made to the actor's flags alone.
        actor->flags |= kPersistent;
        p.savedFlags |= kPersistent;
    } else {
        actor->flags &= ~kPersistent;
        p.savedFlags &= ~kPersistent;
    }
}

int64_t getRideTop(Actor* actor) { return actor->body.y >> 8; }

View viewOf(Actor* actor) {
    const FallingPlatform& p = dataOf<FallingPlatform>(actor);
    return {p.state, p.timer, p.velY, p.shakeOffset, p.graphic, static_cast<int>((p.words.attr2 & prop::kPriorityMask) >> 11)};
}

}  // namespace actors::fallingplatform
