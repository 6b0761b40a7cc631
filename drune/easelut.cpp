#include "drune/easelut.h"

#include <array>

namespace drune::utils {
namespace {
// Entry i = ⌊32768 × e(i / 1024)⌋, in exact integers:
// 2(i/1024)² × 32768 = i² / 16 and 32768 − (1024 − i)² / 16 (rounded up before subtracting).
constexpr std::array<uint16_t, kEaseLutSize> makeEaseInOutQuad() {
    std::array<uint16_t, kEaseLutSize> t{};
    for (int i = 0; i < kEaseLutSize; ++i) {
        if (i < 512) {
            t[i] = static_cast<uint16_t>(i * i / 16);
        } else {
            const int j = 1024 - i;
            t[i] = static_cast<uint16_t>(32768 - (j * j + 15) / 16);
        }
    }
    return t;
}
}  // namespace

constexpr std::array<uint16_t, kEaseLutSize> lutEaseInOutQuad = makeEaseInOutQuad();
static_assert(lutEaseInOutQuad[0] == 0 && lutEaseInOutQuad[512] == 16384 && lutEaseInOutQuad[1024] == 32768);
}  // namespace drune::utils
