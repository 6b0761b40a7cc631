// The pier's shadow on the water: six 32 x 16 pieces, two under the angler
// that go where he goes, four along the pier.
#pragma once

#include "minigames/fishinggame/fishing_types.h"

namespace minigames::fishinggame::fishing_deduver_shadow {

void init(DeduverShadow* s);
// Drawn from a copy of the record, only while the angler stands on the
// pier and six sprite entries are free.
void draw(DeduverShadow s);
inline void update(DeduverShadow*) {}
void destroy(DeduverShadow* s);
inline void suspend(DeduverShadow* s) { destroy(s); }
void resume(DeduverShadow* s);

}  // namespace minigames::fishinggame::fishing_deduver_shadow
