// The string check: every dialogue line of the game in turn, in the current
// language, in the dialogue box over a plain backdrop, each waiting for the
// advance key; a line that takes values shows sample ones in their place
// (10 for a number, ABC for a text). It is how a translator reads every line
// as the player will see it. At the end the debug menu comes back.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"
#include "drune/scenes.h"

namespace scenes::stringcheck {

extern const drune::scenes::SceneObj StringCheck;

// The text categories that hold dialogue lines, in id order.
inline constexpr int kDialogueCategories[] = {22, 34, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
                                              48, 49, 50, 51, 52, 53, 54};

// The scene's script: the lines one after another, then the debug menu.
void AllDialogue(drune::lib::lcoro::Coro& coro);

}  // namespace scenes::stringcheck
