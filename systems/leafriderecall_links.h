// The leaf rides' story procedures, as far as the recall needs them: the
// start triggers of the two rides (and of their two-player races) open the
// recall with the ride's points, the leave triggers and the levels' shows
// close it, and the recalled scripts of the levels the riders come back to
// say the failure line once.
//
// Stand-ins until the story scripts land: the failure line is counted, not
// said; the rest is what the scripts do.
#pragma once

#include <cstdint>

namespace systems::leafriderecall::links {

// Recall points of the rides.
inline constexpr uint32_t kRumblyJunglePoint = 367;
inline constexpr uint32_t kTotummyPoint = 451;
inline constexpr uint32_t kMpRumblyJunglePoints[2] = {680, 681};
inline constexpr uint32_t kMpTotummyTemplePoints[2] = {694, 695};

void RumblyJungleLeafRideStart();
void TotummyLeafRideStart();
void MpRumblyJungleLeafRideStart();
void MpTotummyTempleLeafRideStart();
void RumblyJungleLeafRideLeave();
void TotummyLeafRideLeave();
void RumblyJungleLeafRideRecalled();
void TotummyLeafRideRecalled();

struct State {
    bool RumblyJungleLeafRideStarted = false;
    bool TotummyLeafRideStarted = false;
    int failureLines = 0;  // the recalled scripts' lines (not said yet)
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace systems::leafriderecall::links
