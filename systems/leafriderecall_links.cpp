/*
 * Opens the recall when a two-player race starts, with one return point per player; a start that
 * fires again while a recall is open leaves its points and timers alone.
 */
#include "systems/leafriderecall_links.h"

#include "systems/leafriderecall.h"

namespace systems::leafriderecall::links {

namespace {

void openUnlessOpen(uint32_t point, uint32_t secondPoint) {
    if (!leafRideRecallSys) openLeafRideRecallSys(point, secondPoint);
}

}  // namespace

void MpRumblyJungleLeafRideStart() { openUnlessOpen(kMpRumblyJunglePoints[0], kMpRumblyJunglePoints[1]); }
void MpTotummyTempleLeafRideStart() { openUnlessOpen(kMpTotummyTemplePoints[0], kMpTotummyTemplePoints[1]); }

}  // namespace systems::leafriderecall::links
