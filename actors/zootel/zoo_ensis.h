// The zoo's ensis, its alpha and the robot ensis: small walkers that pace
// their exhibit, watch a few cells of floor on either side, wind up and
// leap at the player they see, and otherwise idle and walk by timers. The
// robot also sees the player dropping onto it from above and blasts
// straight up on its jets. None of it hurts. The three are one behaviour
// with a few differences (`Ways` in the .cpp); each kind keeps its own
// attack clock.
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::zoo_ensis {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl ZooEnsisImpl;
extern const ActorImpl ZooEnsisAlphaImpl;
extern const ActorImpl ZooRoboEnsisImpl;

enum ZooEnsisState : uint8_t {
    zeIdle = 0,
    zeWalk = 1,
    zeRidden = 3,   // the zoo ensis under a rider, which only a rideable one would have
    zeWindUp = 4,
    zeLeap = 5,
    zeCrouch = 7,   // the robot's: braced on its jets
    zeJet = 8,      // the robot's: blasting straight up
};

enum ZooEnsisAlert : uint8_t {
    zaNone = 0,
    zaSeen = 1,
    zaFromAbove = 2,  // the robot's: the player dropping onto it
};

inline constexpr int kEnsisSpecies = 0;
inline constexpr int kAlphaSpecies = 3;
inline constexpr int kRoboSpecies = 13;
inline constexpr uint32_t kEnsisFlags = 0x300A20;
inline constexpr uint32_t kAlphaFlags = 0x100A20;
inline constexpr uint32_t kRoboFlags = 0x100A20;

struct ZooEnsisData : creature::Creature {
    int64_t alertCooldown = 0;  // frames: while above 0 it does not look
    uint8_t passive = 0;        // never reacts to the player
    uint8_t alert = zaNone;
    bool turnPending = false;   // turn at the next end of idling
    bool mountPending = false;  // the mount sound plays at the next ride
    int64_t rideTop = 0;        // pixels, the ride box's top as the last update began
};

struct State {
    // The world clock at the last attack start of any twin of each kind.
    uint64_t lastEnsisAttack = 0, lastAlphaAttack = 0, lastRoboAttack = 0;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

ZooEnsisData& dataOf(Actor* a);
// The player in the window on that side: the row of the body's top, three
// cells out (looking left the cell beside the body is not tested for walls).
bool checkSeenPlayer(Actor* a, bool lookLeft);
// The robot: the player falls into the box over it, which reaches 30 px to
// its left and 40 px to its right.
bool playerDropping(const Actor* robot);

}  // namespace actors::zoo_ensis
