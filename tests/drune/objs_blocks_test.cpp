#include <gtest/gtest.h>

#include "drune/objs.h"
#include "fake_host.h"

namespace {

namespace objs = drune::objs;

TEST(ObjBlocks, BlocksComeFromTheTopAndStopAtZero) {
    test::FakeHost host;
    host.install();
    objs::moduleInit();
    struct Step {
        int64_t n;  // 0: a single entry
        int64_t result;
    };
    const Step steps[] = {{0, 255}, {4, 251}, {0, 250}, {250, 0}, {0, 0}, {3, 0}};
    for (const Step& s : steps) EXPECT_EQ(s.n ? objs::objAlloc(s.n) : objs::objAlloc(), s.result) << s.n;
    // The end of the frame starts over at 255 and hands matrices out from 0 again.
    objs::objAffAlloc();
    objs::oamUpdate();
    EXPECT_EQ(objs::objAlloc(), 255);
    EXPECT_EQ(objs::objAffAlloc(), 0);
    EXPECT_EQ(objs::objAffAlloc(), 1);
}

}  // namespace
