/*
 * Two talking bears share one update, one draw and one actor table through templates, each with
 * its own kind, while the ending picture only animates and is drawn. A bear's update first deals
 * with being out of reach, then claims the talk zone and moves by speeds that callers set, with
 * gravity added if switched on. Draw places the sprite from the body's centre and handles both a
 * plain and an affine double-size sprite.
 */
#include "actors/npcs/bearduo.h"

#include <algorithm>

#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "scriptstarters.h"
#include "systems/world.h"

namespace actors::npcs {

namespace {

namespace gfx = korri::graphics;

constexpr uint32_t kAffineDouble = 0x300;
constexpr int32_t kGravity = 51;   // 24.8 per frame, each frame
// 8 pixels per frame. From rest, gravity reaches 2040 after 40 updates and the next one is cut to
// this limit.
constexpr int32_t kMaxFall = 2048;

constexpr NpcKind kDravik = {.impl = &DravikImpl, .name = "Dravik", .graphic = gfx::gfxDravik,
                             .anim = gfx::animBearIdle, .bodyW = 28, .bodyH = 31, .bodyX = -14, .bodyY = -16,
                             .spriteX = 0, .spriteY = 0, .arrowX = 12, .arrowY = -12,
                             .talkers = Talkers::singlePlayerOnly, .script = [](const Npc&) -> Starter {
                                 return starters::runBreezy;
                             }};
constexpr NpcKind kKestrin = {.impl = &KestrinImpl, .name = "Kestrin", .graphic = gfx::gfxKestrin,
                              .anim = gfx::animBearIdle, .bodyW = 28, .bodyH = 31, .bodyX = -14, .bodyY = -16,
                              .spriteX = 0, .spriteY = 0, .arrowX = 12, .arrowY = -12,
                              .talkers = Talkers::singlePlayerOnly, .script = kDravik.script};
constexpr NpcKind kEnding = {.impl = &OstrovanEndingImpl, .name = "OstrovanEnding", .graphic = gfx::gfxOstrovanEnding,
                             .anim = gfx::animBearDuoEnding, .bodyW = 64, .bodyH = 64, .bodyX = -32, .bodyY = -32,
                             .spriteX = 0, .spriteY = 0, .arrowX = 0, .arrowY = 0, .layer = 90,
                             .copy = FrameCopy::whenFrameStarts, .talkers = Talkers::singlePlayerOnly};

template <const NpcKind& K>
struct BearOf : BearFields {
    static constexpr const ActorImpl* kind = K.impl;
};
using Dravik = NpcProcs<BearOf<kDravik>, kDravik>;
using Kestrin = NpcProcs<BearOf<kKestrin>, kKestrin>;
using Ending = NpcProcs<NpcOf<kEnding>, kEnding>;

template <class P>
void bearUpdate(Actor* a) {
    // Has to come first: on true the bear is gone, and its fields must not be touched.
    if (despawnedOutOfReach(a)) return;
    BearFields& b = P::of(a);
    claimZone(a, zoneOf(a, 30, 30), Talkers::singlePlayerOnly);
    systems::world::moveX(a->body, b.vx, 1);  // pressed against a wall, it keeps its speed
    // Gravity is added after the move, so it counts from the next update. With gravityOn false and
    // nothing met, vy stays as it was.
    if (systems::world::moveY(a->body, b.vy, 3) & 3)
        b.vy = 0;
    else if (b.gravityOn)
        b.vy = std::min(b.vy + kGravity, kMaxFall);
    drune::anims::update(b.anim);
}

// The sprite sits by the body's centre, 9 pixels further left facing left.
template <class P>
void bearDraw(Actor* a) {
    BearFields& b = P::of(a);
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t cx = static_cast<int32_t>((a->body.x + 28 * 128) >> 8) - camera.x;
    const int32_t cy = static_cast<int32_t>((a->body.y + 31 * 128) >> 8) - camera.y;
    const int32_t left = ((b.obj.attr1 & prop::kHFlip) ? cx : cx - 9) - 27;
    // A plain sprite's top is at cy - 47, so the limits -17 and 226 stand for tops of -64 and 179;
    // beyond them a picture 64 pixels high is out of view.
    if (left < -64 || left > 319 || cy < -17 || cy > 226) return;
    copyCurrentFrame(b, P::kind.graphic);
    const bool doubled = (b.obj.attr0 & kAffineDouble) == kAffineDouble;
    // A double-size affine sprite is drawn in the middle of a box twice as large, so its corner
    // goes 32 pixels further up and left to keep the picture in place. With cx at 100 and facing
    // left, left is 64 and x becomes 32.
    const int32_t x = doubled ? left - 32 : left, y = doubled ? cy - 79 : cy - 47;
    if (b.hasTiles) {
        if (doubled)
            prop::putAffineSprite(b.obj, x, y, b.affine);
        else
            prop::putSprite(b.obj, x, y);
    }
    if (heldBy(a, Talkers::singlePlayerOnly)) prop::drawTalkArrow(x + 12, y - 12, 0);
}

template <class P>
constexpr ActorImpl bearTable() {
    return {
        .getName = P::getName,
        .create = P::create,
        .destroy = P::destroy,
        .update = bearUpdate<P>,
        .draw = bearDraw<P>,
        .suspend = P::suspend,
        .resume = P::resume,
        .interact = P::interact,
        .canSpawn = prop::canSpawnByGuard,
    };
}

void endingUpdate(Actor* a) { drune::anims::update(Ending::of(a).anim); }

// The picture sits at the body's top-left; a new picture is copied as it
// begins, on screen or not.
void endingDraw(Actor* a) {
    Npc& n = Ending::of(a);
    if (drune::anims::frameStarts(n.anim)) copyCurrentFrame(n, kEnding.graphic);
    const prop::Vec2i s = prop::screenOf(a);
    putNpcSprite(n, kEnding.graphic, s.x, s.y);
}

void endingCreate(Actor* a, uint32_t param) {
    Ending::create(a, param);
    // Comes after Ending::create, so that flags set there are cleared too.
    a->flags = 0;
}

}  // namespace

constexpr ActorImpl DravikImpl = bearTable<Dravik>();
constexpr ActorImpl KestrinImpl = bearTable<Kestrin>();

constexpr ActorImpl OstrovanEndingImpl = {
    .getName = Ending::getName,
    .create = endingCreate,
    .destroy = Ending::destroy,
    .update = endingUpdate,
    .draw = endingDraw,
    .suspend = Ending::suspend,
    .resume = Ending::resume,
    .canSpawn = prop::canSpawnByGuard,
};

BearFields& bearOf(Actor* bear) {
    // The bears are two distinct types over BearFields, so the table pointer picks the matching
    // one. Pass only these two actors: whatever is not Dravik is read as Kestrin.
    if (bear->impl == &DravikImpl) return Dravik::of(bear);
    return Kestrin::of(bear);
}

}  // namespace actors::npcs
