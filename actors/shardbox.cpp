/*
 * Runs a breakable box that pays out shards, and a separate floating item that flies into the
 * player. Hits lower the box's health and set its state, and update moves it on when an animation
 * ends: hurt returns to closed, bursting goes on to open. Opening records the box as broken and
 * fills shardsLeft, which later updates pour out piece by piece; a box already broken starts in
 * the open state. The item drifts until homeOnPlayer is called, is absorbed on contact and then
 * destroys itself. Both actors take tiles and a palette when created and give them back when
 * destroyed.
 */
#include "actors/shardbox.h"

#include <algorithm>

#include "actors/shard/shard.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "drune/systems/fader.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/utils.h"
#include "scriptstarters.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/playerpalettes.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace actors::shardbox {

namespace {

namespace gfx = korri::graphics;
namespace world = systems::world;
namespace utils = korri::utils;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::HitInfo;

constexpr uint16_t kGraphic = gfx::gfxShardBox;
constexpr int kTileAlign = 4;  // 16 tiles
constexpr int64_t kHealth = 12;
// Compared with the health left after a hit: 5 damage to a full box leaves 7 and plays the light
// animation, 6 damage leaves 6 and plays the heavy one.
constexpr int64_t kHeavyBelow = 7;
constexpr uint16_t kSfxHurt = 40, kSfxBurst = 41;
constexpr int32_t kGravity = 76, kBrake = 12;
constexpr int64_t kBigShardWorth = 50, kClusterShardMost = 10, kClusterWorth = 20;

ShardBox& of(Actor* a) { return systems::actors::dataOf<ShardBox>(a); }
int sign(int64_t v) { return (v > 0) - (v < 0); }
// Stops at 0 instead of crossing it: with a step of 12, a speed of 10 becomes 0 and -30 becomes
// -18.
int32_t toward0(int32_t v, int32_t step) { return v > 0 ? std::max(v - step, 0) : std::min(v + step, 0); }
// Half a pixel size in 24.8 is the size times 128.
Vec2f centreOf(const Actor* a) { return {a->body.x + a->body.w * 128, a->body.y + a->body.h * 128}; }
int32_t rand(int32_t n) { return utils::randomBelow(n); }

void play(ShardBox& b, uint16_t anim) { prop::startAnim(b.anim, anim); }

// Which way a hit throws it: the way its source flies, else away from the
// player who struck it.
int hitDirection(const Actor* a, const HitInfo& hit) {
    // A source with no sideways speed gives 0, so the box is not thrown to either side.
    if (hit.source) return sign(prop::ownVelocity(hit.source).x);
    const drune::types::Body p = systems::multiplayer::mplayerBody(static_cast<int>(hit.player));
    return sign(int64_t{centreOf(a).x} - (p.x + p.w * 128));
}

// One piece of the pour from the centre: a big shard while more than 50 are
// left, else a cluster of two worth up to 10 each. The amount goes down
// only by what was made: a full actor pool keeps it for a later frame.
void pourOne(Actor* a, ShardBox& b) {
    // Pieces leave the surface the box sits on: up from a floor, down from a ceiling. With the
    // random part, a floor box throws them at -1024 to -512.
    const int32_t base = b.ceiling ? 768 : -768;
    const auto velocity = [base] {
        const int32_t vx = rand(2049) - 1024;
        return Vec2f{vx, base + rand(513) - 256};
    };
    const Vec2f c = centreOf(a);
    // With 120 left, two big shards bring it to 70 and then 20, and one cluster of two tens
    // finishes it.
    if (b.shardsLeft >= kBigShardWorth + 1) {
        const Vec2f v = velocity();
        if (actors::shard::createBigShard({c.x - 3 * 256, c.y - 3 * 256}, v, kBigShardWorth, 100 + rand(51)))
            b.shardsLeft -= kBigShardWorth;
        return;
    }
    const Vec2f v0 = velocity(), v1 = velocity();
    const int64_t worth = std::min(b.shardsLeft, kClusterShardMost);
    if (actors::shard::createShardCluster(c, v0, v1, worth, 100 + rand(51))) b.shardsLeft -= kClusterWorth;
}

// ---- the box's procedures

const char* getName() { return "ShardBox"; }

void create(Actor* a, uint32_t param) {
    ShardBox& b = systems::actors::startData<ShardBox>(a);
    a->flags = kHitFlags;
    a->layer = 0;
    b.ceiling = (param & kOnCeiling) != 0;
    // Bits 2 to 9 hold the box number and bits 10 to 25 the amount: 122892 is box 3 with 120
    // shards.
    b.boxNumber = static_cast<uint8_t>(param >> 2 & 0xFF);
    b.amount = param >> 10 & 0xFFFF;
    b.givesItemsBack = (param & kGivesItemsBack) != 0;
    b.health = kHealth;
    // The body is centred sideways on the spawn point. It reaches from 6 pixels above to 16 below
    // on a floor, and the reverse on a ceiling.
    a->body = {a->body.x - 15 * 256, a->body.y - (b.ceiling ? 16 : 6) * 256, 30, 22};
    b.words = prop::spriteWords(kGraphic, 2, param & kMirrored);
    // The vertical flip bit, so the box hangs upside down.
    if (b.ceiling) b.words.attr1 |= 0x2000;
    prop::takeGraphics(b.words, kGraphic, kTileAlign);
    const bool broken = savedata::sav.shardBoxesBroken & (1u << (b.boxNumber % 32));
    // A broken box goes straight to its open state through setState, not through open, so the lid,
    // the shake and the payout don't happen again.
    setState(a, broken ? bxOpen : bxClosed);
}

void destroy(Actor* a) { prop::giveGraphics(of(a).words, kGraphic); }
void suspend(Actor* a) { prop::giveGraphics(of(a).words, kGraphic); }
void resume(Actor* a) {
    ShardBox& b = of(a);
    prop::takeGraphicsShowing(b.words, kGraphic, kTileAlign, b.anim);
}

void update(Actor* a) {
    ShardBox& b = of(a);
    // Gravity pulls a ceiling box upwards, which holds it against its surface.
    b.vy += b.ceiling ? -kGravity : kGravity;
    b.vx = toward0(b.vx, kBrake);
    // The conveyor's push is added to this update's move only and never stored in vx or vy, so it
    // can't build up.
    const world::ConveyorPush push = world::getConveyorVel(a->body, b.vy);
    if (world::moveX(a->body, push.push * 256 + b.vx, world::cfSolid) & world::cfSolid) b.vx = 0;
    // One-way ground stops only the vertical move. Clearing vy on contact keeps gravity from
    // piling up while the box rests.
    if (world::moveY(a->body, push.kind * 256 + b.vy, world::cfSolid | world::cfOneWay) &
        (world::cfSolid | world::cfOneWay))
        b.vy = 0;
    drune::anims::update(b.anim);
    // One piece for each update. It comes before the state change below, so the first piece leaves
    // in the update after open.
    if (b.shardsLeft > 0) pourOne(a, b);
    if (!prop::animFinished(b.anim)) return;
    if (b.state == bxHurt)
        setState(a, bxClosed);
    else if (b.state == bxBursting)
        open(a);
}

void draw(Actor* a) {
    ShardBox& b = of(a);
    prop::copyFrameWhenStarted(b.words, kGraphic, b.anim);
    const Vec2i cam = drune::systems::camera::cameraOffset;
    const Vec2f c = centreOf(a);
    const int32_t cx = (c.x >> 8) - cam.x, cy = (c.y >> 8) - cam.y;
    // The 32 pixel picture is lined up with the body's bottom on a floor and with its top on a
    // ceiling, 11 pixels from the centre either way.
    const int32_t y = cy - (b.ceiling ? 11 : 21);
    if (cx < -16 || cx > 335 || y < -32 || y > 179) return;
    prop::putSprite(b.words, cx - 16, y);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    ShardBox& b = of(a);
    b.health -= info->damage;
    const int d = hitDirection(a, *info);
    if (b.health < 1) {
        // The lid's speed is kept for open, which makes the lid debris only when the burst
        // animation has ended. The box itself slides the same way, but slower.
        b.lidVx = d * 512;
        b.lidVy = -1536;
        b.vx = d * 384;
        setState(a, bxBursting);
        drune::audio::playSound(kSfxBurst);
        return 0;
    }
    setState(a, bxHurt);
    drune::audio::playSound(kSfxHurt);
    b.vx = d * 256;
    // A small hop of one pixel per update away from the surface; gravity brings the box back.
    b.vy = b.ceiling ? 256 : -256;
    return 0;
}

// ---- the returned items

RecoveredPlayerItem& item(Actor* a) { return systems::actors::dataOf<RecoveredPlayerItem>(a); }
constexpr uint16_t kItemGraphic = gfx::gfxPlayerItems;
constexpr uint16_t kSfxAbsorb = 39;
// absorbStep counts from -3: three updates pass without stretching, steps 0 to 5 stretch the
// picture, and reaching 6 destroys the item.
constexpr int8_t kTakenIn = -3, kGone = 6;

const char* itemName() { return "RecoveredPlayerItem"; }

void itemCreate(Actor* a, uint32_t) {
    RecoveredPlayerItem& it = systems::actors::startData<RecoveredPlayerItem>(a);
    a->layer = 150;
    a->body = {a->body.x - 8 * 256, a->body.y - 13 * 256, 16, 16};
    it.words = prop::spriteWords(kItemGraphic, 2);
    // Replaces the whole word: size 2, with no flip bits.
    it.words.attr1 = 0x8000;
    prop::takeGraphics(it.words, kItemGraphic, kTileAlign);
    prop::startAnim(it.anim, 0);  // the script sets the picture
}

void releaseItemColours(RecoveredPlayerItem& it) {
    // The item holds either its own white bank or the graphic's shared palette, so just one of
    // them is given back.
    if (it.whiteBank >= 0) {
        drune::systems::fader::fadeExclusions &= ~(uint64_t{1} << (it.whiteBank + 16));
        korri::kit::pal_manager::freeObjPal(it.whiteBank);
        it.whiteBank = -1;
    } else {
        gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kItemGraphic].paletteId]);
    }
}

