#include "actors/mech/trapdoor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../rides_fixture.h"
#include "drune/systems/camera.h"
#include "systems/cutscene.h"
#include "systems/playerinput.h"

namespace ridetest {
namespace {

namespace td = actors::trapdoor;
namespace camera = drune::systems::camera;
namespace cs = systems::cutscene;

constexpr uint16_t kTrapdoorKind = 35;
constexpr int kSfxClose = 48, kSfxOpen = 49;
constexpr int64_t kRow = 12;  // the floor's top row: the flaps sit in it

constexpr uint32_t param(uint32_t group, bool inverted = false, bool wide = false, bool noCamera = false,
                         bool noPauses = false) {
    return static_cast<uint32_t>(inverted) << 10 | group << 11 | static_cast<uint32_t>(noCamera) << 23 |
           static_cast<uint32_t>(noPauses) << 24 | static_cast<uint32_t>(wide) << 25;
}
// The entity point that puts the flap's first cell at column c.
constexpr int64_t entityX(int64_t c, bool wide = false) { return c * 16 + (wide ? 32 : 24); }
constexpr int64_t kEntityY = kRow * 16 + 8;

class Trapdoors : public RideTest {
protected:
    // A pit under each flap: the level stores empty cells there.
    Actor* door(int64_t c, uint32_t p) {
        const bool wide = p >> 25 & 1;
        map.fill(c, kRow, c + (wide ? 3 : 2), 15, 0);
        add(kTrapdoorKind, entityX(c, wide), kEntityY, p);
        return nullptr;
    }
    void openAt(int64_t playerX = 40) { open(playerX); }
    static bool flapSolid(int64_t c, int cells = 3) {
        for (int i = 0; i < cells; ++i)
            if (world::cellAt(c + i, kRow) != 1) return false;
        return true;
    }
    static bool flapOpen(int64_t c, int cells = 3) {
        for (int i = 0; i < cells; ++i)
            if (world::cellAt(c + i, kRow) != 0) return false;
        return true;
    }
    static void setGroup(int g, bool on) { world::setSwitch(g, on); }
    static td::View view(Actor* a) { return td::viewOf(a); }
    // The cells next to the flaps: never touched.
    std::vector<uint8_t> others(std::initializer_list<int64_t> flaps) const {
        std::vector<uint8_t> out;
        for (int64_t y = 0; y < 16; ++y)
            for (int64_t x = 0; x < 32; ++x) {
                bool mine = false;
                for (int64_t c : flaps) mine |= y == kRow && x >= c && x < c + 4;
                if (!mine) out.push_back(world::cellAt(x, y));
            }
        return out;
    }
};

// Each way round: shut at level start (open when inverted), the group on
// opens it through the sequence (shut when inverted), with the flap's cells
// changing only once its animation has finished; the group off changes it
// back at once with its sound; no cell outside the flap changes.
TEST_F(Trapdoors, TheGroupSwitchesTheFlapsCellsBothWaysRound) {
    struct Case {
        bool inverted, wide;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "inverted " << c.inverted << " wide " << c.wide);
        nextCase();
        const int cells = c.wide ? 4 : 3;
        door(10, param(3, c.inverted, c.wide));
        openAt();
        Actor* a = nthOf(&td::TrapdoorImpl, 0);
        ASSERT_NE(a, nullptr);
        const std::vector<uint8_t> rest = others({10});
        auto shut = [&] { return flapSolid(10, cells); };
        auto opened = [&] { return flapOpen(10, cells); };
        EXPECT_TRUE(c.inverted ? opened() : shut());
        EXPECT_EQ(view(a).anim, c.inverted ? 545 : 547);
        frames(3);
        effects();

        setGroup(3, true);
        frame();  // the world takes the switch
        frame();  // the trapdoor starts the script
        EXPECT_EQ(view(a).state, td::tsHead);
        EXPECT_EQ(systems::playerinput::inputLock, 1);
        int n = 0;
        while (view(a).state == td::tsHead && (c.inverted ? opened() : shut()) && n < 400) {
            frame();
            ++n;
        }
        EXPECT_GT(n, 40);  // the look, the small shake, the pause and the flap first
        // The cells change at the animation's end, then a pause of 10 frames.
        int pause = 0;
        while (view(a).state == td::tsHead) {
            EXPECT_TRUE(c.inverted ? shut() : opened());
            frame();
            ++pause;
        }
        EXPECT_EQ(pause, 11);  // a wait of 10 frames resumes the script on the 11th
        EXPECT_EQ(view(a).state, td::tsSwitched);
        EXPECT_EQ(view(a).anim, c.inverted ? 547 : 545);
        const std::vector<int> played = effects();
        EXPECT_EQ(std::ranges::count(played, c.inverted ? kSfxClose : kSfxOpen), 1);
        frames(70);
        EXPECT_EQ(systems::playerinput::inputLock, 0);
        EXPECT_FALSE(cs::scriptInProgress());

        setGroup(3, false);
        frames(2);
        EXPECT_EQ(view(a).state, td::tsChanging);
        EXPECT_TRUE(c.inverted ? opened() : shut());
        EXPECT_EQ(std::ranges::count(effects(), c.inverted ? kSfxOpen : kSfxClose), 1);
        frames(12);
        EXPECT_EQ(view(a).state, td::tsNormal);
        EXPECT_EQ(view(a).anim, c.inverted ? 545 : 547);
        EXPECT_EQ(others({10}), rest);
    }
}

// Two trapdoors of one group: the first heads the chain, the second queues;
// they open one after the other, one camera look each, one input lock for
// the whole chain. The no-big-shake request covers only the first.
TEST_F(Trapdoors, TwoOfOneGroupOpenInAChainUnderOneInputLock) {
    door(6, param(5));
    door(16, param(5));
    openAt();
    Actor* first = nthOf(&td::TrapdoorImpl, 0);
    Actor* second = nthOf(&td::TrapdoorImpl, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    frames(3);
    td::state.trapdoorNoBigShake = true;
    static int lastCalled;
    lastCalled = 0;
    td::state.scriptToRunOnLastTrapdoorOpen = +[] { ++lastCalled; };
    setGroup(5, true);
    frames(3);
    // Whichever updates first heads the chain; the other queues behind it.
    if (view(first).state != td::tsHead) std::swap(first, second);
    const int64_t firstCell = first->body.x >> 12, secondCell = second->body.x >> 12;
    EXPECT_EQ(view(first).state, td::tsHead);
    EXPECT_EQ(view(second).state, td::tsQueued);
    EXPECT_EQ(view(first).next, second);

    int64_t maxLock = 0, firstOpenAt = -1, secondOpenAt = -1;
    int looks = 0;
    drune::types::Vec2f lastLook = camera::secondaryFocus;
    bool bigShakeFirst = false, bigShakeSecond = false;
    for (int f = 0; f < 400; ++f) {
        frame();
        maxLock = std::max(maxLock, systems::playerinput::inputLock);
        if (camera::secondaryMixTarget > 0 && !(camera::secondaryFocus == lastLook)) {
            ++looks;
            lastLook = camera::secondaryFocus;
        }
        const bool big = camera::shakeAmount > 1000;
        if (firstOpenAt < 0) bigShakeFirst |= big;
        else if (secondOpenAt < 0) bigShakeSecond |= big;
        if (firstOpenAt < 0 && flapOpen(firstCell)) firstOpenAt = f;
        if (secondOpenAt < 0 && flapOpen(secondCell)) secondOpenAt = f;
        EXPECT_FALSE(secondOpenAt >= 0 && firstOpenAt < 0);
    }
    EXPECT_EQ(lastCalled, 1);
    EXPECT_EQ(maxLock, 1);
    EXPECT_EQ(systems::playerinput::inputLock, 0);
    EXPECT_EQ(looks, 2);
    EXPECT_GE(firstOpenAt, 0);
    EXPECT_GT(secondOpenAt, firstOpenAt + 40);
    EXPECT_FALSE(bigShakeFirst);
    EXPECT_TRUE(bigShakeSecond);
    EXPECT_FALSE(td::state.trapdoorNoBigShake);
    EXPECT_EQ(td::state.scriptToRunOnLastTrapdoorOpen, nullptr);
    EXPECT_EQ(view(first).state, td::tsSwitched);
    EXPECT_EQ(view(second).state, td::tsSwitched);
    EXPECT_EQ(view(first).next, nullptr);
    EXPECT_FALSE(td::state.currentTrapdoor);
}

// The group off while the player stands in the open trapdoor's box: it stays
// open until the player has left.
TEST_F(Trapdoors, APlayerInTheOpenFlapKeepsItOpen) {
    door(10, param(2, false, false, true, true));
    openAt();
    Actor* a = nthOf(&td::TrapdoorImpl, 0);
    ASSERT_NE(a, nullptr);
    frames(3);
    setGroup(2, true);
    for (int f = 0; f < 60 && view(a).state != td::tsSwitched; ++f) frame();
    ASSERT_EQ(view(a).state, td::tsSwitched);
    ASSERT_TRUE(flapOpen(10));
    // The player inside the flap's box, held there.
    standPlayer(184, kRow * 16 + 14);
    player::state.vel = {};
    setGroup(2, false);
    for (int f = 0; f < 20; ++f) {
        standPlayer(184, kRow * 16 + 14);
        frame();
        EXPECT_EQ(view(a).state, td::tsSwitched) << f;
        EXPECT_TRUE(flapOpen(10)) << f;
    }
    standPlayer(40, kFloorY);
    frame();
    EXPECT_EQ(view(a).state, td::tsChanging);
    EXPECT_TRUE(flapSolid(10));
}

// Switched on while another script runs and no chain exists: it waits shut,
// says so once in the log, and opens as usual once that script has ended.
TEST_F(Trapdoors, SwitchedOnDuringAnotherScriptItWaitsForIt) {
    door(10, param(4, false, false, true, true));
    openAt();
    Actor* a = nthOf(&td::TrapdoorImpl, 0);
    ASSERT_NE(a, nullptr);
    frames(3);
    cs::startScript(+[](drune::lib::lcoro::Coro&) { cs::wait(40); });
    setGroup(4, true);
    for (int f = 0; f < 30; ++f) {
        frame();
        EXPECT_EQ(view(a).state, td::tsNormal);
        EXPECT_TRUE(flapSolid(10));
    }
    EXPECT_TRUE(host.loggedContaining("waits until the script ends"));
    for (int f = 0; f < 60 && view(a).state != td::tsSwitched; ++f) frame();
    EXPECT_EQ(view(a).state, td::tsSwitched);
    EXPECT_TRUE(flapOpen(10));
}

// Made again (leaving and coming back), a trapdoor reads its group and
// writes its cells the way the group says.
TEST_F(Trapdoors, MadeAgainItTakesItsGroupsSide) {
    map.fill(10, kRow, 12, 15, 0).fill(20, kRow, 22, 15, 0);
    open(40);
    for (bool on : {false, true}) {
        SCOPED_TRACE(on);
        setGroup(6, on);
        frame();
        Actor* plain = make(&td::TrapdoorImpl, entityX(10), kEntityY, param(6));
        Actor* inverted = make(&td::TrapdoorImpl, entityX(20), kEntityY, param(6, true));
        EXPECT_EQ(view(plain).state, on ? td::tsSwitched : td::tsNormal);
        EXPECT_EQ(flapOpen(10), on);
        EXPECT_EQ(flapSolid(10), !on);
        EXPECT_EQ(flapSolid(20), on);
        EXPECT_EQ(flapOpen(20), !on);
        systems::actors::destroyActor(plain);
        systems::actors::destroyActor(inverted);
    }
}

}  // namespace
}  // namespace ridetest
