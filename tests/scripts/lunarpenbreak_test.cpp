// The break: the gathering and the blast, Vorore calling the player back,
// the vent's two visits (the others catching up, then the alert and the
// lockdown), the vent open again and the lockdown wing's trapdoor.
#include <vector>

#include "actors/door.h"
#include "actors/emitters/emitters.h"
#include "actors/mech/trapdoor.h"
#include "actors/npcs/movers.h"
#include "actors/npcs/roster.h"
#include "actors/npcs/vorore.h"
#include "actors/robots/sentrygun.h"
#include "drune/systems/fader.h"
#include "lunarpen_fixture.h"
#include "scenes/levelview.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace {

namespace lp = scripts::lunarpenscripts;
namespace cs = systems::cutscene;
using systems::actors::Actor;
using test::LunarPen;

// Runs the escape's scripts by name, each from a level point entered with the story stage it
// needs, and checks the lines spoken, the saved stage and the actors left behind. The stage ties
// the scripts together: the gathering takes 2 to 3, the first vent visit 3 to 4, the alert 4 to 5
// and the reopened vent 5 to 6. The lockdown is held twice, as bit 17 of the saved switchFlags and
// as live switch 2. Each test sets its own stage, so none relies on another having run.
constexpr uint8_t kXexCard = 39, kSpatchiCard = 40, kKlikCard = 41;
// 283 serves twice: the first vent visit must leave it as the save point, and the second visit is
// entered there.
constexpr int32_t kBlastSpot = 274, kBackFromTheGun = 283, kLockdownCell = 272;
constexpr int32_t kOverrideX = 104, kLockdownCellFloorY = 1152;

class PrisonBreak : public LunarPen {
protected:
    // Distance is measured from the player's centre, so the answer depends on where the level
    // point has put the player. Callers assert that the result is not null before they use it.
    static Actor* nearest(const systems::actors::ActorImpl* kind) {
        return scripts::steps::nearestOfKind(kind, scripts::steps::playerCentre());
    }
};

TEST_F(PrisonBreak, TheGatheringWaitsForTheBomb) {
    for (uint8_t stage : {1, 3, 4}) {
        SCOPED_TRACE(int{stage});
        // enterAt writes stage 1 before it calls this callback, so the case's stage is the one the
        // level opens with.
        enterAt(kBlastSpot, 12, [&] { savedata::sav.lunarPenStage = stage; });
        EXPECT_EQ(run("runLunarPen_GatheringForTheBomb"), Ids{});
        EXPECT_EQ(savedata::sav.lunarPenStage, stage);
    }
}

