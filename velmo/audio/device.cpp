// The runner's mixer on SDL's audio device.
#include <SDL.h>

#include <string>

#include "velmo/audio/mixer.h"
#include "velmo/audio/mixer_core.h"
#include "velmo/fatal.h"

namespace velmo::audio {

namespace {

bool deviceOpen = false;

void SDLCALL sdlFillAudio(void* userdata, Uint8* stream, int length) {
    fillAudio(*static_cast<Mixer*>(userdata), reinterpret_cast<float*>(stream), length);
}

}  // namespace

bool useSilentAudio(const std::string& why) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Above the environment's choice, until SDL_Quit clears the hints.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_Log("%s; the game goes on without sound.", why.c_str());
    return true;
}

void openMixer() {
    Mixer& mixer = theMixer();
    resetMixer(mixer);
    mixer.spec.callback = sdlFillAudio;
    if (SDL_OpenAudio(&mixer.spec, nullptr) != 0) {
        const std::string why = std::string("Failed to open audio: ") + SDL_GetError();
        if (!useSilentAudio(why) || SDL_OpenAudio(&mixer.spec, nullptr) != 0)
            failCheck("sdl.openAudio(addr mixer.spec, nil) == 0 " + why);
    }
    deviceOpen = true;
    SDL_PauseAudio(0);
}

void closeMixer() {
    // The device goes first: SDL holds its own lock around the callback,
    // which takes the mixer's lock inside it.
    if (deviceOpen) {
        SDL_PauseAudio(1);
        SDL_CloseAudio();
        deviceOpen = false;
    }
    releaseMixer(theMixer());
}

void updateMixer() { updateMixer(theMixer()); }

}  // namespace velmo::audio
