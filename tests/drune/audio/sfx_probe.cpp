// A probe game module that plays the game's sound effects by number: every
// 30 frames the next effect of its list, through the game's audio module and
// the runner's services, so a test can capture what the runner makes of them.
#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "korri/platform.h"
#include "sfx_probe.h"

namespace {
int frame = 0;
}

extern "C" {

__attribute__((visibility("default"))) void korriAppInit(hw::SharedHardwareBlock* block) {
    korriSetMem(block);
    frame = 0;
    drune::audio::initAudio();
}

__attribute__((visibility("default"))) void korriAppUpdate() {
    if (frame % sfxprobe::kFramesApart == 0 && frame / sfxprobe::kFramesApart < sfxprobe::kCount)
        drune::audio::playSound(sfxprobe::kEffects[frame / sfxprobe::kFramesApart]);
    drune::audio::updateAudio();
    drune::audio::clearInactiveSoundInstances();
    ++frame;
}

__attribute__((visibility("default"))) void korriAppHandleIrq(int32_t) {}

__attribute__((visibility("default"))) hw::LcdSize korriAppGetLcdSize() { return {320, 180}; }
}
