// The level scenes: one generated module a level (tools/levelscenes, from
// content/scenes/levels.txt), each registered under its normalised name like
// every scene, and found by level id here.
#pragma once

#include "drune/scenes.h"
#include "systems/leveldata.h"

namespace output::scenes {

inline constexpr int kLevelScenes = systems::levels::kLevelCount;

// The 67 level scenes in level-id order.
extern const drune::scenes::SceneObj* const scenesByLevelId[kLevelScenes];

}  // namespace output::scenes
