/*
 * Keeps the chosen music style and hands group volumes to the runner, dropping them when it has no
 * such service.
 */
#include "drune/audio/groups.h"

#include "korri/platform.h"

namespace drune::audio {

int32_t musicStyleId = 0;

void setAudioGroupVolume(int32_t group, float volume) {
    auto* mem = korriMem();
    if (mem && mem->services.setAudioGroupVolume) mem->services.setAudioGroupVolume(group, volume);
}

}  // namespace drune::audio
