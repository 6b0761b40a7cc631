/*
 * Runs a buried creature through a cycle: hidden, warning, up, withdrawing and hidden again.
 * update drives it with one timer that the states share, so a state loads the timer as it begins.
 * Being hit is left to creature::hit, which kFlower gives fsHurt as the hurt state; update then
 * leads from there into the same withdrawal. What can strike the flower is held in a->flags,
 * filled at the burst and emptied in two steps on the way down.
 */
#include "actors/creatures/flower.h"

#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"

namespace actors::flower {

namespace {

namespace gfx = korri::graphics;
namespace anims = drune::anims;
using systems::actors::dataOf;

constexpr uint16_t kSfxRustle = 61;
constexpr uint16_t kSfxBurst = 62;
constexpr uint16_t kSfxWithdraw = 63;
// Shots and the drill stop reaching it as it sinks; contact attacks still do
// until it is down.
constexpr uint32_t kSinkingFlags = systems::actors::afShootable | systems::actors::afSlashable |
                                   systems::actors::afDrillDamage;
// Taking kSinkingFlags out of kUpFlags leaves afHitByContact, which stays until the withdrawal
// animation has ended.
constexpr int64_t kShotsStopAt = 2;  // entry of the withdrawal

const char* getName() { return "Flower"; }

// The spawn point is 14 px right of the body's left edge and 10 px below its top.
void create(Actor* a, uint32_t) {
    Flower& f = systems::actors::startData<Flower>(a);
    a->body.x -= 14 * 256;
    a->body.y -= 10 * 256;
    a->body.w = a->body.h = 28;
    a->flags = 0;
    f.health = kHealth;
    creature::start(f, kFlower, false, gfx::animFlowerHidden);
}

void withdraw(Flower& f) {
    f.state = fsWithdrawing;
    drune::audio::playSound(kSfxWithdraw);
    prop::startAnim(f.anim, gfx::animFlowerWithdraw);
}

void update(Actor* a) {
    Flower& f = dataOf<Flower>(a);
    switch (f.state) {
        case fsHidden:
            if (prop::playerInPlace(a)) {
                drune::audio::playSound(kSfxRustle);
                f.state = fsWarning;
                f.timer = kWarningTime;
            }
            break;
        case fsWarning:
            if (--f.timer == 0) {
                f.state = fsUp;
                a->flags |= kUpFlags;
                f.timer = kUpTime;
                prop::startAnim(f.anim, gfx::animFlowerBurst);
                drune::audio::playSound(kSfxBurst);
            }
            break;
        case fsUp:
            --f.timer;
            // The bite waits for the burst to reach frame 4, so a player has the warning and the
            // first frames to step off.
            if (f.anim.frame >= kFirstBitingFrame) creature::hurtPlayers(a, a->body);
            if (f.timer < 1) withdraw(f);
            break;
        // No biting here: a hurt flower waits out its timer and sinks, skipping whatever was left
        // of its time up.
        case fsHurt:
            if (--f.timer < 1) withdraw(f);
            break;
        case fsWithdrawing:
            if (anims::startedEntry(f.anim, kShotsStopAt)) a->flags &= ~kSinkingFlags;
            if (anims::ended(f.anim)) {
                f.state = fsHidden;
                a->flags &= ~kUpFlags;
                f.timer = 0;
                prop::startAnim(f.anim, gfx::animFlowerHidden);
            }
            break;
        default:
            break;
    }
    // Advanced last, so the tests above see the entry the previous update left, and an animation
    // started above takes its first step now.
    anims::update(f.anim);
}

}  // namespace

constexpr creature::Kind kFlower = {
    .graphic = gfx::gfxFlower,
    .priority = 1,
    .spriteOffset = {-16, -16},
    .window = {-16, -16, 335, 195},
    .hurtAnims = {gfx::animFlowerHurtA, gfx::animFlowerHurtB},
    .hurtState = fsHurt,
    .hurtTime = kHurtTime,
    .species = kSpecies,
    .drop = actors::shard::drop3Shards,
};

constexpr ActorImpl FlowerImpl = {
    .getName = getName,
    .create = create,
    .destroy = creature::destroy<Flower>,
    .update = update,
    .draw = creature::draw<Flower>,
    .suspend = creature::suspend<Flower>,
    .resume = creature::resume<Flower>,
    .hit = creature::hit<Flower>,
    .canSpawn = creature::canSpawn,
    .capture = creature::capture<Flower>,
};

}  // namespace actors::flower
