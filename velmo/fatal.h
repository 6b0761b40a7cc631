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

// Marks the time the game module runs (its init, update or an interrupt). A
// fatal error inside a service the game called then ends the process at once,
// message on the standard error stream and exit code 1, instead of unwinding
// through the game module's frames.
class InGameModule {
public:
    InGameModule();
    ~InGameModule();
    InGameModule(const InGameModule&) = delete;
    InGameModule& operator=(const InGameModule&) = delete;
};

// Throws Fatal, or ends the process as above while the game module runs.
[[noreturn]] void fail(const std::string& message);

inline void check(bool ok, const char* what) {
    if (!ok) failCheck(what);
}

}  // namespace velmo
