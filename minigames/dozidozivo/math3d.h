// Boxes in the shooter's world and the test whether two of them overlap.
#pragma once

#include <cstdint>

namespace minigames::dozidozivo::math3d {

// A box in pixels. Heights run upward, so `top` is the larger of top and
// bottom (a post standing on the floor has bottom 0 and top 64).
struct Hitbox3d {
    int64_t left, top, right, bottom, lowZ, highZ;
    bool operator==(const Hitbox3d&) const = default;
};

// A value moved toward a goal by at most step, without passing it.
inline int32_t toward(int32_t value, int32_t goal, int32_t step) {
    if (value < goal) return value + step < goal ? value + step : goal;
    if (value > goal) return value - step > goal ? value - step : goal;
    return value;
}

// True when the boxes overlap with room to spare: boxes that only share a
// face (or an edge, or a corner) do not collide.
bool collide(const Hitbox3d& a, const Hitbox3d& b);

}  // namespace minigames::dozidozivo::math3d
