// Sound effects: started by number as runner sources, each named by a
// SoundInstance number that is never reused. Effects started by playSound
// within one frame keep at most three sounding (a four-slot ring cancels the
// oldest), and the same effect is not restarted within its two-frame guard.
#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "abi/velmo_abi.h"
#include "drune/audio/samples.h"

namespace drune::audio {

// Names one started effect; 0 names none. The first is 1.
using SoundInstance = uint64_t;

// The effects' state; read through the operations below.
struct SoundsState {
    SoundInstance instCounter = 0;                                   // the last number handed out
    std::unordered_map<SoundInstance, hw::SourceHandle> instSources;  // registered effects
    std::array<SoundInstance, 4> instances{};                        // the ring
    int ringNext = 0;                                                // the ring's next place
    Sfx lastSound = 0;
    uint16_t soundCooldown = 0;  // frames left of the repeat guard
    // Sources cancelled by cancelAllSoundEffects: their numbers are forgotten at
    // once, the sources are destroyed by the sweep once the runner reports them
    // done, so the runner's list of sources does not grow without bound.
    std::vector<hw::SourceHandle> forgotten;
    bool operator==(const SoundsState&) const = default;
};
extern SoundsState soundState;

// Hands the runner the sample blob (boot).
void initAudio();

// Starts an effect through the repeat guard and the ring. rate 1024 = normal
// speed, volume 0..256, pan 0 left .. 128 centre .. 256 right. Returns 0 when
// refused (a repeat inside the guard, or a number outside the table).
SoundInstance playSound(Sfx effect, int32_t rate = 1024, int32_t volume = 256, int32_t pan = 128);
// Starts an effect with no guard, no ring and no settings; for looping and
// long effects that their owner stops itself.
SoundInstance playSoundRaw(Sfx effect);

// Operations on a started effect; unknown numbers (0 included) do nothing.
void cancel(SoundInstance inst);
void setVolume(SoundInstance inst, int32_t volume);
void setRate(SoundInstance inst, int32_t rate);
void setPanning(SoundInstance inst, int32_t pan);
void setGroup(SoundInstance inst, int32_t group);
bool active(SoundInstance inst);

// Puts a new number into the ring, cancelling the effect three places back.
void putInstance(SoundInstance inst);
// Cancels every registered effect and forgets them (scene switch).
void cancelAllSoundEffects();
// Once a frame: retires finished effects and empties the ring.
void clearInactiveSoundInstances();
// Start of every audio step: one frame off the repeat guard.
void countDownSoundCooldown();

// Module state at load.
void moduleInitSounds();

// For tests and diagnostics: the number of registered effects and of
// cancelled sources still waiting for the runner to finish them.
size_t registeredSoundCount();
size_t forgottenSourceCount();

}  // namespace drune::audio
