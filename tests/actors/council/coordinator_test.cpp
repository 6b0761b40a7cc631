// The council fight's coordinator: what the opening does, the entries one at
// a time on alternating sides, the attack cycle for three, two and one
// living members and its fallbacks, the rain's timings, members and
// fragments keeping their places on the screen over the shaft's wrap, the
// camera turning toward a hurt member and back, and the closing script after
// the victory delay (kept waiting while another script runs).
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "shaft_fixture.h"
#include "systems/camerapreupdate.h"
#include "systems/playerinput.h"

namespace counciltest {
namespace {

namespace cam = drune::systems::camera;
using council::CouncilBossFightSys;


void busyFor30Frames(drune::lib::lcoro::Coro&) { systems::cutscene::wait(30); }

class CouncilCoordinator : public Shaft {
protected:
    CouncilBossFightSys* s = nullptr;

    void openFight(int difficulty = 1, int64_t playerY = 400) {
        openShaft(difficulty, 256, playerY);
        openCouncilBossFightSys();
        s = council::councilBossFightSys;
        ASSERT_NE(s, nullptr);
    }
    Actor* mem(int i) const { return council::state.members[i].get(); }
    // One update of the coordinator alone, no fragment drifting in.
    void tick() {
        s->fragmentCounter = INT64_MIN / 2;
        s->procs->update(s);
    }
    void kill(int i) {
        m(mem(i)).health = 0;
        council::setAction(mem(i), council::caHidden);
    }
    void enterAll() {
        for (int i = 0; i < 3; ++i) m(mem(i)).flags |= council::mfEntered;
    }
    // Every living member back to hidden, as when its attack has run out.
    void allHidden() {
        for (int i = 0; i < 3; ++i)
            if (!council::isDead(mem(i))) council::setAction(mem(i), council::caHidden);
    }
    static bool closingFade() {
        namespace tr = drune::systems::transition;
        return tr::transitionSys && tr::transitionSys->closing;
    }
    int logged(const std::string& line) const { return static_cast<int>(std::count(host.logs.begin(), host.logs.end(), line)); }
};

TEST_F(CouncilCoordinator, TheOpeningSetsThePlayerFallingAndTheMembersHiddenBelowIt) {
    openFight();
    EXPECT_EQ(s->order, 90);
    EXPECT_TRUE(player::state.flags & player::pfFreeFall);
    EXPECT_FALSE(player::state.canJump);
    EXPECT_GE(savedata::sav.coreStage, 3);
    EXPECT_EQ(s->landingTimer, 80);
    EXPECT_EQ(s->state, council::fsPause);
    EXPECT_EQ(s->memberCount, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m(mem(i)).action, council::caHidden);
        EXPECT_EQ(centre(mem(i)).y, (playerCentre().y >> 8) + 400);
    }
    EXPECT_EQ(cam::customMix.x, 84);
    EXPECT_EQ(systems::camerapreupdate::code, &council::councilCameraShenanigans);
    // The landing holds the fight for 80 frames.
    const uint8_t stateBefore = s->state;
    const int64_t timer = s->stateTimer;
    for (int i = 0; i < 79; ++i) tick();
    EXPECT_EQ(s->stateTimer, timer);
    tick();
    EXPECT_EQ(s->landingTimer, 0);
    tick();
    EXPECT_EQ(s->state, stateBefore);
    EXPECT_EQ(s->stateTimer, timer - 1);
    s->procs->close(s);
    EXPECT_EQ(council::councilBossFightSys, nullptr);
    EXPECT_FALSE(player::state.flags & player::pfFreeFall);
}

// The level can change while the player is still landing (the view over the
// cliff takes the first arrival): the input lock the landing holds goes too.
TEST_F(CouncilCoordinator, ClosingDuringTheLandingGivesThePlayersInputBack) {
    openShaft();
    const int64_t before = systems::playerinput::inputLock;
    openCouncilBossFightSys();
    s = council::councilBossFightSys;
    EXPECT_EQ(systems::playerinput::inputLock, before + 1);
    for (int i = 0; i < 30; ++i) tick();
    s->procs->close(s);
    EXPECT_EQ(systems::playerinput::inputLock, before);
    // Closed after the landing, the lock is already back.
    openCouncilBossFightSys();
    s = council::councilBossFightSys;
    for (int i = 0; i < 80; ++i) tick();
    EXPECT_EQ(systems::playerinput::inputLock, before);
    s->procs->close(s);
    EXPECT_EQ(systems::playerinput::inputLock, before);
}

TEST_F(CouncilCoordinator, MembersEnterOneAtATimeOnAlternatingSides) {
    openFight();
    const int32_t base = s->cameraY;
    const int64_t xs[3] = {356, 156, 356};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        council::nextState();
        EXPECT_EQ(s->state, council::fsEnter);
        EXPECT_EQ(s->chosen, i);
        EXPECT_EQ(m(mem(i)).action, council::caEnter);
        EXPECT_EQ(centre(mem(i)).x, xs[i]);
        EXPECT_EQ(centre(mem(i)).y, (base >> 8) + 200);
        EXPECT_EQ(council::facingLeft(mem(i)), xs[i] == 356);
        EXPECT_EQ(m(mem(i)).vel.y, -256);
    }
    EXPECT_TRUE(council::allCouncilMembersEntered());
    council::nextState();
    EXPECT_EQ(s->state, council::fsPause);
    EXPECT_EQ(s->queuedState, council::fsRain);
    EXPECT_EQ(s->cycle, 0);
}

