// The leaf rides' story procedures, as far as the recall needs them: the
// start triggers of the temple's ride (and of the two two-player races) open
// the recall with the ride's points, the leave trigger and the level's show
// close it, and the recalled script of the level the rider comes back to
// says the failure line once. The jungle's ride has its own in its story
// scripts (scripts/rumblyjunglescripts.h).
//
// Stand-ins until the temple's story scripts land: the failure line is
// counted, not said; the rest is what the scripts do.
#pragma once

#include <cstdint>

namespace systems::leafriderecall::links {

// Recall points of the rides.
inline constexpr uint32_t kTotummyPoint = 451;
inline constexpr uint32_t kMpRumblyJunglePoints[2] = {680, 681};
inline constexpr uint32_t kMpTotummyTemplePoints[2] = {694, 695};

void TotummyLeafRideStart();
void MpRumblyJungleLeafRideStart();
void MpTotummyTempleLeafRideStart();
void TotummyLeafRideLeave();
void TotummyLeafRideRecalled();

struct State {
    bool TotummyLeafRideStarted = false;
    int failureLines = 0;  // the recalled scripts' lines (not said yet)
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace systems::leafriderecall::links
