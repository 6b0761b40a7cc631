// The exclusive locks the file services take on files of their own: a
// temporary file's, the record's of unfinished writes, the sweep's of a file
// left behind, the folder hold's. On NFS an exclusive lock is granted only on
// a file opened for writing (and never on a folder): the files locked here
// are opened read-write, or write-only.
#pragma once

#include <cerrno>
#include <string>

namespace velmo::files {

// Takes the exclusive lock of the file open at fd, waiting while another
// holds it when `wait`; `path` is the file's, for the failure hook. False
// with errno set (EWOULDBLOCK: another holds it).
bool lockExclusive(int fd, const std::string& path, bool wait);

// Whether a lock refused with `error` is refused because the file system
// grants none at all (NFS without its lock service): the file services then
// go on without it.
inline bool noLocksHere(int error) { return error == ENOLCK || error == EOPNOTSUPP; }

// Whether the file open at fd is still the plain file of that name: one
// locked after it was opened may have been renamed or removed meanwhile.
bool stillNamed(int fd, const std::string& name);

}  // namespace velmo::files
