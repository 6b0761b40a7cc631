// Wytchberg's story steps (see scripts/storysteps.h): the witch in her tower
// (47) gives the treasure key for five magic herbs, which the hero finds
// about the planets.
#include "scripts/storysteps.h"

namespace scripts::story {

namespace {

using T = Test;
using C = Change;

constexpr int kTower = 47;

constexpr Step kWytchberg[] = {
    {"the witch's five herbs", kTower, {{fTreasureKey, T::is, 0}}, {{fTreasureKey, C::set, 1}}},
};

}  // namespace

std::span<const Step> wytchbergSteps() { return kWytchberg; }

}  // namespace scripts::story