void itemDestroy(Actor* a) {
    RecoveredPlayerItem& it = item(a);
    releaseItemColours(it);
    korri::kit::obj_tile_manager::freeObjTiles(prop::tileOf(it.words));
}

// Taken in: an all-white bank of its own (none when every bank is taken:
// then it keeps the player's colours and no other sprite's bank turns
// white), the player flashing white.
void takeIn(RecoveredPlayerItem& it) {
    namespace pal = korri::kit::pal_manager;
    // Looked up before the shared palette is released, so that the item gives up its colours only
    // when a bank is there to replace them.
    const bool bankFree = std::find(std::begin(pal::objPals), std::end(pal::objPals), 0) != std::end(pal::objPals);
    if (bankFree) {
        gfx::releaseObjPal(&gfx::palUsages[gfx::staticGfxData[kItemGraphic].paletteId]);
        const int bank = pal::allocObjPal();
        // 0x7FFF is white in 15-bit colour: all three channels at 31.
        for (int i = 0; i < 16; ++i) pal::colorBuf[pal::kObjPalBase + 16 * bank + i] = 0x7FFF;
        it.whiteBank = static_cast<int16_t>(bank);
        prop::setBank(it.words, bank);
    }
    it.bobSpeed = 0;
    it.state = itAbsorbed;
    it.absorbStep = kTakenIn;
    drune::audio::playSound(kSfxAbsorb);
    auto& fade = systems::playerpalettes::state;
    fade.playerFadeColor = 0x7FFF;
    fade.playerFadeAlpha = 153;
    fade.playerFadeTarget = 0;
    fade.playerFadeSpeed = 16;
}

