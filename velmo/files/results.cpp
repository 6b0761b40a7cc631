/*
 * Builds the results the file services hand back and the wording of their refusals. Failures pass
 * through ioError, which puts "IOError: " in front, so the message builders leave that prefix out.
 */
#include "velmo/files/results.h"

#include <cerrno>

#include "velmo/shared_string.h"

namespace velmo::files {

hw::FileResult ioError(const std::string& message, int error) {
    hw::FileResult r{};
    r.ok = 0;
    r.error = error;
    r.text = makeSharedString("IOError: " + message);
    return r;
}

hw::FileResult success(std::string_view text) {
    // Zeroed first, so a success carries error 0.
    hw::FileResult r{};
    r.ok = 1;
    r.text = makeSharedString(text);
    return r;
}

std::string cannotOpen(const std::string& path) { return "cannot open: " + path; }

std::string tooLarge(const std::string& path, int64_t limit) {
    return "too large to read: " + path + " (more than " + std::to_string(limit) + " bytes)";
}

hw::FileResult everyBackupNameTaken(const std::string& path, const Aside& aside) {
    // With kUnreadable as reason, the brackets read "(it could not be read, and every one of its
    // backup names is taken)".
    return ioError(cannotOpen(path) + " (" + aside.reason + ", and every one of its backup names is taken)", EEXIST);
}

hw::FileResult notKeptAside(const std::string& path, const Aside& aside, int error) {
    return ioError(cannotOpen(path) + " (" + aside.reason + ", nor moved aside)", error);
}

}  // namespace velmo::files
