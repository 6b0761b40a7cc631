#include "actors/zootel/zoo_flower.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "korri/graphics/gfxnames.h"
#include "zoo_fixture.h"

namespace zooflowertest {
namespace {

using namespace zootest;
namespace zf = actors::zoo_flower;
using zf::ZooFlowerImpl;

// The entity point: the body is 186..213 x 164..191, standing on the floor.
constexpr int64_t kX = 200, kY = kFloorY - 18;

class ZooFlowers : public ZooTest {
protected:
    static zf::ZooFlowerData& of(Actor* a) { return systems::actors::dataOf<zf::ZooFlowerData>(a); }
    Actor* flower() {
        openZoo(400, true);
        return make(&ZooFlowerImpl, kX, kY);
    }
    // States frame by frame while the player stays where he is.
    static std::vector<uint8_t> trace(Actor* a, int n) {
        std::vector<uint8_t> out;
        for (int i = 0; i < n; ++i) {
            frame();
            out.push_back(of(a).state);
        }
        return out;
    }
    static int countOf(const std::vector<uint8_t>& t, uint8_t s) { return static_cast<int>(std::count(t.begin(), t.end(), s)); }
};

// A touch: 30 frames later it snaps, is shut for 40, reopens through its
// animation and sways again; it snaps whether or not the player is still
// there; it is never mirrored. The touch is strict: a player only
// beside it does not set it off.
TEST_F(ZooFlowers, TouchSnapReopen) {
    struct Case {
        const char* name;
        int64_t playerX;  // the stand-in's centre, feet on the floor
        bool stays;       // still there after the first frame
        bool snaps;
    };
    const Case cases[] = {
        {"touched and left", 195, false, true},
        {"touched and staying", 200, true, true},
        {"beside it, edges meeting", 186 - 7, true, false},
        {"overlapping its left edge by a pixel", 186 - 6, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        Actor* a = flower();
        standAt(0, c.playerX, kFloorY);
        effects();
        frame();
        EXPECT_EQ(of(a).state, c.snaps ? zf::zfTouched : zf::zfOpen);
        EXPECT_EQ(played(61), c.snaps);
        if (!c.stays) standAt(0, 400, kFloorY);
        const std::vector<uint8_t> t = trace(a, 100);
        if (!c.snaps) {
            EXPECT_EQ(countOf(t, zf::zfOpen), 100);
            continue;
        }
        // 30 frames touched with the touch's own, 40 shut, then the reopening.
        EXPECT_EQ(t[28], zf::zfTouched);
        EXPECT_EQ(t[29], zf::zfShut);
        EXPECT_EQ(t[68], zf::zfShut);
        EXPECT_EQ(t[69], zf::zfReopening);
        EXPECT_EQ(countOf(std::vector<uint8_t>(t.begin(), t.begin() + 69), zf::zfReopening), 0);
        EXPECT_FALSE(of(a).words.attr1 & prop::kHFlip);
        // A player still inside it sets it off again once it has reopened.
        EXPECT_EQ(t.back(), c.stays ? zf::zfTouched : zf::zfOpen);
    }
}

// Touching it again while it is touched, shut or reopening changes nothing.
TEST_F(ZooFlowers, TouchesWhileBusyAreIgnored) {
    Actor* a = flower();
    standAt(0, 200, kFloorY);
    frame();
    ASSERT_EQ(of(a).state, zf::zfTouched);
    std::vector<uint8_t> states;
    std::vector<int64_t> timers;
    for (int f = 0; f < 75; ++f) {
        standAt(0, f % 2 ? 200 : 400, kFloorY);
        frame();
        states.push_back(of(a).state);
    }
    EXPECT_EQ(std::count(states.begin(), states.end(), zf::zfTouched), 29);
    EXPECT_EQ(std::count(states.begin(), states.end(), zf::zfShut), 40);
    EXPECT_EQ(prop::animId(of(a).anim), korri::graphics::animFlowerWithdraw);
}

}  // namespace
}  // namespace zooflowertest