void itemUpdate(Actor* a) {
    RecoveredPlayerItem& it = item(a);
    switch (it.state) {
        case itDrifting:
            a->body.x += it.vx;
            a->body.y += it.vy;
            // The item moves first and slows afterwards: a speed of 320 runs out after 10 updates
            // and covers 1760 units, just under 7 pixels.
            it.vx = toward0(it.vx, 32);
            it.vy = toward0(it.vy, 32);
            // The pull changes sign with the offset, so the item swings around 0 without a sine
            // table.
            it.bobSpeed += it.bob < 1 ? 14 : -14;
            it.bob += it.bobSpeed;
            drune::anims::update(it.anim);
            break;
        case itHoming: {
            a->body.x += it.vx;
            a->body.y += it.vy;
            const Vec2i p = systems::player::state.center;
            const Vec2f c = centreOf(a);
            // Each update adds 1/32 of the distance to the speed: 64 pixels away adds 512, or 2
            // pixels per update. Nothing slows the item here, so it can overshoot and turn back.
            // The product is taken in 64 bits.
            it.vx += static_cast<int32_t>((int64_t{p.x} * 256 - c.x) * 8 / 256);
            it.vy += static_cast<int32_t>((int64_t{p.y} * 256 - c.y) * 8 / 256);
            if (prop::overlaps(a->body, systems::player::state.body)) takeIn(it);
            drune::anims::update(it.anim);
            break;
        }
        case itAbsorbed:
            if (it.absorbStep >= 0) {
                // Switches the sprite to affine drawing at double size, which itemDraw tests for.
                // Affine values map the screen to the picture, so larger means smaller on screen:
                // matrix[0] grows from 384 to 4352 and narrows it, while matrix[3] falls from 224
                // to 64 and makes it taller.
                it.words.attr0 |= 0x300;
                it.matrix[0] = 256 + (256 << it.absorbStep) / 2;
                it.matrix[1] = 0;
                it.matrix[3] = 256 - (it.absorbStep + 1) * 32;
            }
            ++it.absorbStep;
            // takeIn set the speed to 0, so the item rises faster with every step.
            it.bobSpeed -= 43;
            it.bob += it.bobSpeed;
            if (it.absorbStep >= kGone) systems::actors::destroyActor(a);
            break;
        default: break;
    }
}

