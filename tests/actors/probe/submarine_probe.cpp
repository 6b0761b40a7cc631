// Mamacuda's submarine and crew, chosen by SUBMARINE_SCENE:
//   raid       (or unset) the warehouse's loading floor (the game's own level
//              52, from point 558 in front of the arena): the crew on a
//              stand-in body, below;
//   warehouse  the same floor: the fight in its first arena;
//   treasure   the treasure pit of the temple (level 43, from point 437
//              before the treasure door): the fight in its second arena.
// In the fights the probe does what the fight's start script will do (the
// submarine made over the arena, the health bar, the pilot made vulnerable,
// the fight state and the first pattern) and plays the hero's part, who
// cannot die: a shot at the pilot every 12 frames while she can be hurt, to
// the defeat and the end script it starts. The patterns, the defeat and the
// return to the scripts' control are logged with their frames.
//
// The raid: the probe does what the raid's scripts will do: it puts up a tower of three goons at each end of the
// floor whose bottom goons block the player's way out, opens the burning
// floor along it, brings in the submarine's companions on a stand-in body
// (the pilot and the ram nose, which extends and rams along the floor at
// the player), and then runs a bombing raid: the warning signs, homing
// flame bombs down their beams of light and two plain bombs, and the floor
// alight. The player cannot die. Each step is logged with its frame.
#include <string>

#include "actors/goonzbomb.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "actors/shadebeam.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "savedata.h"
#include "systems/actors.h"
#include "systems/bosshealthbar.h"
#include "systems/hitinfo.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/mamacuda/body_double.h"
#include "tests/support/level_probe.h"

