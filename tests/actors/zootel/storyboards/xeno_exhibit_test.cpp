// The zoo's xeno lives in its exhibit: the xeno captured (the one species the
// zoo then shows), the player comes into the Zootel's penthouse from the
// aquarium, beside its exhibit, and stands there. For the next minute the
// xeno is there every frame, between the exhibit's zoo walls and never below
// its floor, and at the minute's end it stands on that floor. With
// XENO_EXHIBIT_PICTURE set to a file, the last frame is written there.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "game_folder.h"
#include "tests/harness/harness.h"

namespace {

TEST(ZooXenoExhibit, TheXenoIsInItsExhibitAMinuteAfterThePlayerComesIn) {
    // The exhibit's zoo walls stand in the cell columns 64 and 80, its
    // floor's top at y 144.
    constexpr int kWallsInside = 1040, kWallsInsideRight = 1280, kFloor = 144;
    constexpr int kMinute = 3600;
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    void* handle = dlopen(PROBE_MODULE, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(handle, nullptr);
    const auto xeno = reinterpret_cast<bool (*)(int32_t*)>(dlsym(handle, "xenoExhibitXeno"));
    dlclose(handle);
    ASSERT_NE(xeno, nullptr) << "the probe's function is missing";
    int32_t body[5] = {};
    bool there = false;
    for (int f = 0; f < 600 && !there; ++f) {
        session.run(1);
        there = xeno(body);
    }
    ASSERT_TRUE(there) << "the xeno never came into its exhibit";
    for (int f = 0; f < kMinute; ++f) {
        session.run(1);
        ASSERT_TRUE(xeno(body)) << "the xeno is gone " << f << " frames after it came";
        const int left = body[0], right = body[0] + body[2], bottom = body[1] + body[3];
        ASSERT_TRUE(left >= kWallsInside && right <= kWallsInsideRight && bottom <= kFloor)
            << "the xeno's body (" << left << ".." << right << ", feet " << bottom << ") left its exhibit " << f
            << " frames after it came (state " << body[4] << ")";
    }
    if (const char* picture = std::getenv("XENO_EXHIBIT_PICTURE")) harness::writePng(picture, session.picture());
    EXPECT_EQ(body[1] + body[3], kFloor) << "a minute on, the xeno is not on its exhibit's floor";
}

}  // namespace
