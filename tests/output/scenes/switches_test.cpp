// The scene switches: the scene each requests and the spawn data it leaves,
// the facing rules, the two-player pair, the save point and refused points.
#include "actors/multiplayer/mplayer.h"
#include "output/scenes/switches.h"
#include "systems/altars.h"

#include <gtest/gtest.h>

#include "drune/scenes.h"
#include "game_test.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switch_links.h"
#include "scenes/fishing_game.h"
#include "scenes/cutscene_carnival.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_cropship_landing.h"
#include "scenes/cutscene_ie_following.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/cutscene_ie_observatory_est.h"
#include "scenes/cutscene_ie_planet_est.h"
#include "scenes/cutscene_ie_problems.h"
#include "scenes/debug.h"
#include "scenes/levelview.h"
#include "scenes/licenses.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "scenes/navigator.h"
#include "scenes/newtitle.h"
#include "scenes/rudodirresults.h"
#include "scenes/stringcheck.h"
#include "scenes/test_bg8.h"
#include "systems/credits.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace {

namespace player = systems::player;
namespace links = output::scenes::links;
using drune::types::Vec2f;
using drune::types::Vec2i;

// Indexes the table with no bounds check, so an id used here must be one the table holds. Tests
// compare the returned address, so a match means the very same scene object.
const drune::scenes::SceneObj* level(int id) { return output::scenes::scenesByLevelId[id]; }
// A next scene counts only while the status is ssChange. Null therefore means that no switch is
// waiting, which is how the refusal test below recognises an ignored request.
const drune::scenes::SceneObj* requested() {
    return drune::scenes::status == drune::scenes::ssChange ? drune::scenes::nextScene : nullptr;
}
// The body's top-left of a player standing centred on the point, feet 16 px below it.
Vec2f standingAt(int32_t x, int32_t y) { return {(x - 7) * 256, (y + 16 - 27) * 256}; }

using Switches = test::GameTest;

