// The tentacle-core fights in the game's own levels, chosen by
// TENTACORE_SCENE:
//   fight  the top of the outpost basement (level 32): the fight's script
//          starts as the hero comes in; the probe plays the hero's part
//          (who cannot die): it breaks the boss blocks with the charged shots
//          the hero would fire (those sliding at it, and all of them as the
//          boss winds up) and shoots the stunned boss every 8 frames, until
//          the boss dies and its callback starts the end.
//   chase  the old laboratory's roof corridor (level 2): the probe does what
//          the chase's script will do, making the chaser east of the marked
//          block and starting it, with the hero standing west of the block
//          breaking the blocks the chaser drops, until a charge smashes the
//          marked block.
// What happens is logged with its frame.
#include <cstdlib>
#include <string>

#include "actors/obsidian/obsidian.h"
#include "actors/tentacore/tentacore.h"
#include "actors/tentacore_chaser/chaser.h"
#include "korri/platform.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/support/level_probe.h"

namespace {

namespace tc = actors::tentacore;
namespace ch = actors::tentacore_chaser;
namespace ob = actors::obsidian;
namespace player = systems::player;
namespace world = systems::world;
using systems::actors::Actor;

constexpr int kBasement = 32, kBasementTop = 324;
constexpr int kLab = 2, kRoofCorridor = 16;
constexpr int kShootEvery = 8;
constexpr int64_t kShotDamage = 6;
constexpr int32_t kHeroX = 1860, kCorridorFloor = 544;  // west of the marked block
constexpr int kChaserAt = 30;

std::string scene() { return korri::platform::env("TENTACORE_SCENE"); }
int32_t px(int32_t pixels) { return pixels * 256; }

int t = 0;
bool fighting = false, died = false;
uint8_t lastState = 0;
Actor* chaser = nullptr;

Actor* firstOf(const systems::actors::ActorImpl* kind) {
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == kind) return a;
    return nullptr;
}

int32_t heroX() { return (player::state.body.x >> 8) + player::state.body.w / 2; }

// The hero's charged shots: the blocks given.
void breakBlocks(bool all) {
    for (Actor* a = systems::actors::firstActor(); a;) {
        Actor* next = systems::actors::nextActor(a);
        const bool block = a->impl == &ob::BossObsidianImpl || a->impl == &ob::ObsidianImpl;
        const bool near = std::abs((a->body.x >> 8) + 16 - heroX()) < 72;
        if (block && (all || near)) ob::crumbleAndDestroy(a, {});
        a = next;
    }
}

void fight() {
    Actor* boss = firstOf(&tc::TentacoreImpl);
    if (!boss) return;
    const tc::TentacoreView v = tc::tentacoreView(boss);
    if (!fighting && tc::inTentacoreFight()) {
        fighting = true;
        korri::logf("Tentacle fight: the fight starts at frame %d.", t);
    }
    if (v.state != lastState) {
        if (v.state == tc::tsStunned) korri::logf("Tentacle fight: stunned at frame %d, health %d.", t, v.health);
        if (v.state == tc::tsRecoiling) korri::logf("Tentacle fight: a block crumbles at frame %d.", t);
        if (v.state == tc::tsDying && !died) {
            died = true;
            korri::logf("Tentacle fight: the boss dies at frame %d.", t);
        }
        lastState = v.state;
    }
    if (!fighting || died) return;
    breakBlocks(v.state == tc::tsWindingUp);
    if (v.state == tc::tsStunned && t % kShootEvery == 0) {
        const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .source = nullptr, .damage = kShotDamage,
                                            .player = 0};
        boss->impl->hit(boss, &shot);
    }
}

void smashed() { korri::logf("Tentacle chase: the marked block is smashed at frame %d.", t); }

void chase() {
    if (t == kChaserAt) {
        player::State& p = player::state;
        p.body.x = px(kHeroX) - p.body.w * 128;
        p.body.y = px(kCorridorFloor) - p.body.h * 256;
        p.oldPos = {p.body.x, p.body.y};
        p.vel = p.knockbackVel = {};
        player::resetCamera();
        chaser = systems::actors::createImpl(&ch::TentacoreChaserImpl, {px(2000), px(500)}, 0);
        tc::state.tentacoreOnDeathCallback = smashed;
        if (chaser) ch::startFight(chaser);
        korri::logf("Tentacle chase: the chaser at frame %d.", t);
    }
    if (!chaser || ch::state.curTentacoreChaser != chaser) return;
    const uint8_t s = ch::chaserView(chaser).state;
    if (s != lastState) {
        if (s == ch::csRising) korri::logf("Tentacle chase: a drop at frame %d.", t);
        if (s == ch::csCharging) korri::logf("Tentacle chase: a charge at frame %d.", t);
        lastState = s;
    }
    // The hero breaks each block the chaser drops as it falls.
    for (Actor* a = systems::actors::firstActor(); a;) {
        Actor* next = systems::actors::nextActor(a);
        if (a->impl == &ob::BossObsidianImpl) ob::crumbleAndDestroy(a, {});
        a = next;
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = 0,
    .beforeLevel =
        [] {
            t = 0;
            savedata::sav.outpostStage = 13;
            savedata::sav.shipPoint = 341;
            savedata::sav.prisonDay = 1;
        },
    .afterFrame =
        [] {
            if (!systems::actors::actorSys) return;
            const int level = world::state.currentLevelId;
            if (level != kBasement && level != kLab) return;
            ++t;
            player::state.invincibilityLock = 1;
            if (level == kBasement) fight();
            else chase();
        },
    .chooseLevelPoint = [] { return scene() == "chase" ? kRoofCorridor : kBasementTop; },
};
