// Another process that holds a folder (velmo::files::holdFolder): a child
// of the test that tries to hold it, says through a pipe whether it does,
// and waits until it is killed.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "velmo/files.h"

namespace test {

struct FolderHolder {
    pid_t pid = -1;
    bool holds = false;

    explicit FolderHolder(const std::string& folder) {
        int ends[2];
        if (::pipe(ends) != 0) return;
        pid = ::fork();
        if (pid == 0) {
            const char held = velmo::files::holdFolder(folder) == velmo::files::FolderHold::held ? 'y' : 'n';
            if (::write(ends[1], &held, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ends[1]);
        char held = 'n';
        holds = pid > 0 && ::read(ends[0], &held, 1) == 1 && held == 'y';
        ::close(ends[0]);
    }
    ~FolderHolder() { kill(); }
    FolderHolder(const FolderHolder&) = delete;
    FolderHolder& operator=(const FolderHolder&) = delete;

    // Ends it as the system ends a process it kills: nothing of its own runs.
    void kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
    }
};

}  // namespace test
