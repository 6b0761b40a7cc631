// The fragments drifting up the shaft and the charge effect that shows a
// completed charge, on the player or on a member.
#include "actors/chargeshot.h"
#include "actors/council/council.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/audio/songs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "systems/player.h"

namespace actors::council {

namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace player = systems::player;

constexpr uint16_t kFragmentGraphic = 182;
constexpr uint16_t kEffectGraphic = gfx::gfxSpeakerBlast;
constexpr uint16_t kEffectAnim = gfx::animSpeakerBlast;
constexpr int32_t kFragmentSize = 7;
// Both limits are squared whole pixels, so updateFragment can compare them with dx * dx + dy * dy
// without a root. The tests are strict: at exactly 17 px a fragment is still only pulled.
constexpr int32_t kTakeDistance2 = 289;   // 17 px
constexpr int32_t kPullDistance2 = 784;   // 28 px
constexpr int32_t kLeftBehind = 200 * 256;  // a fragment this far above the player is gone
constexpr int64_t kShardsShownFor = 80;
constexpr uint32_t kVFlip = 0x2000;

FallingFragment& fragmentOf(Actor* a) { return actorsys::dataOf<FallingFragment>(a); }
ChargedEffect& effectOf(Actor* a) { return actorsys::dataOf<ChargedEffect>(a); }

// Positions are 24.8 but sizes are whole pixels, so size * 128 is half the size in 24.8: a width
// of 16 adds 2048, which is 8 px.
Vec2f playerCentre() {
    const drune::types::Body& b = player::state.body;
    return {b.x + b.w * 128, b.y + b.h * 128};
}

// ---- fragments

const char* fragmentName() { return "FallingFragment"; }

void takeFragmentGraphics(FallingFragment& f) {
    prop::takeGraphics(f.words, kFragmentGraphic, 0);
    f.held = true;
}

// The flag turns a second call into a no-op, so a fragment suspended and then destroyed gives its
// graphics back once.
void giveFragmentGraphics(FallingFragment& f) {
    if (f.held) prop::giveGraphics(f.words, kFragmentGraphic);
    f.held = false;
}

void createFragmentActor(Actor* a, uint32_t) {
    FallingFragment& f = actorsys::startData<FallingFragment>(a);
    a->body.x -= 4 * 256;
    a->body.y -= 4 * 256;
    a->body.w = a->body.h = kFragmentSize;
    // Keeping the low 15 bits and dropping 11 of them leaves a start frame of 0..15, so fragments
    // do not sparkle in step.
    f.frame = (korri::utils::prngStep() & 0x7FFF) >> 11;
    f.words = prop::spriteWords(kFragmentGraphic, 2);
    takeFragmentGraphics(f);
    ++state.spawnedFragments;
}

void destroyFragment(Actor* a) {
    giveFragmentGraphics(fragmentOf(a));
    // Balances the increment in createFragmentActor. Suspending leaves the count alone, so a
    // suspended fragment still counts as alive.
    --state.spawnedFragments;
}

void suspendFragment(Actor* a) { giveFragmentGraphics(fragmentOf(a)); }
void resumeFragment(Actor* a) { takeFragmentGraphics(fragmentOf(a)); }

// The player takes a fragment: shards, and toward the next charge.
void takenByPlayer(Actor* a) {
    const Vec2f c = centreOf(a);
    actorsys::destroyActor(a);
    actors::shard::createSparkle(c.x >> 8, c.y >> 8);
    actors::shard::collectShard(kFragmentShards, kShardsShownFor);
    actors::shard::playShardSound();
    // With ten collected, a fragment still gives its shards but starts no new effect; only the
    // step from 9 to 10 reaches the charge below.
    if (state.collectedFragments >= kFragmentsPerCharge) return;
    if (++state.collectedFragments < kFragmentsPerCharge) return;
    if (!actors::chargeshot::hasChargedHyperbeam()) actors::chargeshot::prepHyperBeam();
    createChargedEffect(playerCentre(), nullptr);
}

void updateFragment(Actor* a) {
    FallingFragment& f = fragmentOf(a);
    const Vec2f p = playerCentre();
    const Vec2f c = centreOf(a);
    // y grows downward. This comes before the dead-player return, so fragments left behind are
    // cleared even then.
    if (c.y < p.y - kLeftBehind) {
        actorsys::destroyActor(a);
        return;
    }
    if (player::state.mode == player::pmDead) return;
    const int64_t dx = (p.x - c.x) >> 8, dy = (p.y - c.y) >> 8;
    const int64_t d2 = dx * dx + dy * dy;
    if (d2 < kTakeDistance2) {
        takenByPlayer(a);
        return;
    }
    // The pull grows each frame by 1/128 of the distance, less the player's velocity: 20 px off on
    // x with the player at rest adds 5120 / 128 = 40.
    if (d2 < kPullDistance2) {
        f.pullX += (p.x - player::state.vel.x - c.x) / 128;
        f.pullY += (p.y - player::state.vel.y - c.y) / 128;
    }
    // A pull replaces the drift velocity instead of adding to it, and the camera's fall is added
    // so that it acts relative to the screen. A gathering council member draws fragments in
    // through the same two fields.
    if (f.pullX != 0 || f.pullY != 0) {
        a->body.x += f.pullX;
        a->body.y += f.pullY + getCamDiffY();
        // Keeps 7/8 of the pull per frame: 40 becomes 35.
        f.pullX = (f.pullX * 224) >> 8;
        f.pullY = (f.pullY * 224) >> 8;
    } else {
        a->body.x += f.vel.x;
        a->body.y += f.vel.y;
    }
    if (--f.frameTimer < 1) {
        f.frameTimer = 3;
        f.frame = (f.frame + 1) & 15;
    }
}

void drawFragment(Actor* a) {
    FallingFragment& f = fragmentOf(a);
    if (!f.held) return;
    // updateFragment sets the timer to 3 when it advances the frame, which is when new tiles are
    // needed. The starting value of 4 drops to 3 on the first update, so the first picture is
    // copied too.
    if (f.frameTimer == 3) prop::copyFrame(f.words, kFragmentGraphic, static_cast<uint16_t>(f.frame));
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t x = (a->body.x >> 8) - camera.x, y = (a->body.y >> 8) - camera.y;
    if (x < -8 || x > 319 || y < -8 || y > 179) return;
    prop::putSprite(f.words, x, y);
}

// ---- the charge effect

const char* effectName() { return "ChargedEffect"; }

void takeEffectGraphics(ChargedEffect& e) {
    prop::takeGraphics(e.words, kEffectGraphic, 5);
    e.held = true;
}

void giveEffectGraphics(ChargedEffect& e) {
    if (e.held) prop::giveGraphics(e.words, kEffectGraphic);
    e.held = false;
}

void createEffectActor(Actor* a, uint32_t) {
    ChargedEffect& e = actorsys::startData<ChargedEffect>(a);
    a->flags = actorsys::afNotObstacle;
    a->body.w = a->body.h = 0;
    e.words = prop::spriteWords(kEffectGraphic, 2);
    prop::startAnim(e.anim, kEffectAnim);
    takeEffectGraphics(e);
    drune::audio::playJingle(drune::audio::bgmSpeakerwood, 1);
    drune::audio::duckSong(128, 35, 4);
}

void destroyEffect(Actor* a) { giveEffectGraphics(effectOf(a)); }

void resumeEffect(Actor* a) {
    ChargedEffect& e = effectOf(a);
    takeEffectGraphics(e);
    prop::copyFrame(e.words, kEffectGraphic, prop::graphicFrame(e.anim));
}

void updateEffect(Actor* a) {
    ChargedEffect& e = effectOf(a);
    if (prop::animFinished(e.anim)) {
        actorsys::destroyActor(a);
        return;
    }
    if (!e.owner) {
        const Vec2f p = playerCentre();
        a->body.x = p.x + player::state.vel.x;
        a->body.y = p.y + player::state.vel.y - 2 * 256;
    } else {
        positionOnCouncil(a);
    }
    drune::anims::update(e.anim);
}

// The upper half of the burst, and under it the same tiles mirrored.
void drawEffect(Actor* a) {
    ChargedEffect& e = effectOf(a);
    if (!e.held) return;
    prop::copyFrame(e.words, kEffectGraphic, prop::graphicFrame(e.anim));
    const auto& camera = drune::systems::camera::cameraOffset;
    const int32_t sx = (a->body.x >> 8) - 32 - camera.x, sy = (a->body.y >> 8) - 32 - camera.y;
    if (sx < -64 || sx > 319) return;
    if (sy >= -32 && sy <= 179) prop::putSprite(e.words, sx, sy);
    // The flip bit goes on a copy, so the effect's own words stay unflipped for the next frame.
    // The halves are culled separately: with sy at -40 the upper one is skipped and the lower one
    // drawn at -8.
    prop::SpriteWords lower = e.words;
    lower.attr1 |= kVFlip;
    if (sy + 32 >= -32 && sy + 32 <= 179) prop::putSprite(lower, sx, sy + 32);
}

}  // namespace

