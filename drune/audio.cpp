#include "drune/audio.h"

#include "configprocs.h"
#include "korri/modules.h"

namespace drune::audio {
namespace {
// A new music style plays the current song from the style's own file.
void restartSong() { playSong(getCurrentMusic(), 5, 256); }
}  // namespace

void moduleInit() {
    moduleInitSounds();
    moduleInitSongs();
    configprocs::setSongRestart(restartSong);
}
WENDLE_MODULE(240, drune_audio, moduleInit)
WENDLE_MODULE_STATE(drune_audio, soundState, songState)

}  // namespace drune::audio
