// Running part of a test as an ordinary user. Permission bits do not bind the
// superuser (CI runs the tests as it), so a case about a file that may not be
// read or written runs here: in place when the test already runs as an
// ordinary user, otherwise in a child process that drops to the user
// `nobody` first. The child's failures are printed as they happen and fail
// the test in the parent.
#pragma once

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test {

inline constexpr uid_t kOrdinaryUser = 65534;  // nobody
inline constexpr gid_t kOrdinaryGroup = 65534;  // nogroup

// Whether permission bits bind this process.
inline bool permissionsBind() { return ::geteuid() != 0; }

// Runs body as an ordinary user. Under the superuser, the folders (and all
// they hold) are first given to that user, so the body can make and change
// files there as the test's owner would.
inline void asOrdinaryUser(const std::vector<std::string>& folders, const std::function<void()>& body) {
    if (permissionsBind()) {
        body();
        return;
    }
    namespace fs = std::filesystem;
    for (const std::string& folder : folders) {
        ASSERT_EQ(::lchown(folder.c_str(), kOrdinaryUser, kOrdinaryGroup), 0) << folder;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            ASSERT_EQ(::lchown(entry.path().c_str(), kOrdinaryUser, kOrdinaryGroup), 0) << entry.path();
    }
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0) << "fork failed";
    if (child == 0) {
        const bool dropped = ::setgroups(0, nullptr) == 0 &&
                             ::setresgid(kOrdinaryGroup, kOrdinaryGroup, kOrdinaryGroup) == 0 &&
                             ::setresuid(kOrdinaryUser, kOrdinaryUser, kOrdinaryUser) == 0 && permissionsBind();
        if (!dropped) {
            std::fprintf(stderr, "could not become the ordinary user %d\n", static_cast<int>(kOrdinaryUser));
            std::fflush(stderr);
            ::_exit(2);
        }
        body();
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    pid_t waited;
    do waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    ASSERT_EQ(waited, child) << "the child run as an ordinary user was lost";
    ASSERT_TRUE(WIFEXITED(status)) << "the part run as an ordinary user did not end normally (status " << status << ")";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the part run as an ordinary user failed (its failures are printed above)";
}

}  // namespace test
