/*
 * Checks coroutines both from the resumer's side and from inside the body. init parks a body in
 * csSuspended without running it, resume switches into it until it jields, returns or throws, and
 * release or a second init gives it up. Bodies report through two globals, gTrace for the order of
 * steps and gLiveObjects for locals still alive, so a test reads these between resumes to see how
 * far a body got.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "drune/lib/lcoro.h"

namespace {

using namespace drune::lib::lcoro;

std::vector<std::string> gTrace;
int gLiveObjects = 0;

// Counts constructions minus destructions: 1 means a body still holds its local, 0 that its stack
// was unwound. Copying is deleted because an implicit copy would skip the increment and push the
// count below zero.
struct Tracked {
    Tracked() { ++gLiveObjects; }
    ~Tracked() { --gLiveObjects; }
    Tracked(const Tracked&) = delete;
    Tracked& operator=(const Tracked&) = delete;
};

class Coroutines : public testing::Test {
protected:
    void SetUp() override {
        moduleInit();
        gTrace.clear();
        gLiveObjects = 0;
    }
};

TEST_F(Coroutines, BodyWithoutYieldEndsOnTheFirstResume) {
    Coro c;
    init(c, [](Coro&) { gTrace.push_back("ran"); });
    EXPECT_EQ(c.state, csSuspended);
    EXPECT_TRUE(gTrace.empty());
    resume(c);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"ran"}));
    EXPECT_EQ(c.state, csEnded);
    EXPECT_EQ(c.context, nullptr);
    EXPECT_EQ(c.mapping, nullptr);
    resume(c);  // an ended coroutine stays ended
    EXPECT_EQ(gTrace.size(), 1u);
}

TEST_F(Coroutines, TwoYieldsReturnTwiceAndTheThirdResumeEnds) {
    Coro c;
    init(c, [](Coro& self) {
        gTrace.push_back("a");
        EXPECT_EQ(&current(), &self);
        EXPECT_EQ(self.state, csRunning);
        jield();
        gTrace.push_back("b");
        jield();
        gTrace.push_back("c");
    });
    const std::vector<std::vector<std::string>> after = {{"a"}, {"a", "b"}, {"a", "b", "c"}};
    const uint8_t states[] = {csSuspended, csSuspended, csEnded};
    for (int i = 0; i < 3; ++i) {
        resume(c);
        EXPECT_EQ(gTrace, after[i]) << i;
        EXPECT_EQ(c.state, states[i]) << i;
        EXPECT_EQ(current().state, csRunning);
    }
}

TEST_F(Coroutines, ExceptionReachesTheResumer) {
    Coro c;
    init(c, [](Coro&) {
        // t is alive across the yield, so the throw on the second resume has to unwind it before
        // the exception crosses over to the resumer.
        Tracked t;
        jield();
        throw std::runtime_error("script failed");
    });
    resume(c);
    EXPECT_EQ(gLiveObjects, 1);
    try {
        resume(c);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "script failed");
    }
    EXPECT_EQ(c.state, csEnded);
    EXPECT_EQ(gLiveObjects, 0);
    resume(c);  // the exception was handed over once
}

TEST_F(Coroutines, ReinitialisingASuspendedBodyReleasesItFirst) {
    Coro c;
    init(c, [](Coro&) {
        Tracked t;
        auto heap = std::make_unique<std::string>(1000, 'x');  // leaks unless unwound
        gTrace.push_back("first");
        // The loop has no exit, so this body can only end by being unwound from its yield; the
        // second init does that before it returns.
        for (;;) jield();
    });
    resume(c);
    EXPECT_EQ(gLiveObjects, 1);
    init(c, [](Coro&) { gTrace.push_back("second"); });
    EXPECT_EQ(gLiveObjects, 0);
    resume(c);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(c.state, csEnded);

    Coro d;  // released directly, and a record never started
    init(d, [](Coro&) {
        Tracked t;
        jield();
    });
    resume(d);
    release(d);
    EXPECT_EQ(gLiveObjects, 0);
    EXPECT_EQ(d.state, csEnded);
    Coro never;
    init(never, [](Coro&) { gTrace.push_back("never"); });
}

TEST_F(Coroutines, ABodyThatWasNeverResumedNeverRuns) {
    // Giving up a started-but-never-resumed body must not run any of it.
    const std::pair<const char*, void (*)(Coro&)> ways[] = {
        {"re-initialised", [](Coro& c) { init(c, [](Coro&) { gTrace.push_back("second"); }); }},
        {"released", [](Coro& c) { release(c); }},
    };
    for (auto [name, giveUp] : ways) {
        SCOPED_TRACE(name);
        gTrace.clear();
        Coro c;
        init(c, [](Coro&) {
            gTrace.push_back("first");
            jield();
        });
        giveUp(c);
        EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "first"), 0);
        EXPECT_EQ(current().state, csRunning);
    }
}

TEST_F(Coroutines, ARunningBodyCannotBeReleasedOrRestarted) {
    // Its stack is the one in use: refusing keeps the body and the game alive.
    static Coro c;
    init(c, [](Coro& self) {
        // The unary plus turns each lambda into a plain function pointer; the two lambdas have
        // distinct types and could not share one initialiser list otherwise.
        for (auto giveUp : {+[](Coro& x) { release(x); }, +[](Coro& x) { init(x, [](Coro&) {}); }}) {
            try {
                giveUp(self);
                gTrace.push_back("gave up");
            } catch (const std::logic_error&) {
                gTrace.push_back("refused");
            }
        }
        // Both refusals must leave the coroutine usable: it still yields here and is resumed to
        // its end.
        jield();
        gTrace.push_back("resumed");
    });
    resume(c);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"refused", "refused"}));
    EXPECT_EQ(c.state, csSuspended);
    resume(c);
    EXPECT_EQ(gTrace.back(), "resumed");
    EXPECT_EQ(c.state, csEnded);
}

TEST_F(Coroutines, NestedResumeReturnsToTheRightResumer) {
    static Coro inner, outer;
    init(inner, [](Coro&) {
        gTrace.push_back("inner1");
        jield();
        gTrace.push_back("inner2");
    });
    init(outer, [](Coro& self) {
        gTrace.push_back("outer1");
        // inner's yield comes back here, not to the test, since outer is the one that resumed it.
        resume(inner);
        EXPECT_EQ(&current(), &self);
        gTrace.push_back("outer2");
        jield();
        resume(inner);
        gTrace.push_back("outer3");
    });
    resume(outer);
    resume(outer);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"outer1", "inner1", "outer2", "inner2", "outer3"}));
    EXPECT_EQ(outer.state, csEnded);
    EXPECT_EQ(inner.state, csEnded);
}

TEST_F(Coroutines, StacksHoldDeepFrames) {
    Coro c;
    init(c, [](Coro&) {
        volatile char big[200 * 1024];
        // Touches the 200 KiB in steps of 4096, the last at 49 * 4096 = 200704; the next line
        // covers the final byte, 204799. The sum read after the yield is 1 + 2 = 3, so the frame
        // kept its contents while suspended.
        for (size_t i = 0; i < sizeof big; i += 4096) big[i] = 1;
        big[sizeof big - 1] = 2;
        jield();
        gTrace.push_back(std::to_string(big[0] + big[sizeof big - 1]));
    });
    resume(c);
    resume(c);
    EXPECT_EQ(gTrace, (std::vector<std::string>{"3"}));
}

// Recurses until the coroutine's stack is used up.
int deep(int n) {
    volatile char frame[4096];
    frame[0] = static_cast<char>(n);
    // The addition after the call means this is no tail call, so each level keeps its frame; 1 <<
    // 20 levels of 4096 bytes would need 4 GiB.
    return n > 0 ? deep(n - 1) + frame[0] : 0;
}

TEST_F(Coroutines, StackOverflowStopsAtTheGuardPage) {
    // The overflow runs in a child process, so its crash is the expected result and later tests
    // still run.
    EXPECT_DEATH(
        {
            Coro c;
            init(c, [](Coro&) { gTrace.push_back(std::to_string(deep(1 << 20))); });
            resume(c);
        },
        "");
}

TEST_F(Coroutines, YieldOutsideACoroutineDoesNothing) {
    jield();
    EXPECT_EQ(current().state, csRunning);
}

}  // namespace
