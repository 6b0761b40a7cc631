// The palette fader. Only its opening exists yet: a global system at order
// 130 that leaves the palette copy to the plain copier for now.
#pragma once

void openFaderSys();

namespace drune::systems::fader {
bool isOpen();
}
