// The file services' results and the texts they give: a read's or a write's
// success, its failures, and the refusals of a write that is to keep aside
// what stands in its place. Nothing here touches the disk.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"

namespace velmo::files {

// The file services' results. A failure's text is "IOError: " + message;
// error is the system's reason (an errno value), 0 for a refusal of the
// runner's own.
hw::FileResult ioError(const std::string& message, int error);
hw::FileResult success(std::string_view text);

// The texts of the services' failures.
std::string cannotOpen(const std::string& path);  // "cannot open: <path>"
std::string tooLarge(const std::string& path, int64_t limit);
inline constexpr std::string_view kCannotRead = "cannot read from file";
inline constexpr std::string_view kCannotWrite = "cannot write string to file";

// Why what stands in the place of a file of the save folder is kept aside
// rather than written over or through: `reason` as the refusals and the log
// give it ("it could not be read"), `why` the detail the log gives after it.
struct Aside {
    std::string reason;  // empty: it is written over
    std::string why;
};
inline constexpr std::string_view kUnreadable = "it could not be read";

// A write refused because what stands at path is to be kept aside and could
// not be: every backup name is taken (EEXIST), or keeping it failed (error).
hw::FileResult everyBackupNameTaken(const std::string& path, const Aside& aside);
hw::FileResult notKeptAside(const std::string& path, const Aside& aside, int error);
// A write that kept what stood at its path aside answers with the name it is
// now under; one that kept nothing, with an empty text.
inline hw::FileResult written(const std::string& keptAs) { return success(keptAs); }

}  // namespace velmo::files
