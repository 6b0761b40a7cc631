// Loop points of a recording, read from its Vorbis comments.
#pragma once

#include <cstdint>
#include <span>

namespace velmo::audio {

struct LoopPoints {
    bool ok = false;
    int64_t start = 0;
    int64_t end = 0;
    const char* failed = nullptr;  // the check that refused the tags
};

// Reads LOOPSTART/LOOP_START, LOOPEND/LOOP_END and LOOPLEN/LOOP_LEN ("KEY=value",
// keys exact) from the comments in order, fills in defaults and checks the
// result against the stream's length in frames. A looping recording also
// needs a loop that is not empty.
LoopPoints readLoopTags(std::span<const char* const> comments, int64_t streamFrames, bool loops);

}  // namespace velmo::audio
