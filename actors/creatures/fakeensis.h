// The fake ensis: the zoo's practice dummy for the capture lesson. It does
// nothing by itself; it falls, slides and flinches when hit, and each way
// the lesson can end starts the zookeeper's script for it: captured,
// destroyed, shot too hard with the warp bolt too early, or shot before the
// warp bolt is ready. Its capture records no species. The lesson's script
// makes it (no level entity does).
#pragma once

#include <cstdint>

#include "actors/creature.h"

namespace actors::fake_ensis {

using systems::actors::Actor;
using systems::actors::ActorImpl;

extern const ActorImpl FakeEnsisImpl;
extern const creature::Kind kFakeEnsis;

inline constexpr int64_t kHealth = 24;
inline constexpr int64_t kFlinchTime = 20;
inline constexpr uint32_t kFlags = 0x40014;

struct FakeEnsis : creature::Creature {
    static constexpr const ActorImpl* kind = &FakeEnsisImpl;
    static constexpr const creature::Kind* shape = &kFakeEnsis;
    bool landed = false;  // it has touched ground since it was made
    int64_t flinch = 0;   // frames left of the flinch
};

// Gone in a big puff; the zookeeper sets up a new one unless a script runs.
void die(Actor* dummy);

}  // namespace actors::fake_ensis
