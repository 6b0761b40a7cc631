/*
 * Runs a plant through a fixed cycle: open until a player overlaps it, a delay of 30 frames, shut
 * for 40, then reopening until that animation ends. Only the open state looks for players, so
 * touches during the rest of the cycle change nothing. Graphics and drawing are left to the shared
 * creature helpers, which get the shape from kZooFlower.
 */
#include "actors/zootel/zoo_flower.h"

#include "actors/zootel/zootel_world.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "systems/multiplayer.h"

namespace actors::zoo_flower {

namespace {

namespace gfx = korri::graphics;
namespace af = systems::actors;
namespace mp = systems::multiplayer;
using creature::px;
using drune::types::Body;

constexpr uint16_t kSfxTouched = 61, kSfxSnap = 62, kSfxReopen = 63;

void play(uint16_t sfx) { drune::audio::playSound(sfx, 1024, 256, 128); }

// A player's body overlaps the flower's, in whole pixels.
bool touched(const Actor* a) {
    // The comparisons are strict, so bodies that only share an edge do not touch: with the flower
    // at 100 to 128, a player whose left edge is at 128 is outside.
    const int64_t l = px(a->body.x), t = px(a->body.y), r = l + a->body.w, b = t + a->body.h;
    for (int p = 0; p < mp::mplayerCount(); ++p) {
        const Body pb = mp::mplayerBody(p);
        const int64_t pl = px(pb.x), pt = px(pb.y);
        if (pl < r && pl + pb.w > l && pt < b && pt + pb.h > t) return true;
    }
    return false;
}

const char* getName() { return "ZooFlower"; }

void create(Actor* a, uint32_t) {
    ZooFlowerData& f = af::startData<ZooFlowerData>(a);
    // Centres the 28 px box on the spawn point across; it reaches 10 px above it and 18 below.
    a->body.x -= 14 * 256;
    a->body.y -= 10 * 256;
    a->body.w = a->body.h = 28;
    a->flags = 0;
    f.state = zfOpen;
    creature::start(f, kZooFlower, false, gfx::animFlowerHidden);
}

void update(Actor* a) {
    ZooFlowerData& f = af::dataOf<ZooFlowerData>(a);
    switch (f.state) {
        case zfOpen:
            if (!touched(a)) break;
            play(kSfxTouched);
            f.state = zfTouched;
            f.timer = kTouchedTime;
            break;
        case zfTouched:
            // Set to 30 at the touch and first lowered on the next update, so the snap comes 30
            // frames later.
            if (--f.timer >= 1) break;
            f.state = zfShut;
            f.timer = kShutTime;
            prop::startAnim(f.anim, gfx::animFlowerBurst);
            play(kSfxSnap);
            break;
        case zfShut:
            if (--f.timer >= 1) break;
            f.state = zfReopening;
            play(kSfxReopen);
            prop::startAnim(f.anim, gfx::animFlowerWithdraw);
            break;
        case zfReopening:
            // This state has no timer; it lasts as long as the animation. A player still standing
            // there sets the flower off again on the next update.
            if (!prop::animFinished(f.anim)) break;
            f.state = zfOpen;
            f.timer = 0;
            prop::startAnim(f.anim, gfx::animFlowerHidden);
            break;
        default:
            break;
    }
    drune::anims::update(f.anim);
}

}  // namespace

constexpr creature::Kind kZooFlower = {
    .graphic = gfx::gfxFlower, .priority = 3, .spriteOffset = {-16, -16}, .window = {-16, -16, 335, 195}};

constexpr ActorImpl ZooFlowerImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroy<ZooFlowerData>,
    .update = update,
    .draw = creature::draw<ZooFlowerData>,
    .suspend = creature::suspend<ZooFlowerData>,
    .resume = creature::resume<ZooFlowerData>,
    .canSpawn = zootel_world::canSpawnSpecies<kSpecies>,
};

}  // namespace actors::zoo_flower
