// Easing curves as tables: 1,025 entries over t = 0..1 in 1/1024 steps,
// values 0..32768.
#pragma once

#include <array>
#include <cstdint>

namespace drune::utils {

inline constexpr int kEaseLutSize = 1025;

// Ease-in-out quadratic: 2t² below the middle, 1 − (2 − 2t)² / 2 above.
extern const std::array<uint16_t, kEaseLutSize> lutEaseInOutQuad;

}  // namespace drune::utils
