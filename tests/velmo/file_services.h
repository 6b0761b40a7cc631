// The runner's file services as the tests drive them: results taken apart,
// failures injected at the system's steps (or a kill there), the runner's log
// of a scope.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "temp_files.h"
#include "velmo/files.h"
#include "velmo/shared_string.h"

namespace filetest {

// Takes a result apart and frees its text.
struct Outcome {
    bool ok;
    std::string text;
    int error = 0;  // the system's reason for a failure
};
inline Outcome take(hw::FileResult r) {
    Outcome o{r.ok != 0, std::string(velmo::view(r.text)), r.error};
    EXPECT_NE(r.text.payload, nullptr);
    EXPECT_EQ(r.text.payload->data[r.text.length], '\0');
    velmo::freeSharedString(r.text);
    return o;
}

inline Outcome write(const std::string& path, const std::string& bytes) {
    hw::SharedString s = velmo::makeSharedString(bytes);
    Outcome o = take(velmoWriteFile(path.c_str(), &s));
    velmo::freeSharedString(s);
    return o;
}

// For the scope of one of these, every write and read meets the failures
// given, by step, and its process is killed at killAt (before that step's
// call) the killAfter-th time it comes to it (the first, by default).
//
// The read-only folder and the full disk are made so, at the lowest layer,
// with the errno a real one gives: the superuser, who runs some of these
// tests, writes past permissions, and no small full disk can be mounted
// without privileges.
using velmo::files::FileStep;
using Failures = std::vector<std::pair<FileStep, int>>;
struct Injected {
    explicit Injected(Failures given, std::optional<FileStep> killAt = {}, int killAfter = 1) {
        failures = std::move(given);
        kill = killAt;
        killsLeft = killAfter;
        velmo::files::setFailureHook(hook);
    }
    ~Injected() {
        velmo::files::setFailureHook(nullptr);
        failures.clear();
        kill.reset();
    }
    Injected(const Injected&) = delete;
    Injected& operator=(const Injected&) = delete;

    static inline Failures failures;
    static inline std::optional<FileStep> kill;
    static inline int killsLeft = 1;
    static int hook(FileStep step, const char*) {
        if (kill == step && --killsLeft == 0) ::raise(SIGKILL);
        for (const auto& [failing, error] : failures)
            if (failing == step) return error;
        return 0;
    }
};

// Writes bytes to path in a child process, which meets the failures given
// and is killed at killAt (the killAfter-th time); returns once it is dead.
inline void writeKilledAt(const std::string& path, const std::string& bytes, const Failures& failures, FileStep killAt,
                          int killAfter = 1) {
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        Injected injected(failures, killAt, killAfter);
        hw::SharedString s = velmo::makeSharedString(bytes);
        velmoWriteFile(path.c_str(), &s);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write never came to that step";
}

// The runner's log lines of a scope.
inline std::vector<std::string> gLogged;
inline void captureLog(void*, int, SDL_LogPriority, const char* message) { gLogged.emplace_back(message); }
struct LogCapture {
    LogCapture() {
        gLogged.clear();
        SDL_LogSetOutputFunction(captureLog, nullptr);
    }
    ~LogCapture() { SDL_LogSetOutputFunction(nullptr, nullptr); }
};

// A file of 1 GiB, sparse: no disk taken.
inline void huge(const std::string& path) {
    test::writeWholeFile(path, "");
    std::filesystem::resize_file(path, uintmax_t{1} << 30);
}

// Which file stands at path (links not followed), to tell it from another
// that holds the same bytes; 0 when there is none.
inline ino_t inodeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

}  // namespace filetest
