// Small arithmetic of the player's motion, shared by its update and camera.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace systems::player {

// Moves v toward target by at most step, never past it.
inline int32_t approach(int32_t v, int32_t target, int32_t step) {
    return v < target ? std::min(v + step, target) : std::max(v - step, target);
}

// Adds inc within [lo, hi]; a value already outside only moves when the
// result comes back to its bound or beyond (so a push cannot cancel a
// stronger one, and bounds 0..0 leave any other value alone).
inline int32_t incBounded(int32_t v, int32_t inc, int32_t lo, int32_t hi) {
    const int32_t r = v + inc;
    if (v < lo) return r >= lo ? std::min(r, hi) : v;
    if (v > hi) return r <= hi ? std::max(r, lo) : v;
    return std::clamp(r, lo, hi);
}

// The knockback when the form's speed v plus the knockback leaves lo..hi:
// the knockback shrinks toward 0 by the excess, never past it, so a form's
// own speed (a jump, a throw) is never undone by a knockback it does not have.
inline int32_t trimKnockback(int32_t knockback, int32_t v, int32_t lo, int32_t hi) {
    const int32_t total = v + knockback;
    if (total > hi && knockback > 0) return std::max(knockback - (total - hi), 0);
    if (total < lo && knockback < 0) return std::min(knockback - (total - lo), 0);
    return knockback;
}

}  // namespace systems::player
