// What a creature running into other actors does to them (the charging
// yaomos, the rolling chiggy): every other live actor its body overlaps is
// hit by its contact when contact attacks reach that actor and its kind can
// be hit; an obstructive one stops the runner unless that hit defeated it.
#pragma once

#include "systems/actors.h"
#include "systems/hitinfo.h"

namespace actors::ram {

// Hits the overlapped actors with `hit` (its source the runner); answers
// whether one of them blocks the way.
bool into(systems::actors::Actor* runner, const systems::actors::HitInfo& hit);

}  // namespace actors::ram
