// The pooki, herb and bolly quest books: the scripts that book a found pooki
// or herb and the procedures that open quests once a step of the story
// allows them. Every story script reaches them here, in one place. The herb
// book and the herb and bolly quests are Wytchberg's, the pooki book and
// the pooki quests' starter Zandunia's.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::questlinks {

using drune::lib::lcoro::Coro;

// Books the pooki held (their quests, Deduver's comments).
void GotSomePooki(Coro&);
// Books the herbs held.
void GotAHerb(Coro&);
// Open the quests whose conditions now hold; only set bits, so calling
// them again is harmless.
void tryToStartPookiQuests();
void tryToStartHerbQuests();
void tryToStartBollyQuests();

}  // namespace scripts::questlinks