TEST_F(PrisonBreak, TheMissingCardsInTheirOrderTheDudsAndTheBlast) {
    // owned holds the friend cards already in the save, cards the ones the scene must still show,
    // in order. cardLines is the part of the talk that changes with them, and blastColour the fade
    // colour expected at the blast.
    struct Case {
        const char* name;
        std::vector<uint8_t> owned;
        bool flashing;
        std::vector<uint8_t> cards;
        Ids cardLines;
        uint16_t blastColour;
    };
    const Case cases[] = {
        {"no cards yet", {}, true, {kKlikCard, kXexCard, kSpatchiCard}, {2062, 2063}, 0x7FFF},
        {"Xex's card held", {kXexCard}, true, {kKlikCard, kSpatchiCard}, {2062, 2063}, 0x7FFF},
        {"all three held, flashing off", {kKlikCard, kXexCard, kSpatchiCard}, false, {}, {2064}, 0x7FFB},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterAt(kBlastSpot, 12, [&] {
            savedata::sav.lunarPenStage = 2;
            for (uint8_t card : c.owned) savedata::setBit(savedata::sav.friendBits, card);
        });
        savedata::opts.flashing = c.flashing;
        Actor* gun = nearest(&actors::sentrygun::SentryGunImpl);
        ASSERT_NE(gun, nullptr);
        // The gun is followed through a reference rather than the bare pointer, because the scene
        // runs for many frames; get() is tested for null before each use.
        const systems::actors::ActorRef turret(gun);
        std::vector<uint8_t> cards;
        uint16_t blast = 0;
        bool smoke = false;
        // The cards, the fade and the smoke pass during the scene and cannot be read once it is
        // over, so the callback samples them while the script runs.
        const Ids lines = run("runLunarPen_GatheringForTheBomb", [&] {
            // A card stays up over several samples, so an id is added only when it differs from
            // the last one: 41, 41, 39, 39, 40 is kept as 41, 39, 40.
            if (cs::bools & cs::cbFriendCard && (cards.empty() || cards.back() != cs::friendId))
                cards.push_back(cs::friendId);
            // The last colour seen with a fade target of 256 is kept. Without such a fade blast
            // stays 0, which matches no case.
            if (drune::systems::fader::fadeTarget == 256) blast = drune::systems::fader::fadeColor;
            smoke |= count(&actors::emitters::SmokeSpawnerImpl) > 0;
            // The gun has to stay disabled up to the blast. Once the stage has moved on to 3 this
            // no longer applies, and the gun's stunned state is checked after the run instead.
            if (Actor* g = turret.get(); g && savedata::sav.lunarPenStage == 2) {
                EXPECT_TRUE(actors::sentrygun::dataOf(g).disabled);
            }
        });
        // The closing four are listed by hand because 2071 is spoken before 2070.
        EXPECT_EQ(lines, join({range(2057, 2061), c.cardLines, range(2065, 2068), {2069, 2071, 2070, 2072}}));
        for (const Line& l : said)
            if (l.text == 2068) {
                EXPECT_EQ(l.avatar, 1) << "Deduver hears the beeping";
            }
        EXPECT_EQ(cards, c.cards);
        EXPECT_EQ(blast, c.blastColour);
        EXPECT_EQ(savedata::sav.lunarPenStage, 3);
        EXPECT_TRUE(savedata::sav.miscStoryBits & 1u << 6);
        // back() on an empty list is undefined, hence the assertion first.
        ASSERT_FALSE(storefront().empty());
        EXPECT_EQ(storefront().back(), "ACH_PROGRESS_PRISONBLAST");
        ASSERT_NE(turret.get(), nullptr);
        EXPECT_EQ(actors::sentrygun::dataOf(turret.get()).state, actors::sentrygun::gsStunned);
        EXPECT_TRUE(turret.get()->flags & systems::actors::afNeverDespawn);
        EXPECT_NE(actors::npcs::curVorore(), nullptr);
        EXPECT_TRUE(smoke);
        // Walking back into the trigger does nothing more.
        EXPECT_EQ(run("runLunarPen_GatheringForTheBomb"), Ids{});
    }
}

TEST_F(PrisonBreak, VororeCallsThePlayerBackFromEitherSide) {
    for (const bool playerOnTheLeft : {false, true}) {
        SCOPED_TRACE(playerOnTheLeft ? "left of him" : "right of him");
        enterAt(kBlastSpot, 12, [] { savedata::sav.lunarPenStage = 3; });
        Actor* v = actors::npcs::curVorore();
        ASSERT_NE(v, nullptr);
        // The player is put 60 to one side of Vorore's centre, and the starting position is read
        // three frames later, so that settling after the placement does not count as walking.
        const int32_t vx = scripts::steps::centreOf(v).x;
        scripts::steps::placePlayer(playerOnTheLeft ? vx - 60 : vx + 60, 928);
        frames(3);
        const int32_t before = scripts::steps::playerCentre().x;
        EXPECT_EQ(run("runLunarPen_DontGoAwayFromBlast"), Ids{2073});
        frames(40);
        ASSERT_EQ(actors::npcs::curVorore(), v);
        // Vorore must turn to the player: left when the player stands on the left.
        EXPECT_EQ(actors::npcs::vorore::facingLeft(v), playerOnTheLeft);
        const int32_t after = scripts::steps::playerCentre().x;
        // Being called back means moving towards Vorore, so x grows from the left side and shrinks
        // from the right. The direction is checked, not the distance.
        if (playerOnTheLeft)
            EXPECT_GT(after, before);
        else
            EXPECT_LT(after, before);
    }
    enterAt(kBlastSpot, 12, [] { savedata::sav.lunarPenStage = 4; });
    EXPECT_EQ(run("runLunarPen_DontGoAwayFromBlast"), Ids{});
}

