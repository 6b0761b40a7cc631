// Alby, the banana hunter, met eight times on eight planets beside his
// parked ship: each visit is a few lines, then he and his ship leave in a
// flash of light while the hero has the last word. At the eighth he finds
// his bananas on his own ship and gives his card; after that he stays and
// has three short talks. The save's visit count `albyVisits` picks the
// visit (and, in the NPC module, the planet he stands on).
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::albyscripts {

using drune::lib::lcoro::Coro;

// Talking to Alby: input locked, the walk-up in front of him, the visit
// the count names, input unlocked.
void TalkToAlby(Coro&);

// The visits, each also started on its own (no walk-up, no input lock).
void TalkToAlby_Outpost(Coro&);
void TalkToAlby_Zandunia(Coro&);
void TalkToAlby_RumblyJungle(Coro&);
void TalkToAlby_Croxco(Coro&);
void TalkToAlby_Resonarion(Coro&);
void TalkToAlby_Wytchberg(Coro&);
void TalkToAlby_Totummy(Coro&);
void TalkToAlby_EchelonResidential(Coro&);
// After the last visit: one of three short talks at random.
void TalkToAlby_Final(Coro&);

}  // namespace scripts::albyscripts