constexpr ActorImpl FallingFragmentImpl = {
    .getName = fragmentName,
    .create = createFragmentActor,
    .destroy = destroyFragment,
    .update = updateFragment,
    .draw = drawFragment,
    .suspend = suspendFragment,
    .resume = resumeFragment,
};

// Suspending reuses destroyEffect, since giving the graphics back is all either has to do; the
// held flag keeps a later destroy from giving them twice.
constexpr ActorImpl ChargedEffectImpl = {
    .getName = effectName,
    .create = createEffectActor,
    .destroy = destroyEffect,
    .update = updateEffect,
    .draw = drawEffect,
    .suspend = destroyEffect,
    .resume = resumeEffect,
};

Actor* createFragment(Vec2f centre, Vec2f vel) {
    Actor* a = actorsys::createImpl(&FallingFragmentImpl, centre, 0);
    // The velocity is set after creation because createFragmentActor starts the data from its
    // defaults.
    if (a) fragmentOf(a).vel = vel;
    return a;
}

Actor* createChargedEffect(Vec2f centre, Actor* owner) {
    Actor* a = actorsys::createImpl(&ChargedEffectImpl, centre, 0);
    if (!a) return nullptr;
    effectOf(a).owner = ActorRef(owner);
    // The owner must be stored first, as positionOnCouncil reads it from the effect.
    if (owner) positionOnCouncil(a);
    return a;
}

void collectByCouncil(Actor* fragment) {
    const Vec2f c = centreOf(fragment);
    actorsys::destroyActor(fragment);
    actors::shard::createSparkle(c.x >> 8, c.y >> 8);
    actors::shard::playShardSound();
}

void positionOnCouncil(Actor* effect) {
    Actor* owner = effectOf(effect).owner.get();
    // With the owner gone, the effect stays where it was until its animation ends.
    if (!owner) return;
    const Vec2f c = centreOf(owner);
    effect->body.x = c.x + (facingLeft(owner) ? 4 * 256 : -3 * 256);
    effect->body.y = c.y - 2 * 256;
}

}  // namespace actors::council
