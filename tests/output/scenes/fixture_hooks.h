// What the fixture levels' own lines touch.
#pragma once

#include "drune/systems/transition.h"

namespace fixture {
inline int updates = 0;
}
