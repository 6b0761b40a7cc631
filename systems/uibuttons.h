// On-screen button icons. Only the system's opening exists yet: a global
// system at order 251 that draws nothing so far.
#pragma once

void openUibuttonsSys();

namespace systems::uibuttons {
bool isOpen();
}
