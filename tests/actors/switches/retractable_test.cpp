#include "actors/switches/retractable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../rides_fixture.h"
#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"

namespace ridetest {
namespace {

namespace rt = actors::retractable;
namespace gfx = korri::graphics;

constexpr uint16_t kPlatformKind = 167, kSpikesKind = 168;
constexpr int kGroup = 5;

constexpr uint32_t platformParam(bool inverted = false, bool mirrored = false) {
    return static_cast<uint32_t>(mirrored) | kGroup << 11 | static_cast<uint32_t>(inverted) << 30;
}
constexpr uint32_t spikesParam(uint32_t w, uint32_t h, bool inverted = false) {
    return w | kGroup << 11 | h << 16 | static_cast<uint32_t>(inverted) << 30;
}

// The live cells of a pixel rectangle, row by row: '.' empty, '-' one-way, '^' spikes.
std::string cellsOf(int64_t l, int64_t t, int64_t r, int64_t b) {
    std::string out;
    for (int64_t cy = t >> 4; cy <= (b - 1) >> 4; ++cy)
        for (int64_t cx = l >> 4; cx <= (r - 1) >> 4; ++cx) {
            const auto k = world::cellAt(cx, cy);
            out += k == 0 ? '.' : k == 2 ? '-' : k == 3 ? '^' : '#';
        }
    return out;
}

class Retractables : public RideTest {
protected:
    // Sets the group for this frame's readers at once.
    static void group(bool on) {
        world::setSwitch(kGroup, on);
        world::state.switchCurr = world::state.switchNext;
    }
    // The cells under the rectangle after each of n frames.
    static std::vector<std::string> dump(int n, int64_t l, int64_t t, int64_t r, int64_t b) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            frame();
            out.push_back(cellsOf(l, t, r, b));
        }
        return out;
    }
};

std::vector<std::string> repeat(int n, const std::string& a, int m, const std::string& b) {
    std::vector<std::string> out(static_cast<size_t>(n), a);
    out.insert(out.end(), static_cast<size_t>(m), b);
    return out;
}

// The ledge, out while its group is off (in while it is on when inverted):
// going in it stays a one-way platform until its transition has played out;
// coming out it carries a player from its transition's second entry on.
TEST_F(Retractables, APlatformsCellsChangeAtItsTransitionsMoments) {
    struct Case {
        bool inverted;
        const char* atStart;  // the cells once made, the group off
        bool groupOn;         // what the group changes to
        std::vector<std::string> frames;
    };
    const Case cases[] = {
        {false, "--", true, repeat(8, "--", 2, "..")},   // going in: empty on the ninth frame
        {true, "..", true, repeat(3, "..", 7, "--")},    // coming out: a platform on the fourth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inverted ? "inverted" : "plain");
        nextCase();
        add(kPlatformKind, 176, 136, platformParam(c.inverted));  // body 160..191 x 128..143
        open(40);
        Actor* p = actorOf(0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->body, (drune::types::Body{px(160), px(128), 32, 16}));
        EXPECT_EQ(p->flags, systems::actors::afNotObstacle);
        EXPECT_EQ(cellsOf(160, 128, 192, 144), c.atStart) << "right from create";
        frames(3);
        group(c.groupOn);
        EXPECT_EQ(dump(10, 160, 128, 192, 144), c.frames);
        group(!c.groupOn);
        const std::vector<std::string> back = dump(10, 160, 128, 192, 144);
        EXPECT_EQ(back, c.inverted ? repeat(8, "--", 2, "..") : repeat(3, "..", 7, "--"));
    }
}

// Spikes rise and sink over every cell their rectangle touches (40 px wide:
// three cells), hurting only once fully out; they draw a row of 16 x 16
// sprites over the width.
TEST_F(Retractables, SpikesOfAnyWidthChangeEveryCellTheyTouchOnceTheirTransitionEnds) {
    add(kSpikesKind, 200, 184, spikesParam(40, 16));  // body 180..219 x 176..191
    open(140);  // the camera keeps the whole row on screen
    Actor* s = actorOf(0);
    EXPECT_EQ(s->body, (drune::types::Body{px(180), px(176), 40, 16}));
    EXPECT_EQ(cellsOf(180, 176, 220, 192), "^^^");
    EXPECT_EQ(cellsOf(160, 176, 240, 192), ".^^^.");
    frames(3);
    group(true);
    EXPECT_EQ(dump(10, 180, 176, 220, 192), repeat(8, "^^^", 2, "..."));
    EXPECT_TRUE(rt::viewOf(s).retracted);
    EXPECT_EQ(rt::viewOf(s).anim, gfx::animRetractableIn);
    group(false);
    EXPECT_EQ(dump(10, 180, 176, 220, 192), repeat(8, "...", 2, "^^^"));

    const auto at = actors::prop::screenOf(s);
    std::vector<int> xs;
    const OBJ_ATTR* oam = korri::kit::oamMem();
    for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i)
        if (static_cast<int16_t>(oam[i].attr0 >> 16) == at.y && (oam[i].attr1 & 0xC000) == 0x4000 &&
            (oam[i].attr0 & 0xC000) == 0)
            xs.push_back(static_cast<int16_t>(oam[i].attr1 >> 16));
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<int>{at.x, at.x + 16, at.x + 32}));
}

// An inverted prop whose group is off when the level opens starts in; the
// operations called from outside set it at once.
TEST_F(Retractables, AnInvertedPropStartsInAndTheOperationsSetItAtOnce) {
    add(kSpikesKind, 200, 184, spikesParam(16, 16, true));
    add(kPlatformKind, 96, 136, platformParam(false, true));
    open(40);
    Actor* s = actorOf(0);
    Actor* p = actorOf(1);
    EXPECT_TRUE(rt::viewOf(s).retracted);
    EXPECT_TRUE(rt::checkSwitchState(s));
    EXPECT_FALSE(rt::checkSwitchState(p));
    EXPECT_EQ(cellsOf(192, 176, 208, 192), ".");
    rt::setOn(s);
    EXPECT_EQ(cellsOf(192, 176, 208, 192), "^");
    EXPECT_EQ(rt::viewOf(s).anim, gfx::animRetractableOut);
    rt::setOff(p);
    EXPECT_EQ(cellsOf(80, 128, 112, 144), "..");
    EXPECT_EQ(rt::viewOf(p).anim, gfx::animRetractableIn);
}

}  // namespace
}  // namespace ridetest
