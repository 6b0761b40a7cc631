// The rhythm game played as a player plays it: from the stand by the Up key,
// each note's key pressed as the note reaches its receptor (the notes the
// screen shows, as the probe lists them), until the song is over and the
// player stands at the stand again.
#pragma once

#include "tests/scripts/chain/chain.h"

namespace chain {

Move rhythmExam();

}  // namespace chain
