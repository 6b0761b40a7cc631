// The order in which the level tour visits the levels: by id. The probe
// undoes what a level leaves behind before it jumps on (a limited circle, the
// random numbers), so each level's first picture stands on its own.
#pragma once

namespace levels_tour {

inline constexpr int kLevels = 67;

// The level visited at step i (0 .. kLevels - 1) of the tour.
constexpr int levelAt(int i) { return i; }

}  // namespace levels_tour
