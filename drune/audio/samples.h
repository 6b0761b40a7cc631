// The game's sound effects: one blob of float samples and one description
// per effect number, both built from the effect recipes at build time. The
// runner reads both in place for as long as the module stays loaded.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"

// Every effect's samples back to back, channels interleaved.
extern "C" const float korriSampleData[];

namespace drune::audio {

// Sound-effect number: an index into sampleInfos.
using Sfx = int32_t;

inline constexpr int kSfxCount = 172;
extern const hw::SampleInfo sampleInfos[kSfxCount];
// Number of values in korriSampleData (the last record's end).
extern const uint32_t kSampleValueCount;

}  // namespace drune::audio
