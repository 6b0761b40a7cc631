// Whole reads: the read service's, and the writer's look at what a write is
// to replace.
#pragma once

#include <cstdint>
#include <string>

namespace velmo::files {

// The whole of a file as the read service reads it (links followed), or why
// it cannot be: a plain file no larger than `limit` bytes, read to its end.
struct WholeRead {
    std::string bytes;
    std::string refusal;  // the read service's message; empty when read
    int error = 0;        // the system's reason, 0 for a refusal of our own
};
WholeRead readWhole(const std::string& path, int64_t limit);

// Why a file cannot be read, as the logs and refusals say it.
std::string whyUnreadable(const WholeRead& read);

}  // namespace velmo::files
