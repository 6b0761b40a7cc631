/*
 * Turns a wish to go somewhere into a scene request and, for most level travel, a note in the
 * player's state of how and where to appear. A level point is looked up in parallel tables for its
 * position, level and facing; the level id then picks the scene. Numbers passed in or read from
 * the save are checked before anything is changed, because they index plain arrays. The remaining
 * switches name a fixed scene, and the story order is held in those links.
 */
#include "output/scenes/switches.h"

#include "drune/scenes.h"
#include "korri/platform.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switch_links.h"
#include "scenes/cutscene_carnival.h"
#include "scenes/cutscene_fmv.h"
#include "scenes/cutscene_ie_cropship_landing.h"
#include "scenes/cutscene_ie_following.h"
#include "scenes/cutscene_ie_noproblems.h"
#include "scenes/cutscene_ie_observatory_est.h"
#include "scenes/cutscene_ie_planet_est.h"
#include "scenes/cutscene_ie_problems.h"
#include "scenes/debug.h"
#include "scenes/fishing_game.h"
#include "scenes/levelview.h"
#include "scenes/licenses.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "scenes/navigator.h"
#include "scenes/newtitle.h"
#include "scenes/rudodirresults.h"
#include "scenes/stringcheck.h"
#include "scenes/test_bg8.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/world.h"
#include "wendle/savedata.h"

namespace {

namespace levels = systems::levels;
namespace player = systems::player;
using drune::scenes::setScene;
using drune::types::Vec2i;

// The first three are level-point numbers and go through goToLevelPoint's checks. The two level
// constants are level ids handed straight to requestLevel, so they must stay below kLevelCount.
constexpr int32_t kPrisonDayArrival = 276;
constexpr int32_t kMaxCliffArrival = 135;
constexpr int32_t kRudodirMissionStart = 206;
constexpr int32_t kDavoLevel = 48;
constexpr int32_t kSentryGunLevel = 29;
// Minus 12 px in 24.8, which is -3072.
constexpr int32_t kDavoCameraDisplacementY = -12 * 256;
constexpr int32_t kPairSpacing = 15;  // pixels either side of a shared point

// Guards the tables that are indexed by point. Callers must return on false before they request a
// scene or touch the spawn state.
bool knownPoint(int64_t point) {
    if (point >= 0 && point < levels::kLevelPointCount) return true;
    korri::logf("Level point %lld is not one of the %d; the switch is ignored.", static_cast<long long>(point),
                levels::kLevelPointCount);
    return false;
}

// Guards the index into scenesByLevelId. A point's level is checked as well as the point itself,
// since it is read from a table of its own.
bool knownLevel(int64_t level) {
    if (level >= 0 && level < levels::kLevelCount) return true;
    korri::logf("Level %lld is not one of the %d; the switch is ignored.", static_cast<long long>(level),
                levels::kLevelCount);
    return false;
}

// One level point gathered from the three parallel tables.
struct Point {
    Vec2i position;
    int32_t level;
    int64_t facing;  // -1 left, 1 right, 0 kept
};

// Does no range check; the point must have passed knownPoint. The result is a copy, so callers may
// shift its position without changing the table.
Point pointAt(int32_t point) {
    const levels::LevelPoint& p = levels::levelPoints[point];
    return {{p.x, p.y}, levels::levelPointLevels[point], levels::levelPointDirs[point]};
}

// Does no range check either; the level must be known to be valid.
void requestLevel(int32_t level) { setScene(output::scenes::scenesByLevelId[level]); }

}  // namespace

// Both checks come before the request, so a refused point leaves the scene and the spawn state as
// they were.
void goToLevelPoint(int32_t point) {
    if (!knownPoint(point)) return;
    const Point p = pointAt(point);
    if (!knownLevel(p.level)) return;
    requestLevel(p.level);
    player::setSpawnPos(p.position, p.level, p.facing);
}

// Both points must be valid even when only one player is playing, because they are checked before
// the mode is. In two-player mode the scene is taken from point1's level.
void mpGoToLevelPoint(int32_t point1, int32_t point2) {
    if (!knownPoint(point1) || !knownPoint(point2)) return;
    if (!systems::world::isMultiplayerMode()) {
        goToLevelPoint(point1);
        return;
    }
    Point p1 = pointAt(point1);
    Point p2 = pointAt(point2);
    if (!knownLevel(p1.level)) return;
    // Without the shift both players would appear on the same spot. A shared point at x 200 puts
    // player 1 at 215 and player 2 at 185.
    if (point1 == point2) {
        p1.position.x += kPairSpacing;
        p2.position.x -= kPairSpacing;
    }
    requestLevel(p1.level);
    player::state.spawnMode = player::smScripted;
    output::scenes::links::mplayerSetSpawnPos(0, p1.position, p1.level, p1.facing);
    if (systems::world::isMultiplayerMode())
        output::scenes::links::mplayerSetSpawnPos(1, p2.position, p2.level, p2.facing);
}