// Each trip must leave four things behind: the requested scene, scripted spawn mode, the level,
// and a position with facing. The story steps in the table are held to the same result as a direct
// trip to their point.
TEST_F(Switches, LevelPointTravelRequestsThePointsLevelAndAScriptedSpawnThere) {
    struct Case {
        const char* name;
        void (*go)();
        int level;
        Vec2i point;
        bool hflipAfter;  // the player faced left before
    };
    // Every row starts with the player facing left, so true in the last column means the facing
    // was kept and false means the point turned the player right.
    const Case cases[] = {
        {"point 135, facing kept", [] { goToLevelPoint(135); }, 10, {256, 48}, true},
        {"point 276, facing right", [] { goToLevelPoint(276); }, 26, {192, 290}, false},
        {"after the prison day", nextSceneAfterPrisonDay, 26, {192, 290}, false},
        {"after the cliff", nextSceneAfterIeMaxCliff, 10, {256, 48}, true},
        {"the second character's mission", firstRudodirMissionScene, 15, {896, 272}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Running the modules again clears the request left by the previous row. Without that, the
        // next switch would be a second one in the same frame, which setScene ignores.
        korri::modules::runAll();
        // Set after the modules run, so that their start-up cannot overwrite it, and before the
        // switch, which reads the facing.
        player::state.hflip = true;
        c.go();
        EXPECT_EQ(requested(), level(c.level));
        EXPECT_EQ(player::state.spawnMode, player::smScripted);
        EXPECT_EQ(player::state.spawnLevel, c.level);
        // Positions are in 1/256 px. Point 276 at (192, 290) gives x (192 - 7) * 256 = 47360 and y
        // (290 + 16 - 27) * 256 = 71424.
        EXPECT_EQ(player::state.scriptedSpawnPos, standingAt(c.point.x, c.point.y));
        EXPECT_EQ(player::state.scriptedSpawnHFlip, c.hflipAfter);
    }
    // A point whose facing is left turns the player left.
    korri::modules::runAll();
    // Starts from facing right, so the true expected below can come only from the point and not
    // from a facing that was kept.
    player::state.hflip = false;
    goToLevelPoint(564);
    EXPECT_TRUE(player::state.scriptedSpawnHFlip);
}

TEST_F(Switches, LevelStartSavePointAndScriptedPoint) {
    goToLevel(34);
    EXPECT_EQ(requested(), level(34));
    EXPECT_EQ(player::state.spawnMode, player::smLevelStart);
    EXPECT_EQ(player::state.spawnLevel, 34);

    // One empty and one non-empty ability set: itemTaken must be false for 0 and true for 2.
    for (uint8_t abilities : {0, 2}) {
        SCOPED_TRACE(abilities);
        korri::modules::runAll();
        // Save points are numbered as level points. 339 lies in level 34, so the expected level
        // follows from the point and is not stored separately here.
        savedata::sav.savePoint = 339;
        savedata::sav.abilitySet = abilities;
        goToSavePoint();
        EXPECT_EQ(requested(), level(34));
        EXPECT_EQ(player::state.spawnMode, player::smSavePoint);
        EXPECT_EQ(player::state.spawnLevel, 34);
        EXPECT_EQ(systems::altars::itemTaken, abilities != 0);
    }

    korri::modules::runAll();
    player::setSpawnPos(Vec2i{300, 200}, 26, 1);
    // Puts another mode in place first, so that the smScripted check below proves
    // goToScriptedPoint sets the mode itself.
    player::state.spawnMode = player::smLevelStart;
    goToScriptedPoint();
    EXPECT_EQ(requested(), level(26));
    EXPECT_EQ(player::state.spawnMode, player::smScripted);
    // The position stored by setSpawnPos must come through unchanged: (300, 200) is (293 * 256,
    // 189 * 256) = (75008, 48384).
    EXPECT_EQ(player::state.scriptedSpawnPos, standingAt(300, 200));
}

// These two arrivals change the scene but must leave an earlier scripted spawn as it was, so a
// recognisable one is stored before each.
TEST_F(Switches, StoryArrivalsThatKeepTheSpawnData) {
    player::setSpawnPos(Vec2i{300, 200}, 26, 1);
    // A copy and not a reference, so it still holds the old values after the switch has run.
    const player::State before = player::state;
    nextSceneAfterDavoEatEnsis();
    EXPECT_EQ(requested(), level(48));
    // This arrival also moves the camera centre by -3072, which is 12 px up in 1/256 px units. The
    // whole state therefore differs from the copy, and the spawn fields are compared one by one.
    EXPECT_EQ(player::state.camCenterDisplacement, (Vec2f{0, -3072}));
    EXPECT_EQ(player::state.scriptedSpawnPos, before.scriptedSpawnPos);
    EXPECT_EQ(player::state.spawnMode, before.spawnMode);

    korri::modules::runAll();
    player::setSpawnPos(Vec2i{300, 200}, 26, 1);
    const player::State kept = player::state;
    nextSceneAfterSentryGunWakesUp();
    EXPECT_EQ(requested(), level(29));
    // Nothing in the player state may change here, so the complete struct is compared.
    EXPECT_EQ(player::state, kept);
}

TEST_F(Switches, SceneSwitchesRequestTheirScenes) {
    struct Case {
        void (*go)();
        const drune::scenes::SceneObj* scene;
    };
    // Keep goToCreditsViaFinalCutscene as the last row: the check straight after the loop reads
    // the credits flag that this call leaves behind.
    const Case cases[] = {
        {goToNavigator, &scenes::navigator::Navigator},
        {goToTitleScreen, &scenes::newtitle::NewTitle},
        {goToDebug, &scenes::debug::Debug},
        {goToFerret, &scenes::test_bg8::TestBg8},
        {goToLicenses, &scenes::licenses::Licenses},
        {goToStringCheck, &scenes::stringcheck::StringCheck},
        {goToFishingGame, &scenes::fishing_game::FishingGame},
        {goToDozidOzivoTitle, &scenes::lilac_force_title::DozidOzivoTitle},
        {goToDozidOzivoGame, &scenes::lilac_force_game::DozidOzivoGame},
        {goToRudodirMissionResults, &scenes::rudodirresults::RudodirMissionResults},
        {goToDavoEatEnsis, &scenes::levelview::DavoEatEnsis},
        {goToCouncilMeeting, &scenes::levelview::CouncilMeeting},
        {goToBiggieDrillAppear, &scenes::levelview::BiggieDrillAppear},
        {goToSentryGunWakesUp, &scenes::levelview::SentryGunWakesUp},
        {firstNewGameScene, &scenes::cutscene_ie_noproblems::Cutscene_IE_No_Problems},
        {nextSceneAfterIeNoProblems, &scenes::cutscene_ie_problems::Cutscene_IE_Problems},
        {nextSceneAfterIeProblems, &scenes::cutscene_fmv::Cutscene_FMV_bearship_appear},
        {nextSceneAfterFmvBearshipAppear, &scenes::cutscene_ie_following::Cutscene_IE_following},
        {nextSceneAfterIeFollowing, &scenes::cutscene_ie_planet_est::Cutscene_IE_planet_est},
        {nextSceneAfterIePlanetEst, &scenes::cutscene_ie_observatory_est::Cutscene_IE_observatory_est},
        {nextSceneAfterIeObservatoryEst, &scenes::levelview::Cutscene_IG_Introducing_PP},
        {nextSceneAfterRudodirResults, &scenes::cutscene_ie_cropship_landing::Cutscene_IE_Cropship_Landing},
        {goToCreditsViaFinalCutscene, &scenes::cutscene_carnival::Cutscene_Carnival},
    };
    // Rows have no name, so the trace shows the index of the failing one.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        korri::modules::runAll();
        cases[i].go();
        EXPECT_EQ(requested(), cases[i].scene);
    }
    // No module run follows the last row, so this still sees the flag as
    // goToCreditsViaFinalCutscene left it.
    EXPECT_TRUE(systems::credits::state.showPlayerStatsAtEndOfCredits);
    korri::modules::runAll();
    // Raised by hand so that the false expected below shows the menu route clearing it. Both
    // routes lead to the same scene and differ in this flag.
    systems::credits::state.showPlayerStatsAtEndOfCredits = true;
    goToCreditsViaMainMenu();
    EXPECT_EQ(requested(), &scenes::cutscene_carnival::Cutscene_Carnival);
    EXPECT_FALSE(systems::credits::state.showPlayerStatsAtEndOfCredits);
}

