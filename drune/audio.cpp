#include "drune/audio.h"

namespace drune::audio {

void moduleInit() {
    moduleInitSounds();
    moduleInitSongs();
}

}  // namespace drune::audio