TEST_F(PrisonBreak, TheVentFirstTheOthersAndTheGunThenTheAlertOnce) {
    enterAt(kVents, 12, [] { savedata::sav.lunarPenStage = 3; });
    EXPECT_EQ(run("runLunarPen_BeforeEscapeVent"), (Ids{2078, 2079}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{30, 16}));
    EXPECT_EQ(savedata::sav.lunarPenStage, 4);
    EXPECT_EQ(savedata::sav.savePoint, kBackFromTheGun);
    // framesUntil gives 0 or more when the condition came true in time, so this demands the gun's
    // scene within ten frames of the script's end.
    EXPECT_GE(framesUntil([] { return drune::scenes::currentScene == &scenes::levelview::SentryGunWakesUp; }, 10),
              0);

    enterAt(kBackFromTheGun, 12, [] { savedata::sav.lunarPenStage = 4; });
    said.clear();
    // Started rather than run to its end, because the talk goes on in the trapdoors' sequence. The
    // wait below therefore asks for both the last line, 2084, and no script running; either alone
    // could be true too early.
    start("runLunarPen_BeforeEscapeVent");
    // The alert, then the trapdoors' sequence with the lines after it.
    ASSERT_TRUE(holdKeys(-1, [] { return !said.empty() && said.back().text == 2084 && !scriptRunning(); }, 4000));
    EXPECT_EQ(ids(), (Ids{2080, 2081, 2082, 2083, 2084}));
    EXPECT_EQ(avatars(), (std::vector<uint8_t>{81, 82, 1, 30, 32}));
    EXPECT_EQ(savedata::sav.lunarPenStage, 5);
    EXPECT_TRUE(savedata::sav.switchFlags & 1u << 17);
    EXPECT_TRUE(systems::world::switchIsOn(2));
    // Nothing may stay queued here, or a later trapdoor sequence would find a script still
    // waiting.
    EXPECT_EQ(actors::trapdoor::state.scriptToRunAfterTrapdoors, nullptr);
    EXPECT_EQ(inputLock(), 0);

    EXPECT_EQ(run("runLunarPen_BeforeEscapeVent"), Ids{});
    EXPECT_EQ(savedata::sav.lunarPenStage, 5);
}

