// The level-view cutscenes: six scenes that stage a moment of the story
// inside a level without the player. Each show opens the level's world, map,
// area visual and actors as a level does, leaves the player out, and starts
// the scene's script on the script coroutine; the script moves the camera,
// drives the level's actors and ends by switching to the next scene. Every
// scene has its show only; the scene change closes what it opened.
//
// A script whose actors are missing from the level goes straight on to its
// ending steps and logs one line saying so.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"
#include "drune/types.h"
#include "systems/actors.h"

namespace scenes::levelview {

extern const drune::scenes::SceneObj Cutscene_IG_Introducing_PP;
extern const drune::scenes::SceneObj Cutscene_IG_Outpost_Final;
extern const drune::scenes::SceneObj BiggieDrillAppear;
extern const drune::scenes::SceneObj CouncilMeeting;
extern const drune::scenes::SceneObj SentryGunWakesUp;
extern const drune::scenes::SceneObj DavoEatEnsis;

// The scripts, on the script coroutine.
void BiggieDrillAppearScript(drune::lib::lcoro::Coro&);
void CouncilMeetingScript(drune::lib::lcoro::Coro&);
void SentryGunWakesUpScript(drune::lib::lcoro::Coro&);
void DavoEatEnsisScript(drune::lib::lcoro::Coro&);

// The script coroutine's stack for these scenes, in bytes.
inline constexpr size_t kScriptStack = 16384;


}  // namespace scenes::levelview
