// The handheld's rumble accessories (the console's player add-on and rumble
// cartridges). The desktop build has neither: the routines are kept for the
// rumbler's call sites and do nothing.
#pragma once

namespace drune::lib::rumble {

void rumbleInitGbp(void (*serialHandler)());
void rumbleInitCart();
void rumbleUpdate();
void rumbleSetState(int state);

}  // namespace drune::lib::rumble
