// The core shards, the boss's weak points. The big one, a tall crystal in
// two layers, takes a wound only from a charge shot on a slanted face (or a
// hit a trigger forces): the boss loses 2 and screams. Plain shots glance
// off, and once the drill has heated it they start a hint instead. Each of
// the three small ones costs the boss 1 when a charge shot knocks it off:
// it spins away, and 40 frames later the others sink into the boss until the
// scripts raise them again. A small shard knocked off is gone for the game.
#include <algorithm>

#include "actors/biggie/biggie.h"
#include "actors/biggie/parts.h"
#include "actors/biggie/tiles.h"
#include "actors/bullet.h"
#include "actors/chargeshot.h"
#include "actors/prop.h"
#include "drune/audio/sounds.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/sin_lut.h"
#include "korri/utils.h"
#include "scripts/biggiescripts.h"
#include "scriptstarters.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::biggie {

namespace {

namespace gfx = korri::graphics;
namespace camera = drune::systems::camera;
namespace player = systems::player;
namespace rumbler = drune::systems::rumbler;
using drune::types::Vec2f;
using drune::types::Vec2i;
using systems::actors::dataOf;
using systems::actors::HitInfo;
using systems::actors::startData;

// What a counting hit does to the screen.
constexpr int32_t kShake = 768, kShakeDecay = 64;
constexpr int64_t kHitStop = 10;
constexpr uint16_t kFlashColour = 25567;
constexpr int64_t kFlashDelay = 2, kFlashTime = 6;
constexpr uint32_t kFlashLayers = 8;

// The screen's answer to a hit that costs the boss health, shared by the big and the small shards.
void counts() {
    camera::shake(kShake, kShakeDecay);
    camera::hitStop(kHitStop);
    camera::bgFlash(kFlashColour, kFlashDelay, kFlashTime, kFlashLayers);
}

// ---- the big shard

constexpr int32_t kBigW = 64, kBigH = 121;
constexpr uint8_t kBigLayer = 50;

// Both layers share one set of sprite words; the lower layer differs only in its tiles, so it is
// drawn from a copy of the words with lowerTile put in.
struct BigShard {
    static constexpr const ActorImpl* kind = &BiggieCoreshardBigImpl;
    prop::SpriteWords upper{};
    int32_t lowerTile = -1;
    drune::anims::AnimState anim{};
    bool copied = false;  // both layers hold the current frame
};

void takeBig(BigShard& s) {
    takeTwoPictures(s.upper, s.lowerTile, gfx::gfxBiggieShardUpper);
    // The tiles just taken hold no picture, and without this the draw would wait for the
    // animation's next frame before filling them.
    s.copied = false;
}

void giveBig(BigShard& s) { giveTwoPictures(s.upper, s.lowerTile, gfx::gfxBiggieShardUpper); }

const char* bigName() { return "BiggieCoreshardBig"; }

void createBig(Actor* a, uint32_t) {
    BigShard& s = startData<BigShard>(a);
    a->body.x -= 43 * 256;
    a->body.y -= 64 * 256;
    a->body.w = kBigW;
    a->body.h = kBigH;
    a->layer = kBigLayer;
    a->flags = systems::actors::afArmoured | systems::actors::afShootable;
    s.upper = prop::spriteWords(gfx::gfxBiggieShardUpper, 3);
    prop::startAnim(s.anim, gfx::animBiggieShardStill);
    takeBig(s);
}

void destroyBig(Actor* a) { giveBig(dataOf<BigShard>(a)); }

// The big shard's outline narrows towards its top on the left and has a
// recess low on its right, measured at the player's feet.
void pushOutOfBig(const Actor* a) {
    const player::State& p = player::state;
    // Pixels from the shard's top down to a point 8 px above the player's feet.
    const int32_t depth = (p.body.y >> 8) + p.body.h - 8 - (a->body.y >> 8);
    // The left edge moves in by 1 px for every 2 px of height, up to 20: depth 121 gives 0, 101
    // gives 10, and 81 or less gives 20.
    const int32_t left = a->body.x + std::clamp((121 - depth) / 2, 0, 20) * 256;
    // The right edge stays at 64 down to depth 90, then moves in 1 px per pixel to 48: depth 100
    // gives 54, and 106 or more gives 48.
    const int32_t right = a->body.x + (64 + std::clamp(90 - depth, -16, 0)) * 256;
    pushPlayerOut(left, right, a->body.y, a->body.y + a->body.h * 256);
}

void updateBig(Actor* a) {
    BigShard& s = dataOf<BigShard>(a);
    pushOutOfBig(a);
    const uint16_t playing = prop::animId(s.anim);
    if (sys() && sys()->drillContact) {
        // Acts only on the first update of the contact; otherwise the animation would restart and
        // the debris script would run every frame.
        if (playing != gfx::animBiggieShardDrilled) {
            prop::startAnim(s.anim, gfx::animBiggieShardDrilled);
            scripts::biggiescripts::biggieMakeDebrisWhenTheDrillHits();
        }
    } else if (((systems::world::state.globalTimer * 3) & 127) == 0) {
        // As 3 is odd, the product is a multiple of 128 only when the timer is, so the shimmer
        // starts once every 128 ticks.
        prop::startAnim(s.anim, gfx::animBiggieShardShimmer);
    } else if (playing == gfx::animBiggieShardDrilled || (playing == gfx::animBiggieShardShimmer && prop::animFinished(s.anim))) {
        // The drilled animation is dropped as soon as contact ends, while a shimmer plays to its
        // end first.
        prop::startAnim(s.anim, gfx::animBiggieShardStill);
    }
    drune::anims::update(s.anim);
}

// A script that cannot start now is dropped, not queued.
void startScript(void (*run)()) {
    if (!systems::cutscene::scriptInProgress()) run();
}

// A hit passes three tests before it wounds: no script is running, the source meets the slanted
// outline, and it is a charge shot or a forced hit. A forced hit that has a source must still meet
// the outline; one without a source skips that test.
uint32_t hitBig(Actor* a, const HitInfo* info) {
    if (systems::cutscene::scriptInProgress()) return 1;
    if (Actor* src = info->source) {
        const Vec2i c = player::bodyCenter(src->body);
        // bodyCenter gives whole pixels and wasHit expects 1/256 pixel. The velocity goes along
        // because the outline tested depends on the side the shot comes from.
        if (!wasHit(a, {c.x * 256, c.y * 256}, prop::ownVelocity(src).x)) return 1;
        if (!actors::chargeshot::isChargeShot(src) && info->kind != hkForced) {
            // The hint needs a heat above 64 and an ordinary bullet; other sources that are not
            // charge shots end here without effect.
            if (biggieCoreShardVulnerable() && src->impl == &actors::bullet::BulletImpl)
                startScript(starters::runBiggie_Phase3_ShotWithRegularShot);
            return 0;
        }
    } else if (info->kind != hkForced) {
        return 0;
    }
    counts();
    takeBiggieHealth(2);
    state.globalBiggieFlags &= static_cast<uint16_t>(~bfFire);
    // Only the frame count is set here; the system's next update starts to colour the flesh from
    // it.
    if (sys()) sys()->hurtFlash = kHurtFlashFrames;
    startScript(starters::runBiggieScream);
    return 0;
}

void drawBig(Actor* a) {
    BigShard& s = dataOf<BigShard>(a);
    const uint16_t frame = prop::graphicFrame(s.anim);
    // The tiles are filled only when a frame starts or after they were newly taken; both layers
    // then get the same frame number.
    if (!s.copied || drune::anims::frameStarts(s.anim)) {
        s.copied = true;
        prop::copyFrame(s.upper, gfx::gfxBiggieShardUpper, frame);
        prop::SpriteWords lower = s.upper;
        prop::setTile(lower, s.lowerTile);
        prop::copyFrame(lower, gfx::gfxBiggieShardLower, frame);
    }
    const Vec2i o = prop::screenOf(a);
    // The middle of the body's bottom edge, from which both layers are placed.
    const int32_t cx = o.x + a->body.w / 2, cy = o.y + a->body.h;
    // These limits are for the lower layer's own corner: cx -35 puts its left edge at -64, and cx
    // 348 puts it at 319, the last column.
    if (cx >= -35 && cx <= 348 && cy >= -8 && cy <= 236) {
        prop::SpriteWords lower = s.upper;
        prop::setTile(lower, s.lowerTile);
        prop::putSprite(lower, cx - 29, cy - 57);
    }
    // The body is 121 high, so the upper layer starts at its top, and the lower one, at cy - 57,
    // begins 64 px further down.
    const int32_t ux = cx - 13, uy = cy - 121;
    if (ux >= -64 && ux <= 319 && uy >= -64 && uy <= 179) prop::putSprite(s.upper, ux, uy);
}

void suspendBig(Actor* a) { giveBig(dataOf<BigShard>(a)); }
void resumeBig(Actor* a) { takeBig(dataOf<BigShard>(a)); }

// ---- the small shards

constexpr int32_t kSmallW = 22, kSmallH = 64, kKnockedH = 34;
constexpr uint32_t kSmallFlags =
    systems::actors::afShootable | systems::actors::afArmoured | systems::actors::afDrillDamage;
constexpr uint8_t kRetractDelay = 40;
constexpr int32_t kFlyVelX = -256, kFlyVelY = -1331, kFall = 32;
constexpr int64_t kRestAngle = -16384;  // lying on its side
constexpr int32_t kBelowCamera = 170;   // pixels under the camera's top: gone
constexpr drune::audio::Sfx kSfxKnockedOff = static_cast<drune::audio::Sfx>(41);
constexpr drune::audio::Sfx kSfxDrilled = static_cast<drune::audio::Sfx>(40);
// Six pieces of debris from around the centre: offsets (pixels) and velocities.
constexpr Vec2i kDebrisAt[6] = {{-8, 24}, {-6, 24}, {-4, 28}, {-4, 24}, {0, 28}, {2, 24}};
constexpr Vec2f kDebrisVel[6] = {{-645, -768}, {-512, -1126}, {-460, -1024}, {-332, -1280}, {204, -1024}, {394, -768}};

// Standing and retracted shards use only the animation and the words; velocity, angle, spin,
// matrix and the delay matter once the shard has been knocked off.
struct SmallShard {
    static constexpr const ActorImpl* kind = &BiggieCoreshardSmallImpl;
    Vec2f vel{};
    prop::SpriteWords words{};
    Vec2i offset{};
    int64_t angle = 0;
    int64_t spin = 0;
    // 256 stands for one, so this is the unturned picture.
    int32_t matrix[4] = {256, 0, 0, 256};
    drune::anims::AnimState anim{};
    uint8_t retractDelay = 0;
    uint8_t index = 0;
    uint8_t state = ssStanding;
    int rumble = rumbler::kNoRumbleIndex;
};

void setMatrix(SmallShard& s) {
    const int32_t c = korri::kit::lu_cos(static_cast<uint32_t>(s.angle)), sn = korri::kit::lu_sin(static_cast<uint32_t>(s.angle));
    s.matrix[0] = s.matrix[3] = c >> 4;
    // Negated after the shift, so that the two sine entries stay exact opposites even where the
    // shift rounds down.
    s.matrix[1] = -(sn >> 4);
    s.matrix[2] = sn >> 4;
}

void debrisAround(Vec2i centre) {
    for (int i = 0; i < 6; ++i)
        systems::debris::createCoreShardDebris({(centre.x + kDebrisAt[i].x) * 256, (centre.y + kDebrisAt[i].y) * 256},
                                               kDebrisVel[i]);
}

const char* smallName() { return "BiggieCoreshardSmall"; }

// Bits 2 and 3 of the parameter: 8 gives shard 2. The index must stay within 0 to 2, because 3
// would lead to the flag bit of bfMark11.
uint8_t indexOf(uint32_t param) { return static_cast<uint8_t>(param >> 2 & 3); }

bool canSpawnSmall(const systems::actors::SpawnInfo* info) {
    // A shard whose flag is set is not made again: index 1 looks at bit 9.
    return !(state.globalBiggieFlags >> (8 + indexOf(info->spawnParam)) & 1);
}

void createSmall(Actor* a, uint32_t param) {
    SmallShard& s = startData<SmallShard>(a);
    // Half the width and half the height, so the entity's point becomes the centre of the body.
    a->body.x -= 11 * 256;
    a->body.y -= 32 * 256;
    a->body.w = kSmallW;
    a->body.h = kSmallH;
    a->flags = kSmallFlags;
    s.index = indexOf(param);
    s.words = prop::spriteWords(gfx::gfxBiggieShardSmall, 3);
    prop::startAnim(s.anim, gfx::animBiggieSmallStill);
    // Needs the words and the animation set above, since it loads the picture the animation stands
    // on.
    prop::takeGraphicsShowing(s.words, gfx::gfxBiggieShardSmall, 5, s.anim);
    s.rumble = rumbler::createRumbleIndex(-1);
}

void destroySmall(Actor* a) {
    SmallShard& s = dataOf<SmallShard>(a);
    prop::giveGraphics(s.words, gfx::gfxBiggieShardSmall);
    // The rumble lasts from create to destroy; suspending gives back only the graphics.
    rumbler::destroyRumbleIndex(s.rumble);
}

void fly(Actor* a, SmallShard& s) {
    // Loses 1/64 each frame: 7281 becomes 7167.
    s.spin = s.spin * 63 / 64;
    // Turns towards the resting angle from whichever side it is on, and the clamp stops it there
    // without passing it.
    s.angle = s.angle < kRestAngle ? std::min(s.angle + s.spin, kRestAngle) : std::max(s.angle - s.spin, kRestAngle);
    setMatrix(s);
    a->body.x += s.vel.x;
    // Gravity is added before the move, so the first step is -1299, about 5 px up. The shard rises
    // for 41 frames and falls from the 42nd.
    s.vel.y += kFall;
    a->body.y += s.vel.y;
    // This shard is no longer standing, so the call sinks only the others.
    if (s.retractDelay > 0 && --s.retractDelay == 0) retractBiggieShards();
    if ((a->body.y >> 8) - camera::cameraOffset.y > kBelowCamera) systems::actors::destroyActor(a);
}

void updateSmall(Actor* a) {
    SmallShard& s = dataOf<SmallShard>(a);
    switch (s.state) {
    case ssStanding:
        // Only a standing shard blocks the player; a retracted one just plays its animation.
        pushPlayerOut(a->body.x, a->body.x + a->body.w * 256, a->body.y, a->body.y + a->body.h * 256);
        // The position, in units of 4 px, shifts the moment at which each shard shimmers, so
        // shards at different places need not shimmer together.
        if ((((a->body.x >> 10) + systems::world::state.globalTimer * 3) & 127) == 0)
            prop::startAnim(s.anim, gfx::animBiggieSmallShimmer);
        else if (prop::animId(s.anim) == gfx::animBiggieSmallShimmer && prop::animFinished(s.anim))
            prop::startAnim(s.anim, gfx::animBiggieSmallStill);
        break;
    case ssKnockedOff: fly(a, s); break;
    default: break;
    }
    drune::anims::update(s.anim);
}

void knockOff(Actor* a, SmallShard& s, const Actor* shot) {
    // Outlives the actor: canSpawnSmall() reads it to keep the shard from being made again.
    state.globalBiggieFlags |= static_cast<uint16_t>(bfShardGone0 << s.index);
    takeBiggieHealth(1);
    drune::audio::playSound(kSfxKnockedOff);
    rumbler::setIndexRumble(s.rumble, 204, 12, 10, 0);
    counts();
    prop::startAnim(s.anim, gfx::animBiggieSmallStill);
    a->flags &= ~systems::actors::afShootable;
    s.state = ssKnockedOff;
    s.offset = {-16, 0};
    // Taken before the height changes: the centre is 32 px below the top now, but would be 17 px
    // below it afterwards.
    const int32_t centreY = player::bodyCenter(a->body).y;
    // Together with the offset this keeps the picture nearly in place. The turning sprite's box is
    // 64 x 128, centred on the body's bottom middle, now 34 px below the top; the standing
    // picture's centre was 32 px below it.
    a->body.h = kKnockedH;
    s.retractDelay = kRetractDelay;
    s.vel = {kFlyVelX, kFlyVelY};
    // y grows downwards, so this is true when the shot's centre is level with the shard's or below
    // it.
    const bool high = centreY <= player::bodyCenter(shot->body).y;
    // The two starting angles lie on opposite sides of the resting angle, so the shard turns one
    // way after a low shot and the other way after a high one.
    s.angle = high ? -464213 : 466944;
    s.spin = high ? 7281 : 7827;
    setMatrix(s);
    debrisAround(player::bodyCenter(a->body));
}

uint32_t hitSmall(Actor* a, const HitInfo* info) {
    SmallShard& s = dataOf<SmallShard>(a);
    if (info->source && actors::chargeshot::isChargeShot(info->source)) {
        // A shard already knocked off or sunk ignores the shot, so it cannot cost the boss health
        // twice.
        if (s.state != ssStanding) return 0;
        knockOff(a, s, info->source);
        return 0;
    }
    if (info->kind != systems::actors::hkDrill) return 4;
    drune::audio::playSound(kSfxDrilled);
    player::State& p = player::state;
    const bool shardRight = player::bodyCenter(a->body).x > player::bodyCenter(p.body).x;
    // Only movement towards the shard is stopped, so the player can still back away: with the
    // shard on the right, a positive speed becomes 0 and a negative one stays.
    if (shardRight ? p.vel.x > 0 : p.vel.x < 0) p.vel.x = 0;
    if (shardRight ? p.knockbackVel.x > 0 : p.knockbackVel.x < 0) p.knockbackVel.x = 0;
    return 0;
}

void drawSmall(Actor* a) {
    SmallShard& s = dataOf<SmallShard>(a);
    prop::copyFrameWhenStarted(s.words, gfx::gfxBiggieShardSmall, s.anim);
    const Vec2i o = prop::screenOf(a);
    const int32_t x = o.x + a->body.w / 2 + s.offset.x - 16, y = o.y + a->body.h + s.offset.y - 64;
    if (s.state != ssKnockedOff) {
        if (!prop::offScreen(x, y, 32, 64)) prop::putSprite(s.words, x, y);
        return;
    }
    // Tested with the doubled box, since a turned picture can reach outside its plain 32 x 64.
    if (prop::offScreen(x, y, 64, 128)) return;
    // Works on a copy, so the stored words stay those of an unturned sprite.
    prop::SpriteWords w = s.words;
    w.attr0 |= prop::kAffineDoubleSize;
    prop::putAffineSprite(w, x, y, s.matrix);
}

void suspendSmall(Actor* a) { prop::giveGraphics(dataOf<SmallShard>(a).words, gfx::gfxBiggieShardSmall); }

void resumeSmall(Actor* a) {
    SmallShard& s = dataOf<SmallShard>(a);
    prop::takeGraphicsShowing(s.words, gfx::gfxBiggieShardSmall, 5, s.anim);
}

// Every small shard in a state, made another.
template <class F>
void eachSmall(uint8_t from, F f) {
    // The impl is compared before dataOf is used, because the list holds actors of other kinds,
    // whose data is not a SmallShard.
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &BiggieCoreshardSmallImpl && dataOf<SmallShard>(a).state == from) f(a, dataOf<SmallShard>(a));
}

}  // namespace