namespace {

namespace goon = actors::npcs::goon;
namespace mamacuda = actors::mamacuda;
namespace player = systems::player;
namespace world = systems::world;
using systems::actors::Actor;
using systems::actors::ActorRef;

constexpr int kWarehouse = 52;
constexpr int32_t kFloor = 976;
constexpr int32_t kLeftMark = 846, kRightMark = 1058;
constexpr int kTowers = 20, kSubmarine = 150, kExtend = 175, kRam = 215, kPullHome = 300, kWarnings = 340,
              kFirstBomb = 380, kBombEvery = 45, kBombs = 4;

int sinceOpen = 0;
ActorRef submarine;

int32_t px(int32_t pixels) { return pixels * 256; }

// A tower of three at the mark: the bottom goon walks there and blocks.
void tower(int32_t x, uint8_t side) {
    Actor* below = nullptr;
    for (int k = 0; k < 3; ++k) {
        Actor* g = systems::actors::createImpl(&goon::GoonImpl, {px(x), px(kFloor - 8 - 16 * k)}, side == goon::bsRightWall);
        if (!g) return;
        goon::Goon& f = goon::of(g);
        if (below) {
            f.leader = ActorRef(below);
            f.mode = goon::gmStandOn;
            f.words.attr2 = (f.words.attr2 & ~0x1800u) | 0x1000u;
            f.anim.frame = 2 * k;
        } else {
            f.mode = goon::gmWalkStay;
            f.targetX = x;
            f.targetY = kFloor - 8;
            f.blockSide = side;
            f.blockTimer = 61;
        }
        below = g;
    }
}

void everyFrame() {
    const int t = ++sinceOpen;
    player::state.invincibilityLock = 1;
    if (t == kTowers) {
        goon::state.goonBlockRange = 45;
        tower(kLeftMark, goon::bsLeftWall);
        tower(kRightMark, goon::bsRightWall);
        openGroundFlameSys({px(mamacuda::getArenaLeft(0)), px(kFloor - 32)});
        korri::logf("Submarine raid: goon towers at frame %d.", t);
    }
    if (t == kSubmarine) {
        actors::shadebeam::openShadeBeams();
        Actor* b = systems::actors::createImpl(&bodydouble::BodyDoubleImpl, {px(1040), px(kFloor - 3)}, 0);
        submarine = ActorRef(b);
        if (b) actors::prop::startAnim(mamacuda::pilotOf(bodydouble::of(b).pilot.get()).anim, korri::graphics::animPilotIdleLeft);
        korri::logf("Submarine raid: the submarine at frame %d.", t);
    }
    Actor* b = submarine.get();
    Actor* nose = b ? bodydouble::of(b).nose.get() : nullptr;
    if (nose && t == kExtend) {
        mamacuda::noseOf(nose).words.attr1 |= actors::prop::kHFlip;
        nose->body.x = bodydouble::cornerX(b) - px(14);
        mamacuda::setState(nose, mamacuda::nsExtend);
    }
    if (nose && t == kRam) {
        mamacuda::setState(nose, mamacuda::nsRamOut);
        korri::logf("Submarine raid: the nose rams at frame %d.", t);
    }
    if (nose && t > kRam && mamacuda::noseOf(nose).state == mamacuda::nsRestOut && t >= kPullHome)
        mamacuda::setState(nose, mamacuda::nsPullHome);
    if (nose && mamacuda::noseOf(nose).state == mamacuda::nsPullHome && mamacuda::noseOf(nose).done)
        mamacuda::setState(nose, mamacuda::nsClose);
    if (t == kWarnings) {
        goon::state.goonBlockPrevented = true;
        goonzbomb_showGroundFlameWarnings();
        korri::logf("Submarine raid: warnings at frame %d.", t);
    }
    for (int k = 0; k < kBombs; ++k)
        if (t == kFirstBomb + kBombEvery * k) {
            if (k % 2 == 0) mamacuda::spawnHomingBomb(true, 0);
            else mamacuda::spawnStaticBomb(px(860 + 150 * k), false, 0);
            korri::logf("Submarine raid: bomb %d at frame %d.", k, t);
        }
}

// ---- the fights

std::string scene() { return korri::platform::env("SUBMARINE_SCENE"); }
bool treasure() { return scene() == "treasure"; }

constexpr int kTemple = 43;
constexpr int kFightStarts = 30, kBurstEvery = 100, kShotGap = 4;
constexpr int64_t kShotDamage = 6;
int lastPattern = -1, lastState = -1;

void startFight() {
    const uint8_t style = treasure() ? 1 : 0;
    mamacuda::state.mamacudaCombatStyle = style;
    if (!systems::bosshealthbar::state.bossHealthbarSys) openBossHealthbarSys();
    if (style == 1) openGroundFlameSys({px(mamacuda::getArenaLeft(1)), px(1072)});
    else openGroundFlameSys({px(mamacuda::getArenaLeft(0)), px(kFloor - 32)});
    const int32_t x = style == 1 ? 880 : 1040, y = style == 1 ? 1060 : 940;
    Actor* b = systems::actors::createImpl(&mamacuda::MamacudaImpl, {px(x), px(y)}, 0);
    submarine = ActorRef(b);
    if (!b) return;
    mamacuda::setHflip(b, true);
    systems::bosshealthbar::show((mamacuda::bossOf(b).health + 5) / 6);
    mamacuda::setActive(b, true);
    mamacuda::setBossState(b, mamacuda::bsFighting);
    mamacuda::setPattern(b, 11);
    korri::logf("Submarine fight: the fight starts at frame %d, health %d.", sinceOpen, mamacuda::bossOf(b).health);
}

void fightFrame() {
    const int t = ++sinceOpen;
    player::state.invincibilityLock = 1;
    if (t == kFightStarts) startFight();
    Actor* b = submarine.get();
    if (!b) return;
    mamacuda::Mamacuda& m = mamacuda::bossOf(b);
    if (m.pattern != lastPattern && m.state != mamacuda::bsScripted) {
        lastPattern = m.pattern;
        korri::logf("Submarine fight: pattern %d at frame %d.", m.pattern, t);
    }
    if (m.state != lastState) {
        if (m.state == mamacuda::bsDefeated) korri::logf("Submarine fight: defeated at frame %d.", t);
        if (m.state == mamacuda::bsScripted && lastState >= 0) korri::logf("Submarine fight: back to the scripts at frame %d.", t);
        lastState = m.state;
    }
    Actor* pilot = m.pilot.get();
    const bool fighting = m.state == mamacuda::bsFighting || m.state == mamacuda::bsHurt;
    const int inBurst = (t - kFightStarts) % kBurstEvery;
    if (pilot && fighting && t > kFightStarts && inBurst % kShotGap == 0 && inBurst < 3 * kShotGap) {
        const systems::actors::HitInfo shot{.kind = systems::actors::hkShot, .source = b, .damage = kShotDamage, .player = 0};
        pilot->impl->hit(pilot, &shot);
    }
}

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kWarehouse,
    .levelPoint = 558,
    .beforeLevel =
        [] {
            // The temple's fight comes after the key's glow, which keeps the
            // laser gate over the pit off.
            if (treasure()) savedata::sav.totummyFlags |= 1u << 15;
        },
    .afterFrame =
        [] {
            const int level = treasure() ? kTemple : kWarehouse;
            if (!systems::actors::actorSys || world::state.currentLevelId != level) return;
            if (scene().empty() || scene() == "raid") everyFrame();
            else fightFrame();
        },
    .chooseLevelPoint = [] { return treasure() ? 437 : 558; },
};
