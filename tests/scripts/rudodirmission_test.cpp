// Rudodir's mission in the booted game: his hints once each and none for
// the hero, Tuvek and the reader in his mission, the spying on the council
// and the way on to the laboratory, the chase's long and short starts, its
// end when the chaser dies, the jump out to his results, and the mission
// levels' procedures.
#include <gtest/gtest.h>

#include <vector>

#include "actors/decor/staticsprite.h"
#include "actors/mech/trapdoor.h"
#include "actors/shardrock/shardrock.h"
#include "actors/tentacore/tentacore.h"
#include "actors/tentacore_chaser/chaser.h"
#include "scenes/rudodirresults.h"
#include "scripts/rudodirscripts.h"
#include "story_test.h"
#include "systems/debris.h"
#include "systems/world.h"

namespace {

namespace rs = scripts::rudodirscripts;
namespace actorsys = systems::actors;
namespace chaser = actors::tentacore_chaser;

constexpr int32_t kCouncilRooms = 127, kSpyingSpot = 130, kLaboratory = 11, kLabLedge = 13;
constexpr int32_t kLaboratoryLevel = 2;
constexpr uint8_t kMission = 1, kSpied = 1u << 5, kSentOn = 1u << 6;

using actorsys::Actor;

class RudodirMission : public test::StoryTest {
protected:
    // A level point entered in Rudodir's mission (or as the hero).
    void enterAs(bool rudodir, int32_t point, uint8_t flags = 0) {
        enterLevelPoint(point, [rudodir, flags] {
            systems::player::state.spawnAsRudodir = false;
            savedata::sav.modeFlags = static_cast<uint8_t>((rudodir ? kMission : 0) | flags);
        });
        settleScripts();
    }
    static int32_t levelNow() { return systems::world::state.currentLevelId; }
    static Actor* liveChaser() { return scripts::steps::firstOfKind(&chaser::TentacoreChaserImpl); }
};

// Each hint once, as Rudodir only; played as the hero none runs.
TEST_F(RudodirMission, TheHintsComeOnceAndOnlyForRudodir) {
    struct Case {
        const char* starter;
        uint8_t bit;
        Ids lines;
    };
    const Case cases[] = {
        {"runRudodirMissionIntro", 1u << 1, range(2635, 2637)},
        {"runRudodirMissionDoubleJumpTutorial", 1u << 2, range(2657, 2658)},
        {"runRudodirMissionParachuteTutorial", 1u << 3, {2659}},
        {"runRudodirMissionCloakTutorial", 1u << 4, range(2660, 2662)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.starter);
        enterAs(false, kCouncilRooms);
        EXPECT_EQ(run(c.starter), Ids{});
        EXPECT_EQ(savedata::sav.modeFlags & c.bit, 0);

        enterAs(true, kCouncilRooms);
        ASSERT_TRUE(systems::player::isPlayerRudodir());
        EXPECT_EQ(run(c.starter), c.lines);
        EXPECT_NE(savedata::sav.modeFlags & c.bit, 0);
        EXPECT_EQ(run(c.starter), Ids{}) << "once";
    }
}

// The reader refuses him: the whole exchange the first time, one line after.
TEST_F(RudodirMission, TheReaderRefusesRudodirAndTuvekDaydreams) {
    enterAs(true, kCouncilRooms);
    EXPECT_EQ(run("runRudodirTalkToAccessReader"), (Ids{2113, 2665, 2666, 2667}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{26, 81, 26, 26}));
    EXPECT_EQ(run("runRudodirTalkToAccessReader"), Ids{2667});
    EXPECT_EQ(run("runRudodirTalkToTuvek"), range(2663, 2664));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{65, 65}));
}

// The spying: the meeting's lines, then the laboratory with the spawn point,
// the switch and the trapdoors' closing glide in place; as the hero nothing.
TEST_F(RudodirMission, TheSpyingSendsRudodirOnToTheLaboratory) {
    enterAs(false, kSpyingSpot);
    EXPECT_EQ(run("runRudodirMissionSnoopOnCouncil"), Ids{});

    enterAs(true, kSpyingSpot);
    actors::trapdoor::state.scriptToRunAfterTrapdoors = nullptr;
    EXPECT_EQ(run("runRudodirMissionSnoopOnCouncil"),
              join({{2640}, range(2641, 2644), {2645}, range(2646, 2647), range(2648, 2653), {2654, 2655, 1303, 2656}}));
    EXPECT_EQ(levelNow(), kLaboratoryLevel);
    EXPECT_EQ(savedata::sav.modeFlags & (kSpied | kSentOn), kSpied | kSentOn);
    EXPECT_NE(systems::world::state.switchNext & 2u, 0u);
    EXPECT_EQ(actors::trapdoor::state.scriptToRunAfterTrapdoors, &rs::afterTrapdoorClosed);
    EXPECT_EQ(systems::player::state.spawnMode, systems::player::smScripted);
}

