// The order in which the level tour visits the levels: by id, but the jungle
// core (38) and Xenolith (49) last. Their scenes leave the player in a limited
// circle, which a door's closing circle undoes in play; the tour jumps straight
// on, and every level after them would be pictured dark.
#pragma once

namespace levels_tour {

inline constexpr int kLevels = 67;
inline constexpr int kCircleLevels[] = {38, 49};

// The level visited at step i (0 .. kLevels - 1) of the tour.
constexpr int levelAt(int i) {
    constexpr int kLater = sizeof(kCircleLevels) / sizeof(kCircleLevels[0]);
    if (i >= kLevels - kLater) return kCircleLevels[i - (kLevels - kLater)];
    int level = 0;
    for (int step = 0;; ++level) {
        bool later = false;
        for (int c : kCircleLevels) later |= c == level;
        if (later) continue;
        if (step++ == i) return level;
    }
}

constexpr bool visitsEveryLevelOnce() {
    bool seen[kLevels] = {};
    for (int i = 0; i < kLevels; ++i) {
        const int l = levelAt(i);
        if (l < 0 || l >= kLevels || seen[l]) return false;
        seen[l] = true;
    }
    return true;
}
static_assert(visitsEveryLevelOnce() && levelAt(0) == 0 && levelAt(38) == 39 && levelAt(66) == 49);

}  // namespace levels_tour
