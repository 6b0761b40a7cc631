/*
 * Decides overlap by looking for an axis that separates the boxes, where merely touching counts as
 * separate.
 */
#include "minigames/dozidozivo/math3d.h"

namespace minigames::dozidozivo::math3d {

bool collide(const Hitbox3d& a, const Hitbox3d& b) {
    if (b.lowZ >= a.highZ || a.lowZ >= b.highZ || b.left >= a.right || a.left >= b.right || a.bottom >= b.top)
        return false;
    return b.bottom < a.top;
}

}  // namespace minigames::dozidozivo::math3d