void itemDraw(Actor* a) {
    RecoveredPlayerItem& it = item(a);
    prop::copyFrameWhenStarted(it.words, kItemGraphic, it.anim);
    const Vec2i cam = drune::systems::camera::cameraOffset;
    const int32_t x = (a->body.x >> 8) - cam.x;
    const int32_t y = (a->body.y >> 8) - cam.y + (it.bob >> 8) - 8;
    if (x < -23 || x > 328 || y < -32 || y > 179) return;
    if (it.words.attr0 & 0x300) {
        // Works on a copy, as an affine sprite uses these attr1 bits for its matrix number instead
        // of flips. The doubled drawing area is 64 pixels wide, so it starts 16 further left and
        // up to keep the picture's centre in place.
        prop::SpriteWords w = it.words;
        w.attr1 &= ~(prop::kHFlip | 0x2000u);
        prop::putAffineSprite(w, x - 25, y - 16, it.matrix);
    } else {
        prop::putSprite(it.words, x - 9, y);
    }
}

}  // namespace

constexpr ActorImpl ShardBoxImpl = {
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

constexpr ActorImpl RecoveredPlayerItemImpl = {
    .getName = itemName,
    .create = itemCreate,
    .destroy = itemDestroy,
    .update = itemUpdate,
    .draw = itemDraw,
};

ShardBox& dataOf(Actor* a) { return of(a); }

void setState(Actor* a, uint8_t state) {
    ShardBox& b = of(a);
    b.state = state;
    switch (state) {
        case bxClosed: play(b, gfx::animShardBoxClosed); break;
        case bxHurt: play(b, b.health >= kHeavyBelow ? gfx::animShardBoxHurt : gfx::animShardBoxHeavyHurt); break;
        case bxOpen: play(b, gfx::animShardBoxOpen); break;
        case bxBursting: play(b, gfx::animShardBoxHurt); break;
        default: break;
    }
    // Stops further hits from the start of the burst. Nothing here sets the flags again, so an
    // open box stays untouchable.
    if (state == bxOpen || state == bxBursting) a->flags &= ~kHitFlags;
}

void open(Actor* a) {
    ShardBox& b = of(a);
    setState(a, bxOpen);
    savedata::shardBoxBreak(b.boxNumber);
    systems::debris::createShardBoxLidDebris(centreOf(a), {b.lidVx, b.lidVy}, 64);
    // Only starts the payout; update hands the shards to pourOne one piece at a time.
    b.shardsLeft = b.amount;
    drune::systems::camera::shake(1024, 64);
    drune::systems::camera::hitStop(6);
    drune::systems::camera::bgFlash(0x63DF, 1, 5, 8);
    if (b.givesItemsBack) starters::runLunarPen_ShardBoxGivesYourStuffBack();
}

RecoveredPlayerItem& itemOf(Actor* a) { return item(a); }

void setItemAnim(Actor* a, uint16_t anim) { prop::startAnim(item(a).anim, anim); }

void setItemVelocity(Actor* a, int32_t vx, int32_t vy) {
    item(a).vx = vx;
    item(a).vy = vy;
}

// The drift speed carries over into the chase, and the bob offset stays where it was until the
// item is absorbed.
void homeOnPlayer(Actor* a) { item(a).state = itHoming; }

}  // namespace actors::shardbox