TEST_F(CouncilCoordinator, TheAttackCycleByHowManyMembersLive) {
    struct Case {
        int living;
        std::vector<int> states;
    };
    const Case cases[] = {
        {3, {5, 2, 6, 2, 6, 5, 2, 6}},
        {2, {7, 3, 6, 7, 3, 6}},
        {1, {7, 3, 7, 3}},
        {0, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.living) + " living");
        nextCase();
        openFight();
        enterAll();
        for (int i = c.living; i < 3; ++i) kill(i);
        s->state = council::fsPause;
        s->cycle = 0;
        std::vector<int> trace;
        for (size_t k = 0; k < c.states.size(); ++k) {
            council::nextState();
            trace.push_back(s->state);
            allHidden();
        }
        EXPECT_EQ(trace, c.states);
    }
}

TEST_F(CouncilCoordinator, AttacksThatNeedMoreMembersFallBackToRain) {
    struct Case {
        uint8_t state;
        int living;
        uint8_t becomes;
    };
    const Case cases[] = {{council::fsOrbit, 2, council::fsRain}, {council::fsDoubleDash, 1, council::fsRain},
                          {council::fsSingleDash, 0, council::fsRain}, {council::fsOrbit, 3, council::fsOrbit},
                          {council::fsDoubleDash, 2, council::fsDoubleDash}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + " with " + std::to_string(c.living));
        nextCase();
        openFight();
        enterAll();
        for (int i = c.living; i < 3; ++i) kill(i);
        council::setState(c.state);
        EXPECT_EQ(s->state, c.becomes);
    }
    // A beam with nobody hidden to fire it waits 40 frames instead.
    nextCase();
    openFight();
    for (int i = 0; i < 3; ++i) council::setAction(mem(i), council::caIdle);
    council::setState(council::fsBeam);
    EXPECT_EQ(s->state, council::fsPause);
    EXPECT_EQ(s->stateTimer, 40);
}