TEST_F(PrisonBreak, TheVentReopensOnlyOnceTheLockdownIsOff) {
    struct Case {
        uint8_t stage;
        bool lockdown;
        Ids lines;
    };
    // The first two cases each lack one condition: at stage 5 the lockdown still holds, and at
    // stage 6 the scene is already over. The third has stage 5 with the lockdown off, and the line
    // is spoken.
    for (const Case& c : {Case{5, true, {}}, Case{6, false, {}}, Case{5, false, {2087}}}) {
        SCOPED_TRACE(testing::Message() << "stage " << int{c.stage} << (c.lockdown ? ", locked down" : ""));
        enterAt(kVents, 12, [&] {
            savedata::sav.lunarPenStage = c.stage;
            if (c.lockdown) savedata::sav.switchFlags |= 1u << 17;
        });
        // The live switch is set to agree with the saved bit, and a frame passes so that the value
        // is in force before the script starts.
        systems::world::setSwitch(2, c.lockdown);
        frames(1);
        const int xexBefore = count(&actors::npcs::XexImpl);
        if (c.lockdown) {
            // Nothing starts while the switch holds (the trapdoor's own
            // sequence may be under way).
            said.clear();
            start("runLunarPen_EscapeVentReopened");
            EXPECT_TRUE(said.empty());
            EXPECT_EQ(savedata::sav.lunarPenStage, c.stage);
            continue;
        }
        EXPECT_EQ(run("runLunarPen_EscapeVentReopened"), c.lines);
        if (c.lines.empty()) {
            EXPECT_EQ(savedata::sav.lunarPenStage, c.stage);
            EXPECT_EQ(count(&actors::npcs::XexImpl), xexBefore);
            continue;
        }
        EXPECT_EQ(savedata::sav.lunarPenStage, 6);
        // The others have gone on: their records stay retired for the visit.
        for (const systems::actors::ActorImpl* kind : {&actors::npcs::XexImpl, &actors::npcs::VororeImpl,
                                                       &actors::npcs::RivevImpl})
            EXPECT_EQ(count(kind), 0) << kind->getName();
        // A full spawner pass would bring Xex back if his record were merely emptied and not
        // retired.
        systems::spawners::fullUpdate();
        EXPECT_EQ(count(&actors::npcs::XexImpl), 0);
    }
}

// The lockdown is kept in the save: the vents find it again on every visit
// until the override in the lockdown cell lifts it.
TEST_F(PrisonBreak, TheLockdownHoldsAcrossVisitsUntilTheOverrideInTheLockdownCellLiftsIt) {
    const auto lockedDown = [] { return (savedata::sav.switchFlags & 1u << 17) != 0; };
    enterAt(kVents, 12, [] {
        savedata::sav.lunarPenStage = 5;
        savedata::sav.switchFlags |= 1u << 17;
    });
    EXPECT_TRUE(systems::world::switchIsOn(2));

    enterAt(kLockdownCell, 12, [] {
        savedata::sav.lunarPenStage = 5;
        savedata::sav.switchFlags |= 1u << 17;
    });
    ASSERT_TRUE(lockedDown());
    // No key is pressed: standing at the override is enough to clear the saved bit within 120
    // frames.
    scripts::steps::placePlayer(kOverrideX, kLockdownCellFloorY);
    EXPECT_GE(framesUntil([&] { return !lockedDown(); }, 120), 0);

    // The flags are carried over as the override left them, so the vents open on what the cell
    // really wrote and not on a value made up here.
    const uint32_t flags = savedata::sav.switchFlags;
    enterAt(kVents, 12, [&] {
        savedata::sav.lunarPenStage = 5;
        savedata::sav.switchFlags = flags;
    });
    EXPECT_FALSE(systems::world::switchIsOn(2));
    EXPECT_EQ(run("runLunarPen_EscapeVentReopened"), (Ids{2087}));
    EXPECT_EQ(savedata::sav.lunarPenStage, 6);
}

TEST_F(PrisonBreak, TheLockdownWingShutsItsTrapdoorFromTheLockdownOn) {
    for (uint8_t stage : {4, 5, 9}) {
        SCOPED_TRACE(int{stage});
        enterAt(kLockdownCell, 12, [&] { savedata::sav.lunarPenStage = stage; });
        Actor* t = nearest(&actors::trapdoor::TrapdoorImpl);
        ASSERT_NE(t, nullptr);
        // The switch is asked of the trapdoor itself, so the test holds whichever group the level
        // gives it.
        const int group = actors::trapdoor::switchGroupOf(t);
        start("runLunarPen_LockdownCell");
        // switchNext is read because the script's change is looked for there straight after the
        // start. The shift binds before the mask: the group's bit must be 0 at stage 4 and 1 at
        // stages 5 and 9.
        EXPECT_EQ((systems::world::state.switchNext >> group & 1) != 0, stage >= 5);
    }
}

}  // namespace
