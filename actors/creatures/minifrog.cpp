/*
 * Runs the mini frog on the state machine it shares through the frog namespace, with kMiniWays
 * passing in its own measures. update gathers riders and surroundings, lets frog::stateStep and
 * frog::moveStep act on them, then carries the riders by the distance moved. A full-size rider
 * first squashes it and, if still aboard after the move, sets it crushed, so that from the next
 * update crushStep runs alone until die.
 */
#include "actors/creatures/minifrog.h"

#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/debris.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/world.h"

namespace actors::minifrog {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
namespace world = systems::world;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
using creature::centreX;
using creature::px;
using drune::types::Vec2f;
using drune::types::Vec2i;
using frog::FrogData;
using systems::actors::HitInfo;

MiniFrog& of(Actor* a) { return sa::dataOf<MiniFrog>(a); }

const char* getName() { return "MiniFrog"; }

void create(Actor* a, uint32_t) {
    MiniFrog& f = sa::startData<MiniFrog>(a);
    // Compared before the body is shifted, while body.x is still the given spot, so that it faces
    // the first player.
    const bool right = px(a->body.x) < px(static_cast<int32_t>(centreX(mp::mplayerBody(0))));
    a->body.x -= 7 * 256;
    a->body.y -= 6 * 256;
    a->body.w = 14;
    a->body.h = 12;
    a->flags = kFlags;
    f.health = kHealth;
    f.state = frog::fsIdle;
    f.timer = 30;
    creature::start(f, kMiniFrog, right, gfx::animFrogIdle);
}

// Pressed flat a pixel a frame, its riders going down with it; gone at
// height 0. Answers whether it is gone.
bool crushStep(Actor* a, MiniFrog& f) {
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (creature::riddenBy(a, p)) world::moveY(mp::mplayerBodyRef(p), 256, 3);
    a->body.y += 256;
    a->body.h -= 1;
    // At height 11 the scale is 231, at height 1 it is 21, and it reaches 0 together with the
    // height, 12 frames from a height of 12.
    f.scale = a->body.h * 21;
    if (f.scale > 0) return false;
    die(a);
    return true;
}

void update(Actor* a) {
    MiniFrog& f = of(a);
    // Kept from before any movement: carryRiders needs the old position to know how far the frog
    // went.
    const Vec2f before = {a->body.x, a->body.y};
    const frog::Riders r = frog::ridersOf(a);
    const frog::Sense s = frog::sense(a, f, r);
    // Swimming, hurt, spouting or already crushed, it is not put into the squashed state.
    if (r.fullSize && f.waterMode == frog::wmLand && f.state != frog::fsHurt && f.state != frog::fsSpout &&
        f.state != frog::fsCrushed) {
        f.state = frog::fsSquashed;
        prop::startAnim(f.anim, gfx::animFrogSquashed);
        f.anim.timer = 4;
    }
    if (f.state == frog::fsCrushed) {
        crushStep(a, f);
        return;
    }
    const bool vertical = frog::stateStep(a, f, kMiniWays, r, s);
    // On false the rest of the update is skipped, so the actor is not touched again.
    if (!frog::moveStep(a, f, s, vertical)) return;
    anims::update(f.anim);
    frog::carryRiders(a, before);
    // Riders are asked for again because the move may have changed who is on. It comes after
    // stateStep, so the flattening starts with the next update.
    for (int p = 0; p < mp::mplayerCount(); ++p)
        if (creature::riddenBy(a, p) && !mp::mplayerIsDodaRovwell(p)) frog::setState(a, frog::fsCrushed);
    frog::findWaterLine(a, f);
    frog::sinkBehindDrowningPlayers(f);
}

uint32_t hit(Actor* a, const HitInfo* info) {
    MiniFrog& f = of(a);
    // While it spouts, a hit is answered as taken but costs no health and does not interrupt it.
    if (f.state == frog::fsSpout) return creature::kHitTaken;
    f.health -= info->damage;
    if (f.health <= 0) {
        // The splat needs the body's centre, so it is made before defeat is called.
        systems::debris::createMiniSplat(creature::centreOf(a));
        drune::audio::playSound(creature::kSfxDefeat);
        return creature::defeat(a, kMiniFrog, *info, 600, false);
    }
    creature::playImpactSound();
    frog::setState(a, frog::fsHurt);
    // Set after setState, so that the 30 frames hold whatever setState does to the timer.
    f.timer = 30;
    const bool halved = creature::ridden(a) || f.waterMode == frog::wmSwimming;
    const Vec2f k = creature::knockback(a, f, *info, halved, creature::Lift::whole);
    f.vel.x += k.x;
    f.vel.y += k.y;
    creature::offerCapture(a, f, kMiniFrog);
    return creature::kHitTaken;
}

void destroy(Actor* a) {
    MiniFrog& f = of(a);
    creature::destroyGraphics(a, f, kMiniFrog);
    creature::dropRiders(a);
    frog::finishGeyser(f);
}

// Crushed, it is drawn as an affine sprite in its double-size box, wider
// and flatter as it goes down.
void draw(Actor* a) {
    MiniFrog& f = of(a);
    const Vec2i at = frog::uploadCut(a, f, kMiniFrog.graphic, {-1, -3});
    if (at.x < -16 || at.x > 319 || at.y < -16 || at.y > 179) return;
    if (f.state != frog::fsCrushed) {
        prop::putSprite(f.words, at.x, at.y);
        return;
    }
    // With more than 57 affine entries counted, the crushed frog is left out for that frame.
    if (drune::objs::objAffCount > 57) return;
    int32_t m[4];
    creature::crushMatrix(f.scale, m);
    prop::SpriteWords w = f.words;
    w.attr0 = (w.attr0 & ~0x300u) | prop::kAffineDoubleSize;
    // The double-size box takes 8 px off each way, and half the lost height is taken off y as
    // well: at height 4 that is 4 + 8 = 12 px up.
    prop::putAffineSprite(w, at.x - 8, at.y - (12 - a->body.h) / 2 - 8, m);
}

void getRideHitbox(Actor* a, int64_t box[5]) {
    const MiniFrog& f = of(a);
    box[0] = px(a->body.x);
    // A full-size first player gets the body's top; a shrunk one gets an offset by state, the
    // remainder keeping the index below 12. getRideTop repeats this sum, so change both together.
    box[1] = px(a->body.y) + (mp::mplayerIsDodaRovwell(0) ? dodaRovwellTops[f.state % 12] : 0);
    box[2] = box[0] + a->body.w;
    box[3] = px(a->body.y) + a->body.h;
    box[4] = f.rideTop;
}

}  // namespace

