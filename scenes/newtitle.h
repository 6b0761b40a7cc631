// The title scene (a plain stand-in screen for now).
#pragma once

#include "drune/scenes.h"

namespace scenes::newtitle {
extern const drune::scenes::SceneObj NewTitle;
// Mission chosen by the mission-return word (word - 1), or -1.
extern int32_t selectedMission;
void moduleInit();
}  // namespace scenes::newtitle
