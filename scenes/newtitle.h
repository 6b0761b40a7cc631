// The title scene (a plain stand-in screen for now).
#pragma once

#include "drune/scenes.h"

namespace scenes::newtitle {
extern const drune::scenes::SceneObj NewTitle;

struct NewTitleState {
    int32_t selectedMission = -1;  // chosen by the mission-return word (word - 1), or -1
    bool operator==(const NewTitleState&) const = default;
};
extern NewTitleState state;
inline constexpr auto& selectedMission = state.selectedMission;

void moduleInit();
}  // namespace scenes::newtitle
