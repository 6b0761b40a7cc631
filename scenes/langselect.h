// The language-select scene (a plain stand-in screen for now).
#pragma once

#include "drune/scenes.h"

namespace scenes::langselect {
extern const drune::scenes::SceneObj LangSelect;
}  // namespace scenes::langselect
