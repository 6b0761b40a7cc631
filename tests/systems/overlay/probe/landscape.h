// The backdrop of the overlay probes: a sky in four bands over rolling grass
// and earth on background 1 (screen block 30, priority 1), using background
// colours 0 to 8 and tiles 1 to 10 of character block 0.
#pragma once

namespace probe {

void drawLandscape();

}  // namespace probe
