// The runner's single shared hardware block, in static storage.
#pragma once

#include "abi/velmo_abi.h"

namespace velmo {

hw::SharedHardwareBlock& sharedBlock();

}  // namespace velmo
