// The save folder's record of its unfinished writes (files.h,
// kUnfinishedWrites): how the start-up sweep tells a temporary file that a
// write cut short left behind from a file of a like name that is not the
// writer's. A write enters its temporary file before it makes it and takes it
// out once it is in place or removed; a write cut short leaves it entered.
//
// One entry a line: the temporary file's name when it is in the folder, its
// whole path when it is elsewhere (beside the file a link leads to; the
// folder's path as the system resolves it, free of links and of "."/".."), and
// "<temporary name> <backup name> <file number> <size>" once a whole
// temporary file in the folder is about to take the place of what is kept
// under that backup name (its inode and size tell it from any other file). Every
// change is made under the record's lock, where the file system grants one,
// and brought to the disk; the record is removed when its last entry goes. A
// change cut short by a kill loses entries, never makes one up: the record is
// cut to nothing before what stays is written back, and only whole lines
// count.
//
// The record is a file the player's tools can bring or spoil like any other:
// what stands at its name and is no plain file the read limit allows (a
// folder, a FIFO, a link, a huge file) is moved aside to a backup name of its
// own, logged, and a new record is made.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace velmo::files {

// Enters the temporary file at temp, of a write into folder, in the folder's
// record. False with errno set when it could not be entered.
bool enterTemporary(const std::string& folder, const std::string& temp);

// Enters that the whole temporary file at temp (in folder; `whole` as fstat
// sees it) is about to take its file's place, what stands there being kept
// under the backup name `keptAs`.
bool enterWhole(const std::string& folder, const std::string& temp, const std::string& keptAs, const struct stat& whole);

// Takes every entry of the temporary file at temp out of the folder's
// record. False with errno set when the record could not be written.
bool takeOutTemporary(const std::string& folder, const std::string& temp);

// Goes through the folder's record, under its lock: `staying` is given its
// lines, as their bytes are, and answers with those that stay (their writes
// are still under way). Returns how many lines were looked at.
using Lines = std::vector<std::string>;
int goThroughRecord(const std::string& folder, const std::function<Lines(const Lines& lines)>& staying);

// The path of the folder's record.
std::string recordOf(const std::string& folder);

}  // namespace velmo::files
