// Area visuals. Only the vertical-blank hook exists yet: the active visual
// installs its per-frame line-effect set-up here and clears it when it closes.
#pragma once

namespace drune::systems::visuals {
extern void (*vblank)();
}
