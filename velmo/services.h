// The host service table at the end of the shared block.
#pragma once

#include "abi/velmo_abi.h"

namespace velmo {

// Fills slots 0..34 and 36..42; slot 35 (apply video settings) stays null.
void fillServiceTable(hw::SharedHardwareBlock& block);
// Publishes slot 35 once the window exists.
void publishApplyVideoSettings(hw::SharedHardwareBlock& block);

}  // namespace velmo
