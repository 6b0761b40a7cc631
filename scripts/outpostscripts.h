// The outpost's story scripts.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::outpostscripts {

// The new game's first scene at the outpost, run by the outpost's level-view
// cutscene: the sky battle, the crash, and the hero put down by his wreck,
// where play begins (outpost stage 1, without jetpack and shield).
void OutpostIntro(drune::lib::lcoro::Coro&);

}  // namespace scripts::outpostscripts
