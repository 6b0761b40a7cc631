// The test script: the hero's fixed line that tries out the dialogue box,
// the same in every language (a row of letters and a row in the fonts' own
// glyph codes). The bear duo start it when talked to.
#pragma once

#include "drune/lib/lcoro.h"

namespace scripts::testscripts {

void Breezy(drune::lib::lcoro::Coro&);

}  // namespace scripts::testscripts
