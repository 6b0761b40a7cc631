/*
 * Tests the iris and fade transitions by running whole frames and counting how many pass before
 * the completion callback fires. A transition starts a watcher system along with either the
 * circular window or the fader, and runs the callback once that one has reached its end. The
 * window is shaped line by line through a horizontal-blank handler, so the tests also follow the
 * interrupt-enable bit and the display's window bits. Results are read between frames from globals
 * such as gDone, fader::fadeValue and the system pointers.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/fader.h"
#include "drune/systems/transition.h"
#include "engine_fixture.h"
#include "korri/irq.h"

namespace {

namespace cw = drune::systems::circularwindow;
namespace tr = drune::systems::transition;
namespace fader = drune::systems::fader;
namespace sys = drune::systems;

// Kept at file scope because the completion takes no argument. SetUp clears it, and so must a test
// that waits a second time, or passesUntilDone returns 1 at once.
int gDone = 0;
void onDone() { ++gDone; }

class Transitions : public camtest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        gDone = 0;
        openFaderSys();
        fader::setFade(0);
    }
    // Passes until the completion runs, or limit passes.
    static int passesUntilDone(int limit = 200) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (gDone) return n;
        }
        return -1;
    }
    uint16_t reg(uint32_t offset) { return host.mem().reg16(offset); }
    bool hblankHandlerOn() { return (reg(hw::reg::IE) & (1u << korri::irq::iiHBlank)) != 0; }
};

TEST_F(Transitions, ClosingCircleTakes32FramesAndLeavesTheScreenFadedOut) {
    tr::closingCircle(onDone);
    ASSERT_NE(cw::circularWindowSys, nullptr);
    // Radii have 8 fraction bits while the square is in whole pixels: 53760 / 256 = 210 and 210 *
    // 210 = 44100. The mask 0xA000 is window 0 (bit 13) and the object window (bit 15).
    EXPECT_EQ(cw::circularWindowSys->radius, 53760);
    EXPECT_EQ(cw::circularWindowSys->radiusSquared, 44100);
    EXPECT_EQ(drune::scenes::display & 0xA000, 0xA000);
    EXPECT_TRUE(hblankHandlerOn());
    EXPECT_EQ(passesUntilDone(), 32);
    EXPECT_EQ(fader::fadeValue, 256);
    EXPECT_EQ(cw::circularWindowSys, nullptr);
    EXPECT_EQ(tr::transitionSys, nullptr);
    EXPECT_EQ(drune::scenes::display & 0xA000, 0);
    EXPECT_FALSE(hblankHandlerOn());
    frame(3);
    EXPECT_EQ(gDone, 1);
}

TEST_F(Transitions, OpeningCircleTakes42FramesWithThePaletteUnfadedFromTheStart) {
    fader::setFade(256);
    tr::openingCircle(onDone);
    EXPECT_EQ(fader::fadeValue, 0);
    EXPECT_EQ(cw::circularWindowSys->radius, 0);
    EXPECT_EQ(passesUntilDone(), 42);
    EXPECT_EQ(fader::fadeValue, 0);
    EXPECT_EQ(cw::circularWindowSys, nullptr);
    EXPECT_EQ(tr::transitionKind, tr::tkCircle);
}

TEST_F(Transitions, FadesCompleteWhenTheFaderArrives) {
    tr::closingFade(32, onDone);
    // The speed is the fade change per frame: 256 / 32 = 8 passes here and 256 / 64 = 4 below.
    EXPECT_EQ(passesUntilDone(), 8);
    EXPECT_EQ(fader::fadeValue, 256);
    gDone = 0;
    tr::openingFade(64, onDone);
    EXPECT_EQ(passesUntilDone(), 4);
    EXPECT_EQ(fader::fadeValue, 0);
}

TEST_F(Transitions, ASecondTransitionWhileOneRunsChangesNothing) {
    static int other;
    other = 0;
    tr::closingCircle(onDone);
    tr::closingFade(5, [] { ++other; });
    tr::openingCircle([] { ++other; });
    EXPECT_EQ(fader::fadeTarget, 0);
    EXPECT_EQ(cw::circularWindowSys->mode, cw::cwClosing);
    EXPECT_EQ(passesUntilDone(), 32);
    // Long enough for a transition queued behind the first to show itself: the opening needs 42
    // frames and the fade at speed 5 needs 52.
    frame(60);
    EXPECT_EQ(other, 0);
}

TEST_F(Transitions, CompletionMayStartTheNextTransition) {
    static std::vector<int> order;
    order.clear();
    tr::closingCircle([] {
        order.push_back(1);
        tr::openingCircle([] { order.push_back(2); });
    });
    frame(32);
    EXPECT_EQ(order, std::vector<int>{1});
    // The opening was started from inside the closing's callback, so finishing the first must not
    // clear the system pointer that now belongs to the second.
    ASSERT_NE(tr::transitionSys, nullptr);
    EXPECT_EQ(fader::fadeValue, 0);
    frame(42);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(Transitions, LimitedOpeningStopsAtItsRadiusAndKeepsWobbling) {
    drune::types::Vec2i target{300, 10};
    tr::limitedOpeningCircle(onDone, 40, &target);
    EXPECT_EQ(passesUntilDone(), 12);  // 4 px per frame slowing by 23/256: first at or past 40 px
    ASSERT_NE(cw::circularWindowSys, nullptr);
    EXPECT_EQ(cw::circularWindowSys->mode, cw::cwWobbling);
    const int32_t radius = cw::circularWindowSys->radius;
    EXPECT_GE(radius, 40 * 256);
    EXPECT_LT(radius, 41 * 256);
    for (int i = 0; i < 100; ++i) {
        frame();
        EXPECT_EQ(cw::circularWindowSys->radius, radius);
        // The wobble may shift the drawn radius by up to 340 / 256 pixels while radius itself
        // stays put. For radius 10240 lo is 38 and hi is 41, so the square may lie from 1406 to
        // 1722; the extra -lo and +hi leave some slack.
        const int64_t lo = (radius - 340) >> 8, hi = (radius + 340) >> 8;
        EXPECT_GE(cw::circularWindowSys->radiusSquared, lo * lo - lo);
        EXPECT_LE(cw::circularWindowSys->radiusSquared, hi * hi + hi);
        // Follows the point, clamped into the screen.
        EXPECT_EQ(cw::circularWindowFocusX, 260);
        EXPECT_EQ(cw::circularWindowFocusY, 40);
    }
    // Just the caller's variable changes: the window follows it through the pointer, so it must
    // outlive the window. The focus is the point plus (16, 15), here 116 and 75, clamped
    // afterwards.
    target = {100, 60};
    frame();
    EXPECT_EQ(cw::circularWindowFocusX, 116);
    EXPECT_EQ(cw::circularWindowFocusY, 75);
    EXPECT_TRUE(hblankHandlerOn());
}

// A full iris after a limited opening (window still open, wobbling on a
// point) runs on that one window: it closes from 210 px on the screen centre
// in 32 frames and leaves no window behind.
TEST_F(Transitions, ACircleAfterALimitedOpeningTakesOverItsWindow) {
    drune::types::Vec2i target{20, 20};
    tr::limitedOpeningCircle(onDone, 40, &target);
    ASSERT_EQ(passesUntilDone(), 12);
    gDone = 0;
    cw::CircularWindow* const window = cw::circularWindowSys;
    tr::closingCircle(onDone);
    EXPECT_EQ(cw::circularWindowSys, window);
    EXPECT_EQ(cw::circularWindowSys->radius, 53760);
    frame();
    EXPECT_EQ(cw::circularWindowFocusX, 160);
    EXPECT_EQ(cw::circularWindowFocusY, 90);
    EXPECT_EQ(passesUntilDone(), 31);
    EXPECT_EQ(cw::circularWindowSys, nullptr);
    // A closed system can stay in the list with null procs until it is unlinked, so procs is
    // tested before the name is read.
    int windows = 0;
    for (sys::System* s = sys::head; s; s = s->next)
        if (s->procs && std::string_view(s->procs->getName()) == "circularWindowSys") ++windows;
    EXPECT_EQ(windows, 0);
    EXPECT_EQ(drune::scenes::display & 0xA000, 0);
    EXPECT_FALSE(hblankHandlerOn());
}

TEST_F(Transitions, ASceneChangeEndsTheTransitionWithoutItsCompletion) {
    tr::closingCircle(onDone);
    frame(10);
    sys::closeLocalSystems();
    EXPECT_EQ(tr::transitionSys, nullptr);
    EXPECT_EQ(cw::circularWindowSys, nullptr);
    EXPECT_EQ(fader::fadeValue, 0);
    frame(40);
    EXPECT_EQ(gDone, 0);
    EXPECT_FALSE(hblankHandlerOn());
}

TEST_F(Transitions, PausedIrisStandsStillWhileTheTransitionKeepsWatching) {
    tr::closingCircle(onDone);
    frame(5);
    sys::pause();
    const int32_t radius = cw::circularWindowSys->radius;
    frame(20);
    EXPECT_EQ(cw::circularWindowSys->radius, radius);
    EXPECT_EQ(gDone, 0);
    cw::circularWindowSys->radius = 0;  // a script closes it by hand
    frame();
    EXPECT_EQ(gDone, 1);
    sys::unpause();
}

TEST_F(Transitions, LineEdgesOfTheCircle) {
    openCircularWindowSys();
    struct Case {
        drune::types::Vec2i focus;
        int32_t radiusPx;
        int32_t vcount;  // the handler sets line vcount + 1 (line 0 past 180)
        uint16_t left, right;
    };
    const Case cases[] = {
        {{0, 90}, 100, 89, 0, 160},      // focus clamped to x 60: left edge at 0
        {{0, 90}, 100, 200, 17, 103},    // line 0: √(8 × ⌊1900 / 8⌋) = 43
        {{0, 90}, 100, 178, 15, 105},    // line 179
        {{160, 90}, 40, 181, 160, 160},  // line 0, above the circle: empty
        {{160, 90}, 40, 150, 160, 160},  // line 151, below it
        {{160, 90}, 40, 89, 120, 200},
        {{400, 90}, 100, 89, 160, 320},  // focus clamped to x 260: right edge at 320
    };
    for (const Case& c : cases) {
        cw::setFocus(c.focus);
        cw::circularWindowSys->mode = cw::cwStill;
        cw::circularWindowSys->radius = c.radiusPx * 256;
        // The radius was written directly, so radiusSquared has to be recomputed before the
        // handler uses it.
        cw::updateRadius();
        drune::systems::drawSystems();
        EXPECT_EQ(reg(hw::reg::WIN0T), 0);
        EXPECT_EQ(reg(hw::reg::WIN0B), 180);
        EXPECT_EQ(reg(hw::reg::WININ) & 0xFF, 0x3F);
        EXPECT_EQ(reg(hw::reg::WINOUT), 0x1001);
        host.mem().reg16(hw::reg::VCOUNT) = static_cast<uint16_t>(c.vcount);
        korri::irq::dispatch(korri::irq::iiHBlank);
        EXPECT_EQ(reg(hw::reg::WIN0L), c.left) << "vcount " << c.vcount;
        EXPECT_EQ(reg(hw::reg::WIN0R), c.right) << "vcount " << c.vcount;
    }
}

TEST_F(Transitions, SquareRootTableAndSuspension) {
    // The table holds the whole part of √(8i). At 4095 that is 180, since 181 * 181 = 32761 is
    // just above 32760.
    for (int i : {0, 1, 2, 3, 4095}) {
        const int v = cw::sqrtLut[i];
        EXPECT_LE(v * v, 8 * i);
        EXPECT_GT((v + 1) * (v + 1), 8 * i);
    }
    openCircularWindowSys();
    sys::suspendSystems();
    EXPECT_FALSE(hblankHandlerOn());
    sys::resumeSystems();
    EXPECT_TRUE(hblankHandlerOn());
}

}  // namespace
