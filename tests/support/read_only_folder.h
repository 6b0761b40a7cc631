// A save folder that takes no writes while the object lives: every file the
// runner would make is refused at its lowest layer with the system's error
// for a read-only folder (the tests may run as the superuser, who writes
// past permissions, so the folder's own permissions would not refuse it).
#pragma once

#include <cerrno>

#include "velmo/files.h"

namespace test {

class ReadOnlyFolder {
public:
    ReadOnlyFolder() { velmo::files::setFailureHook(refuse); }
    ~ReadOnlyFolder() { velmo::files::setFailureHook(nullptr); }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    static int refuse(velmo::files::FileStep step, const char*) {
        return step == velmo::files::FileStep::create ? EROFS : 0;
    }
};

}  // namespace test