int64_t getRideTop(Actor* mini) {
    const FrogData& f = frog::dataOf(mini);
    return px(mini->body.y) + (mp::mplayerIsDodaRovwell(0) ? dodaRovwellTops[f.state % 12] : 0);
}

// Used for a crush; a fatal hit goes through creature::defeat instead, with the same delay of 600,
// splat and sound.
void die(Actor* mini) {
    creature::setRespawnDelay(mini, 600);
    systems::debris::createMiniSplat(creature::centreOf(mini));
    drune::audio::playSound(creature::kSfxDefeat);
    sa::destroyActor(mini);
}

// 7 and 6 are half of the 14 by 12 body set in create, and landHeight is its height; draw counts
// the lost height from the same 12.
const frog::Ways kMiniWays = {
    .geyserKind = &frog::MiniFrogGeyserImpl, .geyserAt = {7, 6}, .baseBelow = 8, .landHeight = 12, .big = false};

constexpr creature::Kind kMiniFrog = {
    .graphic = gfx::gfxMiniFrog,
    .hurtAnims = {gfx::animFrogHurtA, gfx::animFrogHurtB},
    .hurtState = frog::fsHurt,
    .hurtTime = 30,
    .knockback = true,
    .species = frog::kSpecies,
    .captureDy = -2,
    .drop = actors::shard::drop3Shards,
};

constexpr ActorImpl MiniFrogImpl = {
    .getName = getName,
    .create = create,
    .destroy = destroy,
    .update = update,
    .draw = draw,
    .suspend = creature::suspend<MiniFrog>,
    .resume = creature::resume<MiniFrog>,
    .hit = hit,
    .getRideHitbox = getRideHitbox,
    .capture = creature::capture<MiniFrog>,
};

}  // namespace actors::minifrog
