// The save folder's record of its unfinished writes (files.h,
// kUnfinishedWrites): how the start-up sweep tells a temporary file that a
// write cut short left behind from a file of a like name that is not the
// writer's. A write enters its temporary file before it makes it and takes it
// out once it is in place or removed; a write cut short leaves it entered.
//
// One entry a line: the temporary file's name when it is in the folder, its
// whole path when it is elsewhere (beside the file a link leads to). Every
// change is made under the record's lock, and the record is removed when its
// last entry goes. A change cut short by a kill loses entries, never makes
// one up: the record is cut to nothing before what stays is written back,
// and only whole lines count.
#pragma once

#include <functional>
#include <string>

namespace velmo::files {

// Enters the temporary file at temp, of a write into folder, in the folder's
// record. False when the record cannot be kept: the write goes on, and a kill
// then leaves a file that no sweep removes.
bool enterTemporary(const std::string& folder, const std::string& temp);

// Takes the entry of the temporary file at temp out of the folder's record.
void takeOutTemporary(const std::string& folder, const std::string& temp);

// Goes through the folder's record, under its lock: `stays` is called with
// the path of each temporary file entered there and answers whether its
// entry stays (its write is still under way). Returns how many entries were
// looked at.
int goThroughRecord(const std::string& folder, const std::function<bool(const std::string& temp)>& stays);

}  // namespace velmo::files
