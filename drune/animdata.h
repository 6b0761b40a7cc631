#pragma once
// The read-only animation table, generated at build time from content/gfx.
#include <cstddef>
#include <cstdint>

namespace drune::anims {

// One animation: entries of (graphic frame number in bits 0..15, duration in
// game frames in bits 16..31).
struct AnimData {
    const std::uint32_t* frames;
    std::int64_t count;
    bool loop;
};

inline constexpr std::size_t animCount = 1140;

}  // namespace drune::anims

// Indexed by animation id.
extern const drune::anims::AnimData zudoAnimData[drune::anims::animCount];
