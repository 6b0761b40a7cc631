// Mamacuda's crew in the warehouse's loading floor (the game's own level 52,
// from point 558 in front of the arena). The probe does what the raid's
// scripts will do: it puts up a tower of three goons at each end of the
// floor whose bottom goons block the player's way out, opens the burning
// floor along it, brings in the submarine's companions on a stand-in body
// (the pilot and the ram nose, which extends and rams along the floor at
// the player), and then runs a bombing raid: the warning signs, homing
// flame bombs down their beams of light and two plain bombs, and the floor
// alight. The player cannot die. Each step is logged with its frame.
#include "actors/goonzbomb.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/npcs/goon.h"
#include "actors/shadebeam.h"
#include "korri/graphics/gfxnames.h"
#include "korri/platform.h"
#include "systems/actors.h"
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

}  // namespace

const probe::Fixture probe::fixture = {
    .level = kWarehouse,
    .levelPoint = 558,
    .afterFrame =
        [] {
            if (!systems::actors::actorSys || world::state.currentLevelId != kWarehouse) return;
            everyFrame();
        },
};
