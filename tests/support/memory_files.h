// Files held in memory, as the test doubles of the file services hold them
// (the fake host, the fuzz targets' host): read and written by the runner's
// own rules, its read limits and its keeping aside under the first free
// backup name (velmo/files/backup_names.h), with its result texts.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "abi/velmo_abi.h"

namespace test {

// Files held in memory, by path, as the test doubles hold them.
using MemoryFiles = std::map<std::string, std::string>;
// Reads a file as the runner's read service does: a missing one is ENOENT, a
// file larger than hw::readLimit of its name is refused unread, and one whose
// read `fails` (the doubles make it so) fails as a read error does.
hw::FileResult memoryRead(const MemoryFiles& files, const std::string& path, bool fails = false);
// Writes a file as the runner's writer does: what stands at a file of the
// save folder and cannot be read (memoryRead with `readFails` of its path) is
// kept under the first free backup name, and the write answers with that
// name; or it is refused when every name is taken.
hw::FileResult memoryWrite(MemoryFiles& files, const std::string& path, std::string_view bytes,
                           const std::function<bool(const std::string&)>& readFails = {});

}  // namespace test
