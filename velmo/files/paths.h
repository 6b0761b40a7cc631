// What the file services tell of paths and files by their names and
// identities, without changing anything.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>
#include <string_view>

namespace velmo::files {

// The folder part of a path: "." for a bare name, "/" at the root.
std::string folderOf(const std::string& path);
// The same file (or folder), under whatever names.
bool sameFile(const struct stat& a, const struct stat& b);
// The mode a plain create gives: 0666 less the process's umask.
mode_t creationMode();
// Brings a folder's entries to the disk once a file is put in place there,
// as far as the file system can (one that has no such sync is taken at its
// word); `file` is the file put in place, for the failure hook. A failure is
// logged: the file is in place, but a power cut may yet lose it.
void syncFolder(const std::string& folder, const std::string& file);
// The path made absolute against the working folder, when it is not.
std::string absolute(const std::string& path);

// One of the backup names of a file of the save folder (hw::backupPath).
bool isBackupName(std::string_view name);
// A file of the save folder or one of its backup names, which the game
// writes there.
bool isGameFileName(std::string_view name);

}  // namespace velmo::files
