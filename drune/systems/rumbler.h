// Gamepad rumble. Only the system's opening exists yet: a global system at
// order 150 that sends nothing so far.
#pragma once

void openRumblerSys(bool gameBoyPlayer);

namespace drune::systems::rumbler {
bool isOpen();
}
