// The helper that runs part of a test as an ordinary user (ordinary_user.h)
// passes only when that part passed: its failures, of either kind, and its
// crash fail the test around it, and the part really runs, as that user.
//
// Each case runs the helper in a child process of its own, as a test would
// run it, and reads what that child's test made of it: its exit status (1
// when its test failed) and what it printed. So a failure the helper must
// report is seen here without failing this test.
#include "ordinary_user.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "temp_files.h"

namespace {

struct Outcome {
    bool exited = false;  // else it was ended by a signal
    int status = 0;       // its exit status
    std::string printed;
};

// Runs `part` through the helper in a child process whose test result is
// its exit status.
Outcome runAsATestWould(const std::string& folder, const std::function<void()>& part) {
    int ends[2];
    if (::pipe(ends) != 0) return {};
    std::fflush(stdout);
    std::fflush(stderr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        ::dup2(ends[1], STDOUT_FILENO);
        ::dup2(ends[1], STDERR_FILENO);
        test::asOrdinaryUser({folder}, part);
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(ends[1]);
    Outcome run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) run.printed.append(buffer, static_cast<size_t>(n));
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exited = WIFEXITED(status);
    run.status = run.exited ? WEXITSTATUS(status) : 0;
    return run;
}

TEST(OrdinaryUser, APartThatFailsFailsItsTest) {
    test::TempDir folder;
    const struct {
        const char* what;
        void (*part)();
        const char* printed;  // what the failure prints, as the part's own test would
    } cases[] = {
        {"an expectation", [] { EXPECT_EQ(1, 2) << "the part's expectation"; }, "the part's expectation"},
        {"an assertion", [] { ASSERT_TRUE(false) << "the part's assertion"; }, "the part's assertion"},
        {"a failure after a success", [] {
             EXPECT_TRUE(true);
             ADD_FAILURE() << "the part's late failure";
         }, "the part's late failure"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome run = runAsATestWould(folder.path, c.part);
        EXPECT_TRUE(run.exited) << run.printed;
        EXPECT_EQ(run.status, 1) << "the test around the part failed\n" << run.printed;
        EXPECT_NE(run.printed.find(c.printed), std::string::npos) << run.printed;
        if (!test::permissionsBind()) {
            EXPECT_NE(run.printed.find("the part run as an ordinary user failed"), std::string::npos) << run.printed;
        }
    }
}

// A part that ends the process it runs in fails the test too: under the
// superuser it runs in a child of the test, whose end is seen; run in place
// (already an ordinary user) it ends the test itself.
TEST(OrdinaryUser, APartThatCrashesFailsItsTest) {
    test::TempDir folder;
    const Outcome run = runAsATestWould(folder.path, [] { std::abort(); });
    if (test::permissionsBind()) {
        EXPECT_FALSE(run.exited) << "ended by the crash itself";
    } else {
        EXPECT_EQ(run.status, 1) << run.printed;
        EXPECT_NE(run.printed.find("did not end normally"), std::string::npos) << run.printed;
    }
}

// A part that passes passes, having run as an ordinary user: permission
// bits bind it, and what it makes in the folders it was given is its own.
TEST(OrdinaryUser, APartThatPassesRanAsAnOrdinaryUser) {
    test::TempDir folder;
    test::writeWholeFile(folder.path + "/private", "no one may read this");
    ::chmod((folder.path + "/private").c_str(), 0);
    const Outcome run = runAsATestWould(folder.path, [&] {
        EXPECT_TRUE(test::permissionsBind());
        EXPECT_LT(::open((folder.path + "/private").c_str(), O_RDONLY), 0) << "permission bits bind it";
        test::writeWholeFile(folder.path + "/made", "made by the part");
    });
    EXPECT_TRUE(run.exited && run.status == 0) << run.printed;
    struct stat made {};
    ASSERT_EQ(::stat((folder.path + "/made").c_str(), &made), 0) << "the part ran";
    EXPECT_EQ(made.st_uid, test::permissionsBind() ? ::geteuid() : test::kOrdinaryUser);
}

}  // namespace
