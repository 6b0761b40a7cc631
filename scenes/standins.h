// Plain stand-in screens for the scenes that the scene switches request and
// that are not built yet: each shows its own name on a band. A scene that
// lands deletes its two lines here (its header's declaration and its table)
// and the switches refer to the real one.
#pragma once

#include "drune/scenes.h"

namespace scenes::standins {

extern const drune::scenes::SceneObj StringCheck;

}  // namespace scenes::standins
