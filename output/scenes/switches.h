// The scene switches: how the rest of the game asks to go to a level at a
// level point, to a level's start, to the save point, or to the next scene
// of a sequence. Each requests the scene for the next scene update (a second
// request in one frame is ignored there) and then records where the player
// is to appear; the level scene that opens places the player.
//
// A level point outside 0..731 or a level id outside 0..66 is logged and the
// switch does nothing.
#pragma once

#include <cstdint>

// Level-point travel.
void goToLevelPoint(int32_t point);
// Two-player travel: player 1 to point1, player 2 to point2 (both at one
// point: player 1 15 px right of it, player 2 15 px left). With one player,
// as goToLevelPoint(point1).
void mpGoToLevelPoint(int32_t point1, int32_t point2);
// The level's player start.
void goToLevel(int32_t levelId);
// The saved save point; the altar system learns whether an item is taken.
void goToSavePoint();
// The scripted position stored last, in its level.
void goToScriptedPoint();

// Story arrivals.
void nextSceneAfterPrisonDay();
void nextSceneAfterIeMaxCliff();
void firstRudodirMissionScene();
void nextSceneAfterDavoEatEnsis();
void nextSceneAfterSentryGunWakesUp();

// Scenes.
void goToCreditsViaFinalCutscene();
void goToCreditsViaMainMenu();
void goToNavigator();
void goToTitleScreen();
void goToDebug();
void goToFerret();
void goToLicenses();
void goToStringCheck();
void goToFishingGame();
void goToDozidOzivoTitle();
void goToDozidOzivoGame();
void goToRudodirMissionResults();
void goToDavoEatEnsis();
void goToCouncilMeeting();
void goToBiggieDrillAppear();
void goToSentryGunWakesUp();

// The new game's opening chain.
void firstNewGameScene();
void nextSceneAfterIeNoProblems();
void nextSceneAfterIeProblems();
void nextSceneAfterFmvBearshipAppear();
void nextSceneAfterIeFollowing();
void nextSceneAfterIePlanetEst();
void nextSceneAfterIeObservatoryEst();
void nextSceneAfterRudodirResults();
