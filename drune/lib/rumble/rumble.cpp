/*
 * Discards its arguments: the handler given to rumbleInitGbp is never called.
 */
#include "drune/lib/rumble/rumble.h"

namespace drune::lib::rumble {

void rumbleInitGbp(void (*)()) {}
void rumbleInitCart() {}
void rumbleUpdate() {}
void rumbleSetState(int) {}

}  // namespace drune::lib::rumble
