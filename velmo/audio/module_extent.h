// How long a tracker module file should be, by its own headers: lets the
// loader tell a file cut short from a damaged one and play what exists.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace velmo::audio {

struct ModuleLayout {
    bool recognised = false;           // the file starts like an XM, S3M, IT or 31-sample MOD
    std::optional<uint64_t> extent;    // the bytes its headers account for, when they can be read
    bool headersCut = false;           // the file ends inside its own headers
};

// Reads the headers of the four formats the runner plays. A header that
// itself lies beyond the end of the file counts as needed: a file cut inside
// its headers has an extent beyond its size as well. Compressed samples (IT)
// are not counted, so the extent may fall short of the real length, never
// beyond it.
ModuleLayout moduleLayout(std::span<const uint8_t> bytes);

}  // namespace velmo::audio
