// Fatal runner errors: thrown where the runner must end, caught by main(),
// which writes the message to the standard error stream and exits with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace velmo {

struct Fatal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A failed start-up or run-time check: the message names the check.
[[noreturn]] void failCheck(const std::string& what);
// A failed SDL call: the message ends with "Err = " and SDL's error text.
[[noreturn]] void failSdl(const std::string& what);

inline void check(bool ok, const char* what) {
    if (!ok) failCheck(what);
}

}  // namespace velmo