TEST_F(CouncilCoordinator, TheDoubleDashSendsTwoMembersAtEachOtherAndTheOrbitRingsThePlayer) {
    openFight();
    enterAll();
    council::setState(council::fsDoubleDash);
    std::vector<Actor*> dashing;
    for (int i = 0; i < 3; ++i)
        if (m(mem(i)).action == council::caEnter) dashing.push_back(mem(i));
    ASSERT_EQ(dashing.size(), 2u);
    EXPECT_EQ(centre(dashing[0]).x + centre(dashing[1]).x, 512);
    EXPECT_NE(council::facingLeft(dashing[0]), council::facingLeft(dashing[1]));
    EXPECT_EQ(s->stateTimer, 200);

    allHidden();
    council::setState(council::fsOrbit);
    ASSERT_EQ(s->state, council::fsOrbit);
    // A third of a turn apart, 300 px out, the first straight to the right.
    EXPECT_EQ(centre(mem(0)).x, 256 + 300);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m(mem(i)).action, council::caOrbit);
        EXPECT_TRUE(m(mem(i)).flags & council::mfOrbiting);
    }
    // Leaving the orbit lets go of every member.
    council::setState(council::fsPause);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m(mem(i)).flags & council::mfOrbiting);
}

TEST_F(CouncilCoordinator, TheRainsTimings) {
    struct Case {
        int64_t mode;
        std::vector<int64_t> at;  // state timers at which a fragment falls
        int32_t vyLow, vyHigh;
    };
    std::vector<int64_t> everyFourth, bursts;
    for (int64_t t = 120; t >= 60; t -= 4) everyFourth.push_back(t);
    for (int64_t from : {120, 90, 60})
        for (int64_t t = from; t > from - 18; t -= 3) bursts.push_back(t);
    const Case cases[] = {{0, everyFourth, 1024, 1216}, {1, everyFourth, 896, 896}, {2, bursts, 1216, 1344}};
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        nextCase();
        openFight();
        enterAll();
        s->landingTimer = 0;
        s->rainMode = (c.mode + 2) % 3;
        council::setState(council::fsRain);
        ASSERT_EQ(s->rainMode, c.mode);
        std::vector<int64_t> at;
        for (int f = 0; f < 120; ++f) {
            const int16_t before = council::spawnedFragments;
            tick();
            if (council::spawnedFragments > before) at.push_back(s->stateTimer);
        }
        EXPECT_EQ(at, c.at);
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a)) {
            if (a->impl != &council::FallingFragmentImpl) continue;
            const FallingFragment& f = systems::actors::dataOf<FallingFragment>(a);
            EXPECT_GE(f.vel.y, c.vyLow);
            EXPECT_LE(f.vel.y, c.vyHigh);
            EXPECT_NEAR(centre(a).y, (s->cameraY >> 8) + 150, 1);  // the fragment is 7 px square
            EXPECT_NEAR(centre(a).x, 256, 150);
        }
    }
}

TEST_F(CouncilCoordinator, NoRainWhileTwentyFragmentsLive) {
    openFight();
    s->landingTimer = 0;
    for (int i = 0; i < 20; ++i) council::createFragment({px(20), px(20 + i)}, {});
    s->rainMode = 1;
    council::setState(council::fsRain);
    for (int f = 0; f < 120; ++f) tick();
    EXPECT_EQ(council::spawnedFragments, 20);
}

TEST_F(CouncilCoordinator, MembersAndPulledFragmentsKeepTheirPlacesOnScreenOverTheWrap) {
    openFight(1, kShaftH * 16 - 20);  // just above the shaft's bottom
    s->landingTimer = 0;
    s->stateTimer = 1000;
    Actor* a = mem(0);
    council::setAction(a, council::caIdle);
    council::setCenter(a, {playerCentre().x + px(60), playerCentre().y + px(50)});
    Actor* f = fragmentNearPlayer(-100, 60);
    systems::actors::dataOf<FallingFragment>(f).pullX = 256;
    const int32_t height = px(kShaftH * 16);
    const int32_t c0 = player::state.airCamPos.y;
    tick();  // the coordinator's camera y is the player's from here on
    const int32_t memberOnScreen = a->body.y - c0, fragmentOnScreen = f->body.y - c0;
    // The camera falls 6 px, then 6 px more as the player passes the bottom
    // and the world (and everything in it) moves up by its height.
    player::state.airCamPos.y = c0 + px(6);
    tick();
    step(f);
    player::state.body.y += px(40);
    player::wrapAtLevelBounds();
    ASSERT_LT(player::state.body.y, px(100));
    player::state.airCamPos.y = c0 + px(12) - height;
    tick();
    step(f);
    EXPECT_EQ(council::getCamDiffY(), px(6));
    EXPECT_EQ(a->body.y - player::state.airCamPos.y, memberOnScreen);
    EXPECT_EQ(f->body.y - player::state.airCamPos.y, fragmentOnScreen);
}

