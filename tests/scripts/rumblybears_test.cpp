// The bear duo in the rumbly cave's core, in the booted game: the arrival
// from the fall (the film, Planck's order, the blow) and the short one on
// foot after a defeat, the fight started halfway through the camera's
// narrowing (or at its finale for quick fights), and the end: the missiles
// burst, Planck's farewell with the player looking up at him, the bounds
// let go, the achievement and the story bit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/homingmissile.h"
#include "actors/npcs/planck.h"
#include "actors/ostrovanboss/bear.h"
#include "actors/ostrovanboss/coordinator.h"
#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "rumblyjungle_fixture.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "systems/bosshealthbar.h"
#include "systems/overlay.h"
#include "systems/player.h"
#include "systems/player/scripted.h"
#include "systems/world.h"

namespace {

using test::RumblyJungle;
namespace bears = actors::ostrovanboss;
namespace cam = drune::systems::camera;
namespace player = systems::player;
namespace steps = scripts::steps;
using systems::actors::Actor;
using Ids = std::vector<int32_t>;

constexpr int32_t kArenaPillar = 400, kFallPoint = 405;
constexpr unsigned kCoreFallen = 26, kBearsBeaten = 26;

std::vector<Actor*> all(const systems::actors::ActorImpl* kind) {
    std::vector<Actor*> found;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == kind) found.push_back(a);
    return found;
}
drune::types::Vec2i topLeft(const Actor* a) {
    return {static_cast<int32_t>(a->body.x >> 8), static_cast<int32_t>(a->body.y >> 8)};
}

class RumblyBears : public RumblyJungle {
protected:
    // Back in the core after a defeat: at the fall's save point, on the ledge
    // where the arrival's trigger stands, the fight not won.
    void enterAfterADefeat(bool quick = false) {
        enterAt(kFallPoint, [] { savedata::setBit(savedata::sav.questActive, kCoreFallen); });
        systems::world::state.quickBossFights = quick;
    }
    // What the frame in which the input came back showed.
    struct AtUnlock {
        int frame = -1;
        uint8_t phase = 0;
        uint16_t bar = 0;
        drune::types::Vec2i mix{};
        cam::Bounds bounds{};
        drune::types::Vec2i dravik{}, kestrin{};  // their bodies' top-left
    };
    // The arrival, started by its trigger (or by its starter when the
    // trigger has not fired), played to its end; the lines said.
    AtUnlock arrive(Ids* lines = nullptr) {
        said.clear();
        if (!scriptRunning()) start("runMeetBearsInRumblyCore");
        AtUnlock at;
        for (int n = 0; n < 6000 && scriptRunning(); ++n) {
            if (systems::cutscene::bools & systems::cutscene::cbWaitingForAdvance && !revealing())
                confirm();
            else
                frame();
            if (at.frame < 0 && inputLock() == 0 && systems::bosshealthbar::state.bossHealthbarSys) {
                at.frame = n;
                at.phase = bears::state.fight.phase;
                at.bar = systems::bosshealthbar::state.bossHealthbarSys->bars[0].maximum;
                at.mix = cam::customMix;
                at.bounds = cam::cameraBounds;
                if (Actor* a = bears::state.fight.bearA.get()) at.dravik = topLeft(a);
                if (Actor* b = bears::state.fight.bearB.get()) at.kestrin = topLeft(b);
            }
        }
        EXPECT_FALSE(scriptRunning());
        EXPECT_EQ(inputLock(), 0);
        if (lines)
            for (const Line& l : said) lines->push_back(l.text);
        return at;
    }
    // The fight under way on the arena's pillar: the coordinator, the bar
    // and both bears, the camera in the arena.
    void fightUnderWay(int32_t playerCentreX) {
        enterAt(kArenaPillar, [] { savedata::setBit(savedata::sav.questActive, kCoreFallen); });
        bears::openOstrovanBossCoordinator();
        openBossHealthbarSys();
        systems::bosshealthbar::show(20);
        Actor* dravik = systems::actors::createImpl(&bears::BossBearImpl, {100 * 256, 848 * 256}, 0);
        Actor* kestrin = systems::actors::createImpl(&bears::BossBearImpl, {320 * 256, 848 * 256}, 4);
        bears::assignActors(dravik, kestrin);
        cam::cameraBounds = {-20, 0, 452, 1024};
        cam::customMix = {128, 64};
        auto& b = player::state.body;
        b.x = (playerCentreX - b.w / 2) * 256;
        player::state.oldPos.x = b.x;
        frame();
    }
};

TEST_F(RumblyBears, AfterADefeatTheBearsTeleportInAndTheFightStartsWhileTheCameraStillNarrows) {
    enterAfterADefeat();
    Ids lines;
    const AtUnlock at = arrive(&lines);
    EXPECT_EQ(lines, Ids{}) << "no Planck, no order";
    EXPECT_TRUE(all(&actors::npcs::PlanckImpl).empty());

    const std::vector<Actor*> duo = all(&bears::BossBearImpl);
    ASSERT_EQ(duo.size(), 2u);
    Actor* dravik = bears::state.fight.bearA.get();
    Actor* kestrin = bears::state.fight.bearB.get();
    ASSERT_TRUE(dravik && kestrin);
    EXPECT_EQ(bears::view(dravik).bearIndex, 0);
    EXPECT_EQ(bears::view(kestrin).bearIndex, 1);
    EXPECT_EQ(at.dravik.x, 75);
    EXPECT_EQ(at.kestrin.x, 336);

    // Input free, bar 20 and phase 1 at k = 16: the mix halfway, the bounds
    // 17 px in of their 33.
    EXPECT_EQ(at.phase, bears::phGrenadierAndShooter);
    EXPECT_EQ(at.bar, 20);
    EXPECT_EQ(at.mix, (drune::types::Vec2i{64, 32}));
    EXPECT_EQ(at.bounds, (cam::Bounds{-36, -16, 468, 1040}));
    // The narrowing ends in the arena.
    EXPECT_EQ(cam::customMix, (drune::types::Vec2i{128, 64}));
    EXPECT_EQ(cam::cameraBounds, (cam::Bounds{-20, 0, 452, 1024}));
    EXPECT_EQ(player::state.camCenterDisplacement.y, -5120);
}