// The chase: armed only after the spying; the first start in full, a
// second trigger while the chaser lives does nothing, and after the chaser
// is gone the start is short (no goons, no line).
TEST_F(RudodirMission, TheChaseStartsLongThenShortAndNeverTwiceAtOnce) {
    enterAs(true, kLaboratory);
    rs::state.startedFightBefore = false;
    EXPECT_EQ(run("runRudodirTentacoreStart"), Ids{});
    EXPECT_EQ(liveChaser(), nullptr) << "not armed before the spying";

    savedata::sav.modeFlags |= kSpied;
    EXPECT_EQ(run("runRudodirTentacoreStart"), Ids{2668});
    ASSERT_NE(liveChaser(), nullptr);
    EXPECT_TRUE(rs::state.startedFightBefore);
    EXPECT_EQ(actors::tentacore::state.tentacoreOnDeathCallback, &rs::rudodirMissionOnTentacoreDeath);
    EXPECT_EQ(rs::state.brightBanks, 0u) << "the bright sprites let go";

    said.clear();
    start("runRudodirTentacoreStart");
    EXPECT_FALSE(scriptRunning()) << "a chaser lives: nothing";

    actorsys::destroyActor(liveChaser());
    EXPECT_EQ(run("runRudodirTentacoreStart"), Ids{});
    EXPECT_NE(liveChaser(), nullptr);
}

// The chaser's death: it and the nearest hard rock go, and the lab's song
// comes; the stop puts a live chaser in its stunned state.
TEST_F(RudodirMission, TheChasersDeathEndsTheChase) {
    enterAs(true, kLaboratory, kSpied);
    rs::state.startedFightBefore = true;
    run("runRudodirTentacoreStart");
    ASSERT_NE(liveChaser(), nullptr);
    start("runRudodirTentacoreStop");
    EXPECT_EQ(chaser::chaserView(liveChaser()).state, chaser::csStunned);

    rs::rudodirMissionOnTentacoreDeath();
    EXPECT_TRUE(scriptRunning());
    confirmLines();
    EXPECT_EQ(liveChaser(), nullptr);
    EXPECT_FALSE(rs::inTentacoreChaserFight());
}

// With no hard rock about, the chaser's end throws no rock pieces.
TEST_F(RudodirMission, WithoutARockTheDefeatThrowsNoDebris) {
    enterAs(true, kLaboratory, kSpied);
    rs::state.startedFightBefore = true;
    run("runRudodirTentacoreStart");
    while (Actor* r = scripts::steps::firstOfKind(&actors::shardrock::BossHardrockImpl)) actorsys::destroyActor(r);
    for (systems::debris::Debris& d : systems::debris::debris) d.life = 0;
    rs::rudodirMissionOnTentacoreDeath();
    int pieces = 0;
    confirmLines(3000, [&] {
        for (const systems::debris::Debris& d : systems::debris::debris) pieces += d.life && d.graphic == 345 ? 1 : 0;
    });
    EXPECT_EQ(pieces, 0);
    EXPECT_EQ(liveChaser(), nullptr);
}

// The end of the escape: the flags of the chase cleared, the campaign's
// mark set, the save and his results.
TEST_F(RudodirMission, TheJumpOutEndsTheMissionAtHisResults) {
    enterAs(true, kLabLedge, kSpied | kSentOn);
    const size_t writes = host.writes.size();
    EXPECT_EQ(run("runRudodirTentacoreFinal"), Ids{});
    EXPECT_EQ(savedata::sav.modeFlags & (kSpied | kSentOn), 0);
    EXPECT_NE(savedata::sav.outpostFlags & (1u << 10), 0);
    EXPECT_GT(host.writes.size(), writes);
    EXPECT_GE(framesUntil([] { return drune::scenes::currentScene == &scenes::rudodirresults::RudodirMissionResults; },
                          10),
              0);
}

// The mission levels' procedures: the failsafes' switch bits, and the slime
// in step with its animated tiles.
TEST_F(RudodirMission, TheMissionLevelsProceduresSetTheirBitsAndTheSlime) {
    enterAs(true, kLaboratory);
    systems::world::state.switchNext = 1u << 14;
    savedata::sav.switchFlags = 1u << 19 | 1u << 3;
    rs::rudodirMissionFailsafeOn();
    EXPECT_EQ(systems::world::state.switchNext, 1u << 14 | 1u << 1);
    rs::rudodirMissionBeamFailsafe();
    EXPECT_EQ(systems::world::state.switchNext, 1u << 1);
    EXPECT_EQ(savedata::sav.switchFlags, 1u << 3);

    scripts::steps::placePlayer(1088, 1040);
    ASSERT_GE(framesUntil([] { return scripts::steps::firstOfKind(&actors::staticsprite::StaticSpriteImpl); }, 60), 0);
    rs::animateSlimerStaticSprites();
    int slimes = 0;
    for (Actor* a = actorsys::firstActor(); a; a = actorsys::nextActor(a))
        if (a->impl == &actors::staticsprite::StaticSpriteImpl) {
            EXPECT_EQ(actors::staticsprite::animOf(a), 1117);
            ++slimes;
        }
    EXPECT_GT(slimes, 0);
}

}  // namespace
