// Provisional service table: audio, input and DMA slots and SDL_Log; the
// runner's own services fill the rest when they land.
#include "velmo/services.h"

#include <SDL.h>

#include "velmo/audio/mixer.h"
#include "velmo/input/input.h"
#include "velmo/video/video.h"

namespace velmo {

void fillServiceTable(hw::SharedHardwareBlock& block) {
    auto& s = block.services;
    s.log = SDL_Log;
    s.setSampleData = velmoSetSampleData;
    s.createSourceFromSample = velmoCreateSourceFromSample;
    s.createSourceFromFile = velmoCreateSourceFromFile;
    s.destroySource = velmoDestroySource;
    s.sourceDone = velmoSourceDone;
    s.playSource = velmoPlaySource;
    s.pauseSource = velmoPauseSource;
    s.cancelSource = velmoCancelSource;
    s.setSourceRate = velmoSetSourceRate;
    s.setSourceVolume = velmoSetSourceVolume;
    s.setSourcePanning = velmoSetSourcePanning;
    s.setSourcePosition = velmoSetSourcePosition;
    s.getSourcePosition = velmoGetSourcePosition;
    s.setSourceTime = velmoSetSourceTime;
    s.getSourceTime = velmoGetSourceTime;
    s.setSourceGroup = velmoSetSourceGroup;
    s.setAudioGroupVolume = velmoSetAudioGroupVolume;
    s.startDma = velmoStartDma;
    s.stopDma = velmoStopDma;
    s.getGamepad = velmoGetGamepad;
    s.numGamepads = velmoNumGamepads;
    s.swapGamepads = velmoSwapGamepads;
    s.setKeyboardOnly = velmoSetKeyboardOnly;
    s.isKeyboardOnly = velmoIsKeyboardOnly;
    s.applyRumble = velmoApplyRumble;
    s.keyIsDown = velmoKeyIsDown;
    s.keyWasDown = velmoKeyWasDown;
    s.applyVideoSettings = nullptr;
}

void publishApplyVideoSettings(hw::SharedHardwareBlock&) {}

}  // namespace velmo
