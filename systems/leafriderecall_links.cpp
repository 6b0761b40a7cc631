#include "systems/leafriderecall_links.h"

#include "korri/modules.h"
#include "systems/leafriderecall.h"

namespace systems::leafriderecall::links {

constinit State state = {};

namespace {

void openUnlessOpen(uint32_t point, uint32_t secondPoint) {
    if (!leafRideRecallSys) openLeafRideRecallSys(point, secondPoint);
}

void recalled() {
    if (!LeafRideWipeout) return;
    ++state.failureLines;
    LeafRideWipeout = false;
}

}  // namespace

void TotummyLeafRideStart() {
    state.TotummyLeafRideStarted = true;
    openUnlessOpen(kTotummyPoint, 0);
}

void MpRumblyJungleLeafRideStart() { openUnlessOpen(kMpRumblyJunglePoints[0], kMpRumblyJunglePoints[1]); }
void MpTotummyTempleLeafRideStart() { openUnlessOpen(kMpTotummyTemplePoints[0], kMpTotummyTemplePoints[1]); }

void TotummyLeafRideLeave() {
    state.TotummyLeafRideStarted = false;
    leafriderecall::close();
}

void TotummyLeafRideRecalled() { recalled(); }

void moduleInit() { state = {}; }
WENDLE_MODULE(541, systems_leafriderecall_links, moduleInit)
WENDLE_MODULE_STATE(systems_leafriderecall_links, state)

}  // namespace systems::leafriderecall::links
