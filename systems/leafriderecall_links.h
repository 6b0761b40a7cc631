// The two-player leaf races' start triggers, as far as the recall needs
// them: they open the recall with the race's two points. The one-player
// rides have theirs in their story scripts (scripts/rumblyjunglescripts.h,
// scripts/totummyscripts.h).
#pragma once

#include <cstdint>

namespace systems::leafriderecall::links {

// Recall points of the races.
inline constexpr uint32_t kMpRumblyJunglePoints[2] = {680, 681};
inline constexpr uint32_t kMpTotummyTemplePoints[2] = {694, 695};

void MpRumblyJungleLeafRideStart();
void MpTotummyTempleLeafRideStart();

}  // namespace systems::leafriderecall::links