constexpr ActorImpl BiggieCoreshardBigImpl = {
    .getName = bigName,
    .create = createBig,
    .destroy = destroyBig,
    .update = updateBig,
    .draw = drawBig,
    .suspend = suspendBig,
    .resume = resumeBig,
    .hit = hitBig,
};

constexpr ActorImpl BiggieCoreshardSmallImpl = {
    .getName = smallName,
    .create = createSmall,
    .destroy = destroySmall,
    .update = updateSmall,
    .draw = drawSmall,
    .suspend = suspendSmall,
    .resume = resumeSmall,
    .hit = hitSmall,
    .canSpawn = canSpawnSmall,
};

// Tests the shot's centre against the slanted outline, in pixels from the body's top left corner.
bool wasHit(Actor* bigShard, Vec2f shotCentre, int32_t shotVelX) {
    const int32_t dx = (shotCentre.x >> 8) - (bigShard->body.x >> 8);
    const int32_t dy = (shotCentre.y >> 8) - (bigShard->body.y >> 8);
    // A shot flying left meets the right side, which recedes below 90: at dy 106 it must have come
    // to dx 47 or less.
    if (shotVelX < 0) return dy <= 90 || dx < 64 + 90 - dy;
    // A shot flying right meets the left slope: at dy 81 it hits from dx 19 on, and at dy 121 from
    // -1 on. A source without horizontal speed counts as a hit wherever it is.
    if (shotVelX > 0) return dx + 1 >= (121 - dy) / 2;
    return true;
}

void retractBiggieShards() {
    state.globalBiggieFlags |= bfShardsRetracted;
    // Shards knocked off are passed over and keep flying.
    eachSmall(ssStanding, [](Actor* a, SmallShard& s) {
        s.state = ssRetracted;
        prop::startAnim(s.anim, gfx::animBiggieSmallSink);
        a->flags &= ~systems::actors::afShootable;
    });
}

void unretractBiggieShards() {
    state.globalBiggieFlags &= static_cast<uint16_t>(~bfShardsRetracted);
    // Raises only shards that had sunk, so one knocked off does not return.
    eachSmall(ssRetracted, [](Actor* a, SmallShard& s) {
        s.state = ssStanding;
        prop::startAnim(s.anim, gfx::animBiggieSmallStill);
        a->flags |= systems::actors::afShootable;
    });
}

SmallShardView smallShardView(Actor* shard) {
    const SmallShard& s = dataOf<SmallShard>(shard);
    return {s.state, prop::animId(s.anim), s.angle, s.spin, s.retractDelay};
}

uint16_t bigShardAnim(Actor* shard) { return prop::animId(dataOf<BigShard>(shard).anim); }

}  // namespace actors::biggie
