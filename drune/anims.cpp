/*
 * Counts an entry's timer down and, on the update that finds it at zero, moves on and loads the
 * next entry's duration.
 */
#include "drune/anims.h"

namespace drune::anims {

void update(AnimState& state) {
    if (state.timer > 0) {
        --state.timer;
        return;
    }
    const AnimData& a = *state.anim;
    if (a.loop) {
        state.frame = state.frame + 1 >= a.count ? 0 : state.frame + 1;
    } else if (state.frame < a.count - 1) {
        ++state.frame;
    } else {
        // Frame and timer stay as they are, so ended() keeps giving true.
        return;
    }
    state.timer = duration(a.frames[state.frame]);
}

}  // namespace drune::anims