// Two different points are used exactly as they are, even when close together; the same point
// given twice is spread sideways so that the players do not overlap.
TEST_F(Switches, TwoPlayerTravelPlacesEachPlayerAndSpacesAPairAtOnePoint) {
    struct Case {
        int32_t p1, p2;
        Vec2i at1, at2;
    };
    // In the first row the points are 16 px apart in height and neither is shifted. In the second,
    // both players share (1280, 560) and move 15 px each, to x 1295 and x 1265.
    const Case cases[] = {
        {339, 341, {1280, 560}, {1280, 544}},
        {339, 339, {1280 + 15, 560}, {1280 - 15, 560}},  // 30 px apart, player 1 on the right
    };
    for (const Case& c : cases) {
        korri::modules::runAll();
        // Must follow the module run, which puts the game back to one player; the last part of
        // this test relies on that.
        systems::world::state.mpMode = true;
        mpGoToLevelPoint(c.p1, c.p2);
        EXPECT_EQ(requested(), level(34));
        EXPECT_EQ(player::state.spawnMode, player::smScripted);
        const auto& m = actors::multiplayer::mplayer::mplayers;
        // The same sum as standingAt, since y + 16 - 27 is y - 11. For x 1295 it gives 1288 * 256
        // = 329728, and for x 1265 it gives 1258 * 256 = 322048.
        auto at = [](drune::types::Vec2i p) { return drune::types::Vec2f{(p.x - 7) * 256, (p.y - 11) * 256}; };
        EXPECT_EQ(m[0].scriptedSpawnPos, at(c.at1));
        EXPECT_EQ(m[1].scriptedSpawnPos, at(c.at2));
        EXPECT_EQ(m[0].spawnLevel, 34);
        EXPECT_EQ(m[1].spawnMode, player::smScripted);
    }
    // With one player it is the plain level-point travel of its first point.
    korri::modules::runAll();
    // The points lie in different levels, 26 and 34, so the requested scene shows which of them
    // was used.
    mpGoToLevelPoint(276, 339);
    EXPECT_EQ(requested(), level(26));
    EXPECT_EQ(player::state.scriptedSpawnPos, standingAt(192, 290));
    // The two-player spawn data stays at its starting mode, because the trip was written to the
    // single player's state.
    EXPECT_EQ(actors::multiplayer::mplayer::mplayers[0].spawnMode, player::smLevelStart);
}

// A refused switch must log its reason, request no scene and leave the spawn mode alone, whichever
// entry point the bad number came through.
TEST_F(Switches, PointsAndLevelsOutsideTheTablesAreLoggedAndIgnored) {
    struct Case {
        const char* name;
        void (*go)();
        const char* log;
    };
    // 732 and 67 are the first numbers past the end, as valid points are 0 to 731 and valid levels
    // 0 to 66. The pair row has a good first point and runs in one-player mode, so the second
    // point is checked even when it would not be used.
    const Case cases[] = {
        {"point 732", [] { goToLevelPoint(732); }, "Level point 732 is not one of the 732; the switch is ignored."},
        {"point -1", [] { goToLevelPoint(-1); }, "Level point -1 is not one of the 732; the switch is ignored."},
        {"pair", [] { mpGoToLevelPoint(339, 900); }, "Level point 900 is not one of the 732; the switch is ignored."},
        {"level 67", [] { goToLevel(67); }, "Level 67 is not one of the 67; the switch is ignored."},
        {"scripted level", [] {
             player::state.spawnLevel = -3;
             goToScriptedPoint();
         }, "Level -3 is not one of the 67; the switch is ignored."},
        {"save point", [] {
             savedata::sav.savePoint = 5000;
             goToSavePoint();
         }, "Level point 5000 is not one of the 732; the switch is ignored."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korri::modules::runAll();
        // Clears earlier messages, since several rows expect similar text and an old line could
        // satisfy the check.
        host.clearLog();
        // Taken before the call, and two rows edit state inside it: the scripted row changes
        // spawnLevel itself. That is why the spawn mode is compared below and not the whole state.
        const player::State before = player::state;
        c.go();
        EXPECT_EQ(requested(), nullptr);
        EXPECT_TRUE(host.logged(c.log));
        EXPECT_EQ(player::state.spawnMode, before.spawnMode);
    }
}

}  // namespace
