// The two players' hazard hall (the test build's level 60): both players'
// keys come from the script below, read from where the players are and
// what they do, so each step waits for the last one's outcome:
// - both hop onto the platform west of the start and ride it east;
// - off it, the hero walks to the door and goes through while the robot
//   runs back west until it is off the screen (its badge at the edge); the
//   door takes both to the hall's west end;
// - there they run apart until both are out of view; the countdown runs
//   out, both die and the level starts again;
// - both walk east; the robot stands on the spikes until they kill it;
// - again both walk east; the hero jumps the spikes into the acid.
//
// Built with TWOPLAYERS_ON_PADS, the same script plays on two pads instead
// (two_players_script.h).
#include <cstdint>

#include "actors/multiplayer/mplayer.h"
#include "drune/systems/camera.h"
#include "gameinput.h"
#include "tests/actors/probe/two_players_script.h"

namespace {

namespace mp = actors::multiplayer::mplayer;
namespace pl = systems::player;

constexpr uint32_t key(gameinput::GameKey k) { return 1u << k; }
constexpr uint32_t R = key(gameinput::gkRight), L = key(gameinput::gkLeft), J = key(gameinput::gkJump),
                   U = key(gameinput::gkUp);

// The hall (pixels): the platform's west end, the door's centre, the
// spikes and the acid.
constexpr int32_t kPlatformWest = 208, kPlatformEnd = 432;  // its west end at the start, its east end at the far end
constexpr int32_t kDoorCentre = 600;
constexpr int32_t kLagX = 150;  // how far back west the robot runs
constexpr int32_t kSpikesWest = 720, kSpikesEast = 768;
constexpr int32_t kAcidWest = 816;

enum Phase { phBoard, phRide, phSplit, phApart, phCountdown, phSpikes, phDrown, phEnd };

Phase phase = phBoard;
int stillFrames = 0;  // frames the riders have not moved
int32_t lastX = 0;
bool bothDead = false;
bool atDoor = false, lagging = false, behind = false, inDoor = false;

int32_t left(const mp::MPlayer& p) { return p.body.x >> 8; }
int32_t centre(const mp::MPlayer& p) { return left(p) + p.body.w / 2; }
bool dead(const mp::MPlayer& p) { return p.mode == pl::pmDead; }
int32_t onScreenX(const mp::MPlayer& p) { return centre(p) - (drune::systems::camera::cameraCenter.x - 160); }

// Runs toward x (the body's centre), stopping within 4 px.
uint32_t walkTo(const mp::MPlayer& p, int32_t x) {
    const int32_t d = x - centre(p);
    return d > 4 ? R : d < -4 ? L : 0;
}

// Hops onto the platform: a run east and a jump from just short of it.
uint32_t board(const mp::MPlayer& p) {
    if (p.ride) return 0;
    const int32_t right = left(p) + p.body.w;
    return R | (right >= kPlatformWest - 24 && right < kPlatformWest + 8 ? J : 0);
}

// Whether the level has started again after a death: both alive after one died.
bool restarted(bool anyDead) {
    if (anyDead) bothDead = true;
    if (!bothDead || anyDead) return false;
    bothDead = false;
    return true;
}

void playScript(uint32_t& keys0, uint32_t& keys1) {
    keys0 = keys1 = 0;
    if (!mp::mplayerSys) return;
    const mp::MPlayer& p0 = mp::mplayers[0];
    const mp::MPlayer& p1 = mp::mplayers[1];
    const bool anyDead = dead(p0) || dead(p1);
    switch (phase) {
        case phBoard:
            // Once the level's opening look round is over.
            if (drune::systems::camera::secondaryMixTarget != 0) break;
            keys0 = board(p0);
            keys1 = board(p1);
            if (p0.ride && p1.ride) phase = phRide;
            break;
        case phRide:
            // Until the platform has stopped at its east end.
            stillFrames = left(p1) == lastX ? stillFrames + 1 : 0;
            lastX = left(p1);
            if (left(p1) > kPlatformWest + 64 && stillFrames >= 10) phase = phSplit;
            break;
        case phSplit:
            // The hero walks to the door while the robot runs back west. At
            // the door the robot turns and walks east (the screen, led east by
            // the walk, moves ahead of it) until it is just short of the
            // screen's edge: the hero well on the screen, the robot off it.
            // Then the hero goes in.
            if (p0.mode == pl::pmEnteringDoor) inDoor = true;
            if (!atDoor) {
                keys0 = walkTo(p0, kDoorCentre);
                atDoor = keys0 == 0 && p0.onFloor;
            }
            if (!lagging) {
                keys1 = L;
                lagging = centre(p1) <= kLagX;
            } else if (atDoor && !behind) {
                keys1 = onScreenX(p1) < -26 ? R : 0;
                behind = keys1 == 0;
            } else if (behind && !inDoor) {
                keys0 = U;
            }
            if (inDoor && p0.mode == pl::pmNormal && centre(p0) < kDoorCentre - 200) phase = phApart;
            break;
        case phApart:
            // Through the door at the west end: the hero to the wall, the
            // robot east until both are well out of view.
            keys0 = walkTo(p0, 40);
            if (onScreenX(p1) < 350) keys1 = R;
            if (anyDead) phase = phCountdown;
            break;
        case phCountdown:
            if (restarted(anyDead)) phase = phSpikes;
            break;
        case phSpikes:
            // The hero waits short of the spikes; the robot stands on them.
            keys0 = walkTo(p0, kSpikesWest - 60);
            keys1 = dead(p1) ? 0 : walkTo(p1, (kSpikesWest + kSpikesEast) / 2);
            if (restarted(anyDead)) phase = phDrown;
            break;
        case phDrown:
            // The robot waits; the hero jumps the spikes and walks into the acid.
            keys1 = walkTo(p1, kSpikesWest - 60);
            if (!dead(p0)) {
                keys0 = walkTo(p0, kAcidWest + 24);
                const int32_t right = left(p0) + p0.body.w;
                if (right >= kSpikesWest - 16 && left(p0) < kSpikesEast) keys0 |= J;
            }
            if (restarted(anyDead)) phase = phEnd;
            break;
        case phEnd:
            break;
    }
}

}  // namespace

void probe::scriptedKeys(uint32_t& keys0, uint32_t& keys1) { playScript(keys0, keys1); }

const probe::Fixture probe::fixture = probe::twoPlayersFixture(60, nullptr);