TEST_F(RumblyBears, QuickFightsStartAtTheFinale) {
    enterAfterADefeat(true);
    EXPECT_EQ(arrive().phase, bears::phFinale);
}

TEST_F(RumblyBears, TheArrivalDoesNothingOnceTheFightIsWon) {
    enterAt(kArenaPillar, [] { setQuestDone({kBearsBeaten}); });
    systems::overlay::state.pausingDisabled = true;
    EXPECT_EQ(run("runMeetBearsInRumblyCore"), Ids{});
    EXPECT_FALSE(systems::overlay::state.pausingDisabled);
    EXPECT_EQ(bears::state.ostrovanBossCoordinator, nullptr);
}

TEST_F(RumblyBears, RollingInFromTheFallPlaysTheFilmPlancksOrderAndTheBlow) {
    enterAt(kArenaPillar, [] { savedata::setBit(savedata::sav.questActive, kCoreFallen); });
    player::state.vel = {-384, -640};
    player::state.hflip = true;
    player::beginRolling();
    bool filmPlayed = false, planckSeen = false, shieldBroken = false;
    int rollingAfterPlanck = 0;
    const Ids ids = run("runMeetBearsInRumblyCore", [&] {
        filmPlayed |= drune::scenes::status == drune::scenes::ssSubscene;
        planckSeen |= !all(&actors::npcs::PlanckImpl).empty();
        shieldBroken |= player::state.shieldRegenTimer > 0;
        rollingAfterPlanck += planckSeen && all(&actors::npcs::PlanckImpl).empty() &&
                              player::state.mode == player::pmRolling;
    });
    EXPECT_EQ(ids, (Ids{1298, 1299, 1300}));
    EXPECT_EQ(said[0].avatar, 13);
    EXPECT_EQ(said[1].avatar, 1);
    EXPECT_EQ(said[2].avatar, 13);
    EXPECT_TRUE(filmPlayed);
    EXPECT_TRUE(planckSeen);
    EXPECT_TRUE(all(&actors::npcs::PlanckImpl).empty()) << "Planck teleported away";
    EXPECT_TRUE(shieldBroken) << "Dravik's blow";
    EXPECT_GT(rollingAfterPlanck, 0) << "the blow sends the player rolling";
    ASSERT_NE(bears::state.fight.bearA.get(), nullptr);
    ASSERT_NE(bears::state.fight.bearB.get(), nullptr);
    EXPECT_EQ(bears::state.fight.phase, bears::phGrenadierAndShooter);
}

TEST_F(RumblyBears, TheEndBurstsTheMissilesAndPlanckCallsTheBearsOff) {
    struct Case {
        const char* name;
        int32_t playerCentreX;  // Planck's centre is at 216
        uint8_t aim;
    };
    const Case cases[] = {{"under Planck", 224, 1}, {"away from Planck", 270, 3}, {"just out of reach", 202, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fightUnderWay(c.playerCentreX);
        for (int i = 0; i < 2; ++i)
            systems::actors::createImpl(&actors::homingmissile::HomingMissileImpl, {(150 + 60 * i) * 256, 800 * 256}, 0);
        ASSERT_EQ(all(&actors::homingmissile::HomingMissileImpl).size(), 2u);
        host.storefront.clear();

        uint8_t aimDuringLines = 0;
        int64_t widest = 0;
        bool missilesGoneAtOnce = false;
        int n = 0;
        const Ids ids = run("runRumblyCaveBattleOver", [&] {
            if (n++ == 0) missilesGoneAtOnce = all(&actors::homingmissile::HomingMissileImpl).empty();
            if (!said.empty() && said.back().text == 1301) aimDuringLines = player::scripted.forceAim;
            widest = std::max(widest, cam::cameraBounds.right - cam::cameraBounds.left);
        });
        EXPECT_TRUE(missilesGoneAtOnce);
        EXPECT_EQ(ids, (Ids{1301, 1302, 1303, 1304}));
        EXPECT_EQ(said[3].avatar, 2);
        EXPECT_EQ(aimDuringLines, c.aim);
        EXPECT_EQ(player::scripted.forceAim, 0);
        // The bounds widen by 40 px a side, then go.
        EXPECT_EQ(widest, 472 + 80);
        EXPECT_EQ(cam::cameraBounds, cam::Bounds{});
        EXPECT_TRUE(all(&actors::npcs::PlanckImpl).empty());
        for (Actor* bear : all(&bears::BossBearImpl)) EXPECT_EQ(bears::view(bear).state, bears::bsHidden);
        EXPECT_EQ(storefront(), std::vector<std::string>{"ACH_BOSS_BEARS"});
        EXPECT_TRUE(questDone(kBearsBeaten));
    }
}

}  // namespace
