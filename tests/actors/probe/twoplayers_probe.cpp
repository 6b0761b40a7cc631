// The two players' fixture hall (the test build's level 66): both players'
// keys come from the script below, frame by frame from the first game
// frame. Player 0 owns the shrink ray and the drill, player 1 the power
// shot and the warp bolt; near the end both hand in their guns for the
// sword, as an altar would take them. Last, both run east: the robot hops
// onto the step, stops teetering at its east edge (where it stops is read
// from its place), then walks off onto the conveyor belt.
//
// Built with TWOPLAYERS_ON_PADS, the same script plays on two pads instead
// (two_players_script.h).
#include <cstdint>
#include <iterator>

#include "actors/multiplayer/mchargeshot.h"
#include "actors/multiplayer/mplayer.h"
#include "gameinput.h"
#include "systems/world.h"
#include "tests/actors/probe/two_players_script.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace mcs = actors::multiplayer::mchargeshot;

constexpr uint32_t key(gameinput::GameKey k) { return 1u << k; }
constexpr uint32_t R = key(gameinput::gkRight), L = key(gameinput::gkLeft), J = key(gameinput::gkJump),
                   S = key(gameinput::gkShoot), C = key(gameinput::gkCharge), W = key(gameinput::gkWeaponSwitch),
                   B = key(gameinput::gkBark);

// Keys held by player 0 and player 1 over frames [from, to).
struct Hold {
    int from, to;
    uint32_t keys0, keys1;
};
constexpr Hold kScript[] = {
    {30, 31, S, 0},  // each fires a shot
    {33, 34, 0, S},
    {40, 112, C, 0},  // both charge
    {40, 106, 0, C},
    {106, 107, 0, C | S},  // player 1's power shot
    {112, 113, C | S, 0},  // player 0's shrink ray at player 1
    {140, 142, W, 0},      // player 0 takes the drill
    {150, 300, L | S, 0},  // and walks west into the block, drilling
    // Player 1, small, hops west and fires peas.
    {150, 260, 0, L},
    {150, 152, 0, J}, {175, 177, 0, J}, {200, 202, 0, J}, {225, 227, 0, J},
    {160, 161, 0, S}, {168, 169, 0, S}, {186, 187, 0, S}, {210, 211, 0, S}, {240, 241, 0, S},
    // Swords: both slash.
    {580, 581, S, S},
    // Apart: the screen stays between them.
    {640, 655, L, R},
    // Back together; the robot barks; the hero holds the weapon-switch key
    // a while, then lets go.
    {664, 684, R, L},
    {686, 687, 0, B},
    {690, 760, W, 0},
};

int frame = 0;
bool armed = false;

// The run east from frame 790, by the robot's place: toward the step, a
// hop onto it, to its east edge (the body's left 7 px short of it), a
// while teetering there, then off onto the belt and a while on it.
constexpr int kEast = 790;
constexpr int32_t kStepWest = 672, kStepEast = 720;
int teeterFrom = 0, belted = 0;

uint32_t runEast(uint32_t& keys0) {
    const mp::MPlayer& p = mp::mplayers[1];
    const int32_t left = p.body.x >> 8;
    keys0 = frame < kEast + 300 ? R : 0;
    if (teeterFrom == 0) {
        if (left >= kStepEast - 9 && p.onFloor && (p.body.y >> 8) + p.body.h <= 416) {
            teeterFrom = frame;
            return 0;
        }
        const bool nearStep = left >= kStepWest - 40 && left < kStepWest;  // held through the rise
        return R | (nearStep ? J : 0);
    }
    if (frame < teeterFrom + 40) return 0;
    if (belted == 0 && p.onFloor && (p.body.y >> 8) + p.body.h >= 448) belted = frame;
    return belted ? 0 : R;
}

void arm() {
    mp::MPlayer& p0 = mp::mplayers[0];
    p0.chargeKindsOwned = 1u << mp::ckShrinkRay | 1u << mp::ckDrill;
    p0.chargeKind = mp::ckShrinkRay;
    mcs::refreshChargeShot(p0);
    mp::MPlayer& p1 = mp::mplayers[1];
    p1.chargeKindsOwned = 1u << mp::ckPowerShot | 1u << mp::ckWarpBolt;
    p1.chargeKind = mp::ckPowerShot;
    mcs::refreshChargeShot(p1);
    systems::world::state.conveyorMode = 1;  // the level's belt moves
}

void swords() {
    for (mp::MPlayer& p : mp::mplayers) {
        mp::setStateNoGun(p);
        p.powerFlags |= mp::pwSword;
    }
}

// The keys both players hold this frame; once, the guns and the belt set.
void playScript(uint32_t& keys0, uint32_t& keys1) {
    if (!armed && mp::mplayerSys) {
        arm();
        armed = true;
    }
    if (frame == 560) swords();
    keys0 = keys1 = 0;
    for (const Hold& h : kScript)
        if (frame >= h.from && frame < h.to) {
            keys0 |= h.keys0;
            keys1 |= h.keys1;
        }
    if (frame >= kEast) keys1 = runEast(keys0);
}

}  // namespace

void probe::scriptedKeys(uint32_t& keys0, uint32_t& keys1) { playScript(keys0, keys1); }

const probe::Fixture probe::fixture = probe::twoPlayersFixture(66, [] { ++frame; });
