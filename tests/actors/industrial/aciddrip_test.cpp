// Acid: the dripper's intervals and places, a drop's forming, hanging and
// falling, the frames it falls before it can land, the hurt and push it
// gives, its splash, and the narrow drippers refused.
#include "actors/industrial/aciddrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../prop_fixture.h"

namespace proptest {
namespace {

namespace acid = actors::acid_drip;

constexpr uint16_t kDripperKind = 106;
constexpr uint32_t strip(uint32_t w, uint32_t h = 16) { return w | h << 16; }

class Acid : public PropTest {
protected:
    static std::vector<Actor*> drops() {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &acid::AcidDripImpl) out.push_back(a);
        return out;
    }
};

TEST_F(Acid, DrippersLetDropsGoAtTheirIntervals) {
    struct Case {
        uint32_t width;
        int64_t interval;
        int minGap, maxGap;  // frames between drops
    } cases[] = {{100, 200, 19, 64}, {64, 312, 29, 74}, {224, 200, 19, 64}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        restartModules();
        entities.clear();
        add(kDripperKind, 256, 40, strip(c.width));
        open(40);
        ASSERT_NE(actorOf(0), nullptr);
        EXPECT_EQ(acid::dripperInterval(actorOf(0)), c.interval);
        // Every drop is taken away after its frame, so a drop seen after a
        // frame was let go in it.
        std::vector<int> at;
        for (int i = 0; i < 2000; ++i) {
            frame();
            const std::vector<Actor*> made = drops();
            if (!made.empty()) at.push_back(i);
            EXPECT_LE(made.size(), 1u);
            for (Actor* d : made) systems::actors::destroyActor(d);
        }
        ASSERT_GT(at.size(), 5u);
        for (size_t k = 1; k < at.size(); ++k) {
            EXPECT_GE(at[k] - at[k - 1], (c.interval + 11 - 1) / 11 - 1);
            EXPECT_LE(at[k] - at[k - 1], (c.interval + 500 + 10) / 11 + 1);
        }
    }
}

TEST_F(Acid, ADropFormsHangsFallsAndNeverLandsInItsFirstFallingFrames) {
    map.fill(0, 4, 31, 4, 2);  // a one-way ledge 16 px under the drop's ceiling
    open(40);
    Actor* d = systems::actors::createImpl(&acid::AcidDripImpl, {px(300), px(48)}, 0);
    ASSERT_NE(d, nullptr);
    int frame = 0;
    while (acid::dropOf(d).state == acid::dsForming) {
        acid::AcidDripImpl.update(d);
        ++frame;
    }
    EXPECT_EQ(frame, 40);
    while (acid::dropOf(d).state == acid::dsHanging) {
        acid::AcidDripImpl.update(d);
        ++frame;
    }
    EXPECT_EQ(frame, 70);
    EXPECT_EQ(d->body.y, px(48));  // nothing moved yet, the speed grew all along
    const int32_t top = d->body.y;
    for (int i = 0; i < 10; ++i) acid::AcidDripImpl.update(d);
    EXPECT_EQ(d->body.y - top, 10 * 568 + 8 * 45);  // the first falling step is 568
    EXPECT_NE(d->impl, nullptr);
    effects();
    for (int i = 0; i < 60 && d->impl; ++i) {
        acid::AcidDripImpl.update(d);
        if (d->impl && d->body.y > px(kFloorY)) ADD_FAILURE() << "fell through the floor";
    }
    EXPECT_EQ(d->impl, nullptr);  // burst on the floor, not on the ledge it passed
    const auto fx = effects();
    EXPECT_EQ(std::count(fx.begin(), fx.end(), acid::kSplashSound), 1);
}

TEST_F(Acid, AFallingDropHurtsAndPushesThePlayerAndBursts) {
    struct Case {
        int64_t offset;  // player centre - drop centre
        int32_t push;
    } cases[] = {{-4, -768}, {5, 768}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        restartModules();
        entities.clear();
        open(200);
        frames(3);
        player::state.invulnTimer = 0;
        Actor* d = acid::instantDrip({px(200 - c.offset), px(kFloorY - 40)});
        ASSERT_NE(d, nullptr);
        player::state.knockbackVel = {};
        for (int i = 0; i < 20 && d->impl; ++i) acid::AcidDripImpl.update(d);
        EXPECT_EQ(d->impl, nullptr);
        EXPECT_EQ(player::state.knockbackVel.x, c.push);
        EXPECT_GT(player::state.shieldRegenTimer, 0);
    }
}

TEST_F(Acid, DrippersNarrowerThanSixteenPixelsAreRefused) {
    add(kDripperKind, 100, 40, strip(0));
    add(kDripperKind, 160, 40, strip(15));
    add(kDripperKind, 220, 40, strip(16));
    open(40);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(1), nullptr);
    ASSERT_NE(actorOf(2), nullptr);
    EXPECT_EQ(acid::dripperInterval(actorOf(2)), 20000 / 16);
}

}  // namespace
}  // namespace proptest
