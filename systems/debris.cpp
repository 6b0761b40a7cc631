#include "systems/debris.h"

namespace systems::debris {

namespace standin {
Piece pieces[kCapacity];
int count = 0;
void reset() { count = 0; }
}  // namespace standin

void createBouncingGlassDebris(drune::types::Vec2f position, drune::types::Vec2i velocity) {
    if (standin::count == standin::kCapacity) return;  // a full ring spawns nothing
    standin::pieces[standin::count++] = {position, velocity};
}

}  // namespace systems::debris