// Only the mode and the level are recorded; no position is written, as the level's own start is
// wanted.
void goToLevel(int32_t levelId) {
    if (!knownLevel(levelId)) return;
    requestLevel(levelId);
    player::state.spawnMode = player::smLevelStart;
    player::state.spawnLevel = levelId;
}

// The save holds a level-point number, not a level, so the level is looked up from it.
void goToSavePoint() {
    const uint16_t point = savedata::getSavePoint();
    if (!knownPoint(point)) return;
    const int32_t level = levels::levelPointLevels[point];
    if (!knownLevel(level)) return;
    requestLevel(level);
    player::state.spawnMode = player::smSavePoint;
    player::state.spawnLevel = level;
    // The flag lives outside the save record, so it is worked out again from it: ability set 0
    // gives false, 2 gives true.
    output::scenes::links::setAltarItemTaken(savedata::sav.abilitySet != 0);
}

// Relies on a spawn level and position stored earlier. Only the mode is changed here.
void goToScriptedPoint() {
    const int32_t level = player::state.spawnLevel;
    if (!knownLevel(level)) return;
    requestLevel(level);
    player::state.spawnMode = player::smScripted;
}

void nextSceneAfterPrisonDay() { goToLevelPoint(kPrisonDayArrival); }
void nextSceneAfterIeMaxCliff() { goToLevelPoint(kMaxCliffArrival); }
void firstRudodirMissionScene() { goToLevelPoint(kRudodirMissionStart); }

// Writes no spawn mode, level or position, so whatever the player's state already holds stays in
// force. Only the camera displacement is replaced.
void nextSceneAfterDavoEatEnsis() {
    requestLevel(kDavoLevel);
    player::state.camCenterDisplacement = {0, kDavoCameraDisplacementY};
}

void nextSceneAfterSentryGunWakesUp() { requestLevel(kSentryGunLevel); }

void goToCreditsViaFinalCutscene() {
    setScene(&scenes::cutscene_carnival::Cutscene_Carnival);
    output::scenes::links::setShowPlayerStatsAtEndOfCredits(true);
}

// Opens the same scene as goToCreditsViaFinalCutscene and differs only in the flag. It is written
// as false outright, so that a true left by the other route doesn't carry over.
void goToCreditsViaMainMenu() {
    setScene(&scenes::cutscene_carnival::Cutscene_Carnival);
    output::scenes::links::setShowPlayerStatsAtEndOfCredits(false);
}

// From here on the switches only request a scene and leave the spawn state alone.
void goToNavigator() { setScene(&scenes::navigator::Navigator); }
void goToTitleScreen() { setScene(&scenes::newtitle::NewTitle); }
void goToDebug() { setScene(&scenes::debug::Debug); }
void goToFerret() { setScene(&scenes::test_bg8::TestBg8); }
void goToLicenses() { setScene(&scenes::licenses::Licenses); }
void goToStringCheck() { setScene(&scenes::stringcheck::StringCheck); }
void goToFishingGame() { setScene(&scenes::fishing_game::FishingGame); }
void goToDozidOzivoTitle() { setScene(&scenes::lilac_force_title::DozidOzivoTitle); }
void goToDozidOzivoGame() { setScene(&scenes::lilac_force_game::DozidOzivoGame); }
void goToRudodirMissionResults() { setScene(&scenes::rudodirresults::RudodirMissionResults); }
void goToDavoEatEnsis() { setScene(&scenes::levelview::DavoEatEnsis); }
void goToCouncilMeeting() { setScene(&scenes::levelview::CouncilMeeting); }
void goToBiggieDrillAppear() { setScene(&scenes::levelview::BiggieDrillAppear); }
void goToSentryGunWakesUp() { setScene(&scenes::levelview::SentryGunWakesUp); }

// The opening runs in the order of these lines up to Cutscene_IG_Introducing_PP. Each name gives
// the scene that ended and each body the one that follows, so adding a scene means changing the
// link before it. The results' link at the end stands apart from this chain.
void firstNewGameScene() { setScene(&scenes::cutscene_ie_noproblems::Cutscene_IE_No_Problems); }
void nextSceneAfterIeNoProblems() { setScene(&scenes::cutscene_ie_problems::Cutscene_IE_Problems); }
void nextSceneAfterIeProblems() { setScene(&scenes::cutscene_fmv::Cutscene_FMV_bearship_appear); }
void nextSceneAfterFmvBearshipAppear() { setScene(&scenes::cutscene_ie_following::Cutscene_IE_following); }
void nextSceneAfterIeFollowing() { setScene(&scenes::cutscene_ie_planet_est::Cutscene_IE_planet_est); }
void nextSceneAfterIePlanetEst() { setScene(&scenes::cutscene_ie_observatory_est::Cutscene_IE_observatory_est); }
void nextSceneAfterIeObservatoryEst() { setScene(&scenes::levelview::Cutscene_IG_Introducing_PP); }
void nextSceneAfterRudodirResults() { setScene(&scenes::cutscene_ie_cropship_landing::Cutscene_IE_Cropship_Landing); }