TEST_F(CouncilCoordinator, TheCameraTurnsTowardAHurtMemberAndBack) {
    openFight();
    s->landingTimer = 0;
    Actor* a = mem(2);
    council::setAction(a, council::caIdle);
    council::setCenter(a, {px(470), s->cameraY + px(40)});
    council::councilCameraShenanigans();
    const int32_t restX = cam::customFocus.x;
    hitWith(a, systems::actors::hkHyperBeam, 12);
    int16_t peak = 0;
    int32_t peakFocusX = 0;
    int frames = 0;
    do {
        step(a);
        council::councilCameraShenanigans();
        if (m(a).cameraWeight > peak) {
            peak = m(a).cameraWeight;
            peakFocusX = cam::customFocus.x;
        }
        ++frames;
    } while (council::anyCouncilMembersStealingCamera() && frames < 200);
    EXPECT_EQ(peak, 192);
    EXPECT_GT(peakFocusX, restX + px(100));
    EXPECT_LT(frames, 60);
    council::councilCameraShenanigans();
    EXPECT_NEAR(cam::customFocus.x, s->baseFocusX, 256);

    // The last member's fall holds the camera harder.
    kill(0);
    kill(1);
    m(a).health = 6;
    m(a).beamHitCooldown = 0;
    hitWith(a, systems::actors::hkHyperBeam, 12);
    EXPECT_EQ(m(a).action, council::caDying);
    peak = 0;
    for (int i = 0; i < 40; ++i) {
        step(a);
        peak = std::max(peak, m(a).cameraWeight);
    }
    EXPECT_GT(peak, 300);
}

// A member killed by the beam in the middle of its dash flies out and hides,
// so the dash it was chosen for ends and the next attack comes.
TEST_F(CouncilCoordinator, AMemberKilledInItsDashStillLetsTheAttackEnd) {
    openFight(1);
    s->landingTimer = 0;
    enterAll();
    council::setState(council::fsSingleDash);
    ASSERT_EQ(s->state, council::fsSingleDash);
    Actor* chosen = mem(static_cast<int>(s->chosen));
    for (int i = 0; i < 30; ++i) held();
    m(chosen).health = 1;
    hitWith(chosen, systems::actors::hkHyperBeam, 12);
    ASSERT_EQ(m(chosen).action, council::caDying);
    int frames = 0;
    while (s->state == council::fsSingleDash && frames < 900) {
        held();
        ++frames;
    }
    EXPECT_NE(s->state, council::fsSingleDash);
    EXPECT_EQ(m(chosen).action, council::caHidden);
}

TEST_F(CouncilCoordinator, TheClosingScriptStartsAfterTheVictoryDelay) {
    for (bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "a script running" : "no script running");
        nextCase();
        openFight();
        s->landingTimer = 0;
        for (int i = 0; i < 3; ++i) kill(i);
        if (busy) systems::cutscene::startScript(busyFor30Frames);
        for (int i = 0; i < 118; ++i) tick();
        EXPECT_FALSE(closingFade());
        tick();
        EXPECT_EQ(closingFade(), !busy);
        bool faded = closingFade();
        for (int i = 0; i < 40; ++i) {
            held();
            faded = faded || closingFade();
        }
        EXPECT_TRUE(faded) << "the closing script's fade to the true core";
    }
}

}  // namespace
}  // namespace counciltest
