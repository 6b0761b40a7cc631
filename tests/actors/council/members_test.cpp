// The council members: the clash of two dashing members and a lone dash
// passing through, which hits hurt (the hyper beam always, a shot only while
// stunned), the beam's damage and its cooldown, the beams a charged member
// fires by difficulty, health and bars, the stun's daze stars, the way a
// turn reads, and the death path to the exit.
#include <gtest/gtest.h>

#include <string>

#include "actors/hyperbeam.h"
#include "korri/graphics/gfxnames.h"
#include "shaft_fixture.h"

namespace counciltest {
namespace {

namespace gfx = korri::graphics;
namespace bar = systems::bosshealthbar;
using CouncilMembers = Shaft;
using council::Action;

constexpr uint8_t kShot = systems::actors::hkShot, kBeam = systems::actors::hkHyperBeam;

// Runs a member's updates alone until a test holds or the frames run out;
// true when it held.
template <class Test>
bool stepUntil(Actor* a, int most, Test test) {
    // Tests before each update, so a condition that already holds costs no update, and once more
    // after the last: at most `most` updates and one test more. The actor has to survive the run,
    // since its impl is used each time round.
    for (int i = 0; i < most; ++i) {
        if (test()) return true;
        a->impl->update(a);
    }
    return test();
}

// The members stand 30 px apart, face each other and move at 1200. Just the first is stepped, yet
// both must end up stunned: whichever updates first settles the clash for the pair.
TEST_F(CouncilMembers, TwoDashingMembersClashBothStunnedBouncingApartAndALoneDashPassesThrough) {
    struct Case {
        const char* what;
        uint8_t otherAction;
        bool clash;
    };
    const Case cases[] = {{"both dashing", council::caDash, true},
                          {"the other idle", council::caIdle, false},
                          {"the other stunned", council::caStunned, false},
                          {"the other winding up", council::caWindUp, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        openShaft();
        Actor* a = member(0, 200, 300, council::caDash, false);
        Actor* b = member(1, 230, 300, c.otherAction, true);
        // Set after the members are made, so these speeds replace whatever starting the action
        // gave them.
        m(a).vel.x = 1200;
        m(b).vel.x = -1200;
        step(a);
        if (c.clash) {
            EXPECT_EQ(m(a).action, council::caStunned);
            EXPECT_EQ(m(b).action, council::caStunned);
            // Each is thrown back the way it came: the one that was heading right now moves left,
            // and the other the reverse.
            EXPECT_EQ(m(a).vel.x, -512);
            EXPECT_EQ(m(b).vel.x, 512);
            EXPECT_NE(council::state.dazes[0], nullptr);
            EXPECT_NE(council::state.dazes[1], nullptr);
        } else {
            EXPECT_EQ(m(a).action, council::caDash);
            EXPECT_EQ(m(b).action, c.otherAction);
            // A dash still gathers speed, so a value above 1200 shows that it went on without a
            // bounce.
            EXPECT_GT(m(a).vel.x, 1200);
        }
    }
}

TEST_F(CouncilMembers, ABeamAlwaysHurtsAShotOnlyAStunnedMember) {
    struct Case {
        uint8_t action;
        uint8_t kind;
        int64_t damage;
        uint32_t result;
        int32_t lost;
    };
    // A result of 0 means the hit was accepted and 4 that it had no effect. The beam takes one and
    // a half times its damage, rounded down: 20 costs 30, 12 costs 18 and 1 costs 1.
    const Case cases[] = {
        {council::caDash, kShot, 6, 4, 0},       {council::caIdle, kShot, 6, 4, 0},
        {council::caStunned, kShot, 6, 0, 6},    {council::caStunned, systems::actors::hkSlash, 12, 0, 12},
        {council::caDash, kBeam, 20, 0, 30},     {council::caStunned, kBeam, 12, 0, 18},
        {council::caOrbit, kBeam, 1, 0, 1},      {council::caDash, kBeam, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("action " + std::to_string(c.action) + " kind " + std::to_string(c.kind) + " damage " +
                     std::to_string(c.damage));
        nextCase();
        openShaft(1);
        Actor* a = member(0, 200, 300, c.action);
        const int32_t health = m(a).health;
        EXPECT_EQ(hitWith(a, c.kind, c.damage), c.result);
        EXPECT_EQ(health - m(a).health, c.lost);
        // The flash follows the result and not the loss: a beam of 0 damage is accepted and
        // flashes, but costs nothing and so skips the check for a hurt animation.
        EXPECT_EQ(m(a).hurtFlash, c.result == 0 ? 19 : 0);
        if (c.lost > 0) {
            const uint16_t anim = actors::prop::animId(m(a).anim);
            EXPECT_TRUE(anim == gfx::animCouncilHurtA || anim == gfx::animCouncilHurtB);
        }
    }
}

// The beam strikes again on each of the next four frames without effect, and the strike on the
// fifth counts. That also shows that an ignored hit doesn't restart the cooldown, or the fifth
// would be lost too.
TEST_F(CouncilMembers, ASecondBeamHitWithinFiveFramesDoesNothing) {
    openShaft(1);
    Actor* a = member(0, 200, 300, council::caDash);
    const int32_t full = m(a).health;
    EXPECT_EQ(hitWith(a, kBeam, 20), 0u);
    EXPECT_EQ(m(a).health, full - 30);
    for (int i = 0; i < 4; ++i) {
        step(a);
        hitWith(a, kBeam, 20);
        EXPECT_EQ(m(a).health, full - 30) << "frame " << i + 1;
    }
    step(a);
    hitWith(a, kBeam, 20);
    EXPECT_EQ(m(a).health, full - 60);
}

TEST_F(CouncilMembers, HealthAndBarsByDifficultyAndQuickFights) {
    struct Case {
        int difficulty;
        bool quick;
        int32_t health;
    };
    // A bar unit is six points of health, rounded up: 54 gives 9, 84 gives 14 and 6 gives 1. A
    // quick fight lowers the health but leaves the bar's maximum at 9 or 14, so its bar starts
    // nearly empty.
    const Case cases[] = {{0, false, 54}, {1, false, 84}, {2, false, 84}, {0, true, 6}, {2, true, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.difficulty) + (c.quick ? " quick" : ""));
        nextCase();
        openShaft(c.difficulty);
        // Must be set before the fight opens, because the members get their health as they are
        // created.
        world::state.quickBossFights = c.quick;
        openCouncilBossFightSys();
        const auto* bars = bar::state.bossHealthbarSys;
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->barCount, 3);
        for (int i = 0; i < 3; ++i) {
            Actor* a = council::state.members[i].get();
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(m(a).health, c.health);
            EXPECT_EQ(m(a).index, i);
            EXPECT_EQ(bars->bars[i].maximum, c.difficulty == 0 ? 9 : 14);
            EXPECT_EQ(bars->bars[i].value, std::min<int>((c.health + 5) / 6, bars->bars[i].maximum));
        }
        // A stunned member's bar drops by the shot's units of six.
        Actor* second = council::state.members[1].get();
        // Stunned first, since a shot does nothing to a member in another state such as idle or
        // dashing. The bar then goes from 14 to 13 or from 9 to 8, and in a quick fight from 1 to
        // 0.
        council::setAction(second, council::caStunned);
        hitWith(second, kShot, 6);
        EXPECT_EQ(bars->bars[1].value, std::min<int>((c.health - 6 + 5) / 6, bars->bars[1].maximum));
        // The world state outlives the case, so the flag is put back for whatever runs next.
        world::state.quickBossFights = false;
    }
}

// A charged member aims and fires its beam twice on the easiest setting,
// three times otherwise, then recovers and winds up to dash.
TEST_F(CouncilMembers, AChargedMemberFiresTwiceOnDifficulty0ElseThreeTimes) {
    for (int difficulty : {0, 1, 2}) {
        SCOPED_TRACE(difficulty);
        nextCase();
        openShaft(difficulty);
        Actor* a = member(0, 150, 400, council::caGather);
        // Eight fragments lie on the member's centre and one step takes them all. Eight is just
        // enough to charge; the test after this one shows that seven is not.
        for (int i = 0; i < 8; ++i) council::createFragment(council::centreOf(a), {});
        step(a);
        EXPECT_EQ(m(a).count, 8);
        EXPECT_TRUE(m(a).flags & council::mfCharged);
        EXPECT_EQ(liveOf(&council::ChargedEffectImpl), 1);
        int beams = 0;
        // Beams are counted by change of pointer: one that is present and differs from last
        // frame's is new. A frame without a beam clears last, so a beam that reuses the same actor
        // slot after a gap still counts.
        Actor* last = nullptr;
        for (int f = 0; f < 800 && m(a).action != council::caWindUp; ++f) {
            held();
            Actor* beam = m(a).beam.get();
            if (beam && beam != last) ++beams;
            last = beam;
        }
        // Tells a finished attack from one that ran out of the 800 frames.
        EXPECT_EQ(m(a).action, council::caWindUp);
        EXPECT_EQ(beams, difficulty == 0 ? 2 : 3);
    }
}

TEST_F(CouncilMembers, GatheringWithTooFewFragmentsWindsUpUncharged) {
    openShaft();
    Actor* a = member(0, 150, 400, council::caGather);
    for (int i = 0; i < 7; ++i) council::createFragment(council::centreOf(a), {});
    // 60 px away is too far to be taken in this step, so the count stays at 7, but near enough to
    // be drawn in. It lies to the member's right, hence the negative pull.
    Actor* far = council::createFragment({council::centreOf(a).x + px(60), council::centreOf(a).y}, {});
    step(a);
    EXPECT_EQ(m(a).count, 7);
    EXPECT_FALSE(m(a).flags & council::mfCharged);
    // The far one is drawn toward the member's chest.
    EXPECT_LT(systems::actors::dataOf<FallingFragment>(far).pullX, 0);
    // Without the charge there is no beam to fire, but the member must still move on and not wait
    // for an eighth fragment.
    EXPECT_TRUE(stepUntil(a, 120, [&] { return m(a).action == council::caWindUp; }));
}

// Entering the stunned state creates the stars, 24 px above the member's centre, and leaving it
// must clear the pointer to them.
TEST_F(CouncilMembers, AStunnedMemberBlinksItsStarsThenLeavesAway) {
    openShaft();
    Actor* a = member(0, 150, 400, council::caStunned);
    ASSERT_NE(council::state.dazes[0], nullptr);
    EXPECT_EQ(council::state.dazes[0]->state, systems::dazefx::dsShown);
    EXPECT_EQ(council::state.dazes[0]->y, centre(a).y - 24);
    // stepUntil returns on the first frame the blinking is seen, so the timer read next is its
    // value at the change. With 59 left, the 80 updates allowed below are enough for the stun to
    // end.
    EXPECT_TRUE(stepUntil(a, 50, [&] { return council::state.dazes[0]->state == systems::dazefx::dsBlinking; }));
    EXPECT_EQ(m(a).timer, 59);
    EXPECT_TRUE(stepUntil(a, 80, [&] { return m(a).action == council::caLeave; }));
    EXPECT_EQ(council::state.dazes[0], nullptr);
    // Left of the centre line it leaves to the left.
    EXPECT_TRUE(council::facingLeft(a));
}

// Facing and drawing are separate: facingLeft answers for the new direction from the start, while
// the picture stays unflipped until the turning animation gets there. Code that needs the
// direction during a turn can't go by the sprite.
TEST_F(CouncilMembers, ATurnFacesTheNewWayAtOnceAndFlipsOnItsThirdPicture) {
    openShaft();
    Actor* a = member(0, 150, 400, council::caIdle, false);
    council::doTurn(a, gfx::animCouncilDash);
    EXPECT_TRUE(council::facingLeft(a));
    EXPECT_FALSE(figureFlipped(a));
    int frames = 0;
    while (!figureFlipped(a) && frames < 10) {
        step(a);
        ++frames;
        EXPECT_TRUE(council::facingLeft(a));
    }
    // Two pictures of two frames fill four updates, so the fifth is the first to show the third.
    EXPECT_EQ(frames, 5);  // from the first update, two pictures of two frames, then the third
    // The animation handed to doTurn takes over when the turn is done.
    EXPECT_TRUE(stepUntil(a, 10, [&] { return actors::prop::animId(m(a).anim) == gfx::animCouncilDash; }));
    EXPECT_TRUE(council::facingLeft(a));
}

TEST_F(CouncilMembers, ADyingMemberLosesItsStarsFliesToItsExitExplodingAndHidesOnceTheCameraLetsGo) {
    openShaft(1);
    // The quick setting is on just while the member is made, which leaves it 6 health, so that a
    // single shot of 6 kills it.
    world::state.quickBossFights = true;
    Actor* a = member(0, 200, 400, council::caStunned, true);
    world::state.quickBossFights = false;
    // Checked before the hit, so the null afterwards means that dying removed the stars and not
    // that there were none.
    ASSERT_NE(council::state.dazes[0], nullptr);
    hitWith(a, kShot, 6);
    EXPECT_EQ(m(a).health, 0);
    EXPECT_EQ(m(a).action, council::caDying);
    EXPECT_EQ(council::state.dazes[0], nullptr);
    EXPECT_EQ(m(a).target.x, px(566));  // facing left: out to the right
    EXPECT_EQ(hitWith(a, kShot, 6), 0u);  // nothing more to take
    // A dying member refuses other actions; otherwise a late change of state could bring it back
    // into the fight.
    council::setAction(a, council::caLeave);
    EXPECT_EQ(m(a).action, council::caDying);  // only hiding ends dying
    // Remembered across frames, because the debris may be gone by the time the member hides.
    bool exploded = false;
    for (int f = 0; f < 600 && m(a).action == council::caDying; ++f) {
        held();
        exploded = exploded || liveDebris() > 0;
    }
    EXPECT_TRUE(exploded);
    EXPECT_EQ(m(a).action, council::caHidden);
    // Compared with the exit at 566 less a margin of 64, not the exit itself.
    EXPECT_GE(centre(a).x, 566 - 64);  // as near as the drag lets it come
    // The pull on the camera has to be down to zero when the member hides, or the view would be
    // left leaning toward something no longer drawn.
    EXPECT_EQ(m(a).cameraWeight, 0);
    EXPECT_TRUE(a->flags & systems::actors::afNoDraw);
}

}  // namespace
}  // namespace counciltest
