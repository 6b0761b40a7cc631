// The engine's audio requests: sound effects by number, songs in the chosen
// music style with fades, crossfades, ducking and pausing, jingles, and the
// audio groups' volumes. Everything goes to the runner's audio services.
#pragma once

#include "drune/audio/groups.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"

namespace drune::audio {

// Module state at load: no effects, no song, nothing ducked.
void moduleInit();

}  // namespace drune::audio
