// Bolly Brain, met in quantum space: it thanks the hero for pruning its
// branches the first time and becomes his friend; later it only greets him.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::bollyscripts {

using drune::lib::lcoro::Coro;

void TalkToBollybrain(Coro&);

}  // namespace scripts::bollyscripts
