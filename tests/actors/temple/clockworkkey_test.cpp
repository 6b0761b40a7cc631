// The clockwork key: the shot speed that turns it and which way, the hits
// it ignores, the staggered turns of the totem components, the counters,
// and the switch group held, toggled or doubled by a backward turn.
#include "actors/temple/clockworkkey.h"

#include <gtest/gtest.h>

#include "../prop_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "systems/hitinfo.h"
#include "systems/totummy.h"

namespace proptest {
namespace {

namespace ck = actors::clockworkkey;
namespace t = systems::totummy;
using systems::actors::HitInfo;

constexpr uint16_t kKeyKind = 95;
constexpr uint32_t kLying = 1u << 31;
// The field holds the group's number plus one, so group 0 is written as 1 << 2 and differs from a
// param with no group. The highest group used here, 30, gives 31 << 2 = 124, which still ends just
// below the toggle bit, 1 << 7.
constexpr uint32_t group(uint32_t g) { return (g + 1) << 2; }
constexpr uint32_t setA(uint32_t mask) { return mask << 10; }

class Keys : public PropTest {
protected:
    Actor shot{};  // the hit's source: a shot with its velocity first in its fields

    // The key is looked up by its impl and not by entity index, and a level that made no key gives
    // null, which hitAt reports as a failure.
    Actor* openKey(uint32_t param) {
        add(kKeyKind, 120, 176, param);
        open(40);
        openTotummySys(levelId);
        t::setPuzzleSolution(true, false, 63, 0);
        // A key with the usual near rectangle is made at once, for the whole visit.
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &ck::ClockworkKeyImpl) return a;
        return nullptr;
    }
    // Calls the key's hit directly, so a turn's effects can be checked before any frame has run.
    // The key reads vx from the first four bytes of the source's data and vy from the next four,
    // in 1/256 pixel a frame.
    uint32_t hitAt(Actor* key, int32_t vx, int32_t vy) {
        // ADD_FAILURE records the failure but does not leave the function, and gtest's fatal
        // assertions need a void return, hence the separate return below.
        if (!key) ADD_FAILURE() << "no key";
        if (!key) return 0;
        __builtin_memcpy(shot.data, &vx, 4);
        __builtin_memcpy(shot.data + 4, &vy, 4);
        shot.body = {key->body.x, key->body.y, 4, 4};
        const HitInfo info{.kind = systems::actors::hkShot, .source = &shot, .damage = 1, .player = 0};
        return ck::ClockworkKeyImpl.hit(key, &info);
    }
};

TEST_F(Keys, TheShotMustBeFasterThanTwoPixelsAFrameAlongTheSwing) {
    struct Case {
        const char* name;
        uint32_t param;
        int32_t vx, vy;
        uint8_t state;
    } cases[] = {
        {"upright, rightwards", 0, 513, 0, ck::ksForward},
        {"upright, exactly 2 px", 0, 512, 0, ck::ksIdle},
        {"upright, leftwards", 0, -513, 0, ck::ksBackward},
        {"upright, exactly 2 px left", 0, -512, 0, ck::ksIdle},
        {"upright ignores a fall", 0, 0, 2000, ck::ksIdle},
        {"lying, downwards", kLying, 0, 600, ck::ksForward},
        {"lying, upwards", kLying, 0, -600, ck::ksBackward},
        {"lying the other way, downwards", kLying | 1, 0, 600, ck::ksBackward},
        {"lying the other way, upwards", kLying | 1, 0, -600, ck::ksForward},
        {"lying ignores a sideways shot", kLying, 2000, 0, ck::ksIdle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs fresh modules, because the expected codes count from 0 and an earlier
        // case's turn would carry over.
        restartModules();
        entities.clear();
        Actor* key = openKey(c.param | setA(1));
        EXPECT_EQ(hitAt(key, c.vx, c.vy), 0u);
        EXPECT_EQ(ck::keyOf(key).state, c.state);
        // A component's position is a base-4 digit of the code: one step forward from 0 gives 1,
        // one step back wraps to 3.
        const int64_t expected = c.state == ck::ksForward ? 1 : c.state == ck::ksBackward ? 3 : 0;
        EXPECT_EQ(t::getTotummyCode(0), expected);
    }
}

TEST_F(Keys, HitsAreIgnoredForTwentyTwoFramesAndWithoutASource) {
    Actor* key = openKey(setA(1));
    const HitInfo sourceless{.kind = systems::actors::hkSlash, .source = nullptr, .damage = 12, .player = 0};
    ck::ClockworkKeyImpl.hit(key, &sourceless);
    // An ignored hit starts no cooldown either, so the next hit is taken in the same frame.
    EXPECT_EQ(ck::keyOf(key).cooldown, 0);
    hitAt(key, 1024, 0);
    EXPECT_EQ(t::getTotummyCode(0), 1);
    frames(21);
    hitAt(key, 1024, 0);  // still cooling down
    EXPECT_EQ(t::getTotummyCode(0), 1);
    frame();
    hitAt(key, 1024, 0);
    EXPECT_EQ(t::getTotummyCode(0), 2);
}

TEST_F(Keys, ComponentsTurnStaggeredAndCountersStep) {
    // Components 0 and 2 of set A, component 2 reversed; counters 1 and 3.
    Actor* key = openKey(setA(0b101) | 0b100u << 16 | 0b1010u << 24);
    t::setTotummyAuxMaxState(1, 5);
    t::setTotummyAuxMaxState(3, 5);
    hitAt(key, 1024, 0);
    // Component 2 is the digit worth 16, so its backward step to 3 adds 48 to component 0's 1. The
    // code changes with the hit, while the pictures checked below follow over later frames.
    EXPECT_EQ(t::getTotummyCode(0), 3 * 16 + 1);  // 0 right, 2 left
    EXPECT_EQ(t::getTotummyAuxState(1), 1);
    EXPECT_EQ(t::getTotummyAuxState(3), 1);
    EXPECT_EQ(t::getTotummyAuxState(0), 0);
    frame();
    EXPECT_EQ(t::getTotummyAnimFrame(0, 2), 15);  // at once
    EXPECT_EQ(t::getTotummyAnimFrame(0, 0), 0);   // 4 frames later
    frames(3);
    EXPECT_EQ(t::getTotummyAnimFrame(0, 0), 1);
    frames(30);
    // By now 34 frames have passed, so the 22-frame cooldown is over. Component 0 steps from 1
    // back to 0, and the reversed component 2 steps from 3 up and wraps to 0.
    hitAt(key, -1024, 0);  // backwards: the other ways, counters down
    EXPECT_EQ(t::getTotummyCode(0), 0);
    EXPECT_EQ(t::getTotummyAuxState(1), 0);
}

TEST_F(Keys, AHeldGroupStaysOnFiftyFramesAfterTheLastHit) {
    Actor* key = openKey(group(4));
    hitAt(key, 1024, 0);
    EXPECT_TRUE(world::state.switchNext & 1u << 4);
    EXPECT_TRUE(key->flags & systems::actors::afNeverDespawn);
    frames(30);
    // 30 frames is past the cooldown but within the hold. The hold restarts in full, so the group
    // goes off 80 frames after the first hit and not 50.
    hitAt(key, 1024, 0);  // a second turn keeps it on
    frames(49);
    EXPECT_TRUE(world::state.switchNext & 1u << 4);
    frame();
    EXPECT_FALSE(world::state.switchNext & 1u << 4);
    EXPECT_FALSE(key->flags & systems::actors::afNeverDespawn);
}

TEST_F(Keys, AToggleKeyFlipsItsGroupOnEveryTurn) {
    Actor* key = openKey(group(2) | 1u << 7);
    hitAt(key, 1024, 0);
    EXPECT_TRUE(world::state.switchNext & 1u << 2);
    // Longer than both the cooldown and the 50 frames after which a held group would go off.
    frames(60);
    EXPECT_TRUE(world::state.switchNext & 1u << 2);  // never cleared by itself
    hitAt(key, 1024, 0);
    EXPECT_FALSE(world::state.switchNext & 1u << 2);
}

TEST_F(Keys, ABackwardTurnAlsoSetsTheGroupSixteenAboveWhereItFits) {
    struct Case {
        uint32_t g;
        // Group 15 reaches the mask's last bit, 15 + 16 = 31. From 16 on the second group would be
        // 32 or more, outside the 32-bit mask, so only the key's own bit is set.
        uint32_t expected;
    } cases[] = {{3, 1u << 3 | 1u << 19}, {15, 1u << 15 | 1u << 31}, {16, 1u << 16}, {30, 1u << 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.g);
        restartModules();
        entities.clear();
        Actor* key = openKey(group(c.g));
        // Cleared so that the comparison covers the whole mask and a stray bit fails it too.
        world::state.switchNext = 0;
        hitAt(key, -1024, 0);
        EXPECT_EQ(world::state.switchNext, c.expected);
    }
}

TEST_F(Keys, ATurnPlaysItsAnimationAndGoesIdle) {
    // With param 0 the key has no group, components or counters, yet it still turns and plays its
    // animation.
    Actor* key = openKey(0);
    hitAt(key, 1024, 0);
    EXPECT_EQ(ck::keyOf(key).anim, korri::graphics::animClockworkKeyForward);
    frames(40);
    EXPECT_EQ(ck::keyOf(key).state, ck::ksIdle);
    EXPECT_EQ(ck::keyOf(key).anim, korri::graphics::animClockworkKeyIdle);
}

}  // namespace
}  // namespace proptest
