/*
 * Keeps a registry from SoundInstance number to runner source, so callers hold just the number.
 * playSound passes the repeat guard, registers and starts the source, and enters the number in the
 * ring; playSoundRaw only registers and starts. Cancelling does not free a source:
 * clearInactiveSoundInstances destroys it once the runner reports it done, so that sweep has to
 * keep running.
 */
#include "drune/audio/sounds.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "drune/audio/host.h"

namespace drune::audio {

SoundsState soundState;  // not constinit: the map of sources has no constexpr constructor

namespace {

constexpr uint16_t kRepeatGuardFrames = 2;

constexpr auto& instCounter = soundState.instCounter;
constexpr auto& instSources = soundState.instSources;
constexpr auto& instances = soundState.instances;
constexpr int kRingSize = static_cast<int>(std::tuple_size_v<decltype(SoundsState::instances)>);
constexpr auto& i = soundState.ringNext;
constexpr auto& lastSound = soundState.lastSound;
constexpr auto& soundCooldown = soundState.soundCooldown;
constexpr auto& forgotten = soundState.forgotten;

bool inTable(Sfx effect) { return effect >= 0 && effect < kSfxCount; }

// The source of a registered effect, or none for an unknown number.
const host::Source* lookup(SoundInstance inst) {
    auto it = instSources.find(inst);
    return it == instSources.end() ? nullptr : &it->second;
}

SoundInstance startSource(Sfx effect) {
    host::Source src = host::createFromSample(&sampleInfos[effect]);
    // Incremented before use, so the first number is 1 and 0 stays free to mean none.
    const SoundInstance inst = ++instCounter;
    instSources[inst] = src;
    host::play(src);
    return inst;
}

}  // namespace

void initAudio() { host::setSampleData(korriSampleData); }

SoundInstance playSound(Sfx effect, int32_t rate, int32_t volume, int32_t pan) {
    if (!inTable(effect)) return 0;
    // One effect is remembered: A, B, A inside the guard plays all three, because B replaced A in
    // lastSound.
    if (effect == lastSound && soundCooldown != 0) return 0;
    lastSound = effect;
    const SoundInstance inst = startSource(effect);
    host::Source src = instSources[inst];
    // Neutral values send no call. Rate 2048 goes out as 2.0; volume 300 is clamped and goes out
    // as 1.0.
    if (rate != 1024) host::setRate(src, static_cast<float>(rate) * (1.0f / 1024.0f));
    if (volume != 256) host::setVolume(src, static_cast<float>(std::clamp(volume, 0, 256)) * (1.0f / 256.0f));
    if (pan != 128) host::setPanning(src, static_cast<float>(std::clamp(pan, 0, 256)) * (1.0f / 256.0f));
    putInstance(inst);
    soundCooldown = kRepeatGuardFrames;
    return inst;
}

SoundInstance playSoundRaw(Sfx effect) {
    if (!inTable(effect)) return 0;
    return startSource(effect);
}

void cancel(SoundInstance inst) {
    if (const host::Source* src = lookup(inst)) host::cancel(*src);
}

void setVolume(SoundInstance inst, int32_t volume) {
    if (const host::Source* src = lookup(inst)) host::setVolume(*src, static_cast<float>(volume) * (1.0f / 256.0f));
}

void setRate(SoundInstance inst, int32_t rate) {
    if (const host::Source* src = lookup(inst)) host::setRate(*src, static_cast<float>(rate) * (1.0f / 1024.0f));
}

void setPanning(SoundInstance inst, int32_t pan) {
    if (const host::Source* src = lookup(inst)) host::setPanning(*src, static_cast<float>(pan) * (1.0f / 256.0f));
}

void setGroup(SoundInstance inst, int32_t group) {
    if (const host::Source* src = lookup(inst)) host::setGroup(*src, group);
}

bool active(SoundInstance inst) {
    const host::Source* src = lookup(inst);
    return src && !host::done(*src);
}

void putInstance(SoundInstance inst) {
    // The slot after the new one is silenced. Starting at slot 0, numbers 1, 2 and 3 fill slots 0
    // to 2; number 4 goes into slot 3 and cancels number 1 in slot 0, leaving three.
    const int next = i + 1 == kRingSize ? 0 : i + 1;
    if (const host::Source* src = lookup(instances[next])) host::cancel(*src);
    instances[i] = inst;
    i = next;
}

void cancelAllSoundEffects() {
    for (const auto& [inst, src] : instSources) {
        host::cancel(src);
        // Kept here because clearing the map drops the handle while the source still has to be
        // destroyed.
        forgotten.push_back(src);
    }
    instSources.clear();
    instances.fill(0);
}

void clearInactiveSoundInstances() {
    std::vector<SoundInstance> finished;
    for (const auto& [inst, src] : instSources) {
        if (host::done(src)) {
            host::destroy(src);
            // Erasing inside the loop would invalidate its iterator, so the numbers are collected
            // and erased afterwards.
            finished.push_back(inst);
        }
    }
    for (SoundInstance inst : finished) instSources.erase(inst);
    std::erase_if(forgotten, [](host::Source src) {
        if (!host::done(src)) return false;
        host::destroy(src);
        return true;
    });
    instances.fill(0);
}

void countDownSoundCooldown() {
    // The counter is unsigned: stepping below 0 would wrap to 65535 and block repeats for that
    // many steps.
    if (soundCooldown != 0) --soundCooldown;
}

void moduleInitSounds() { soundState = {}; }

size_t registeredSoundCount() { return instSources.size(); }
size_t forgottenSourceCount() { return forgotten.size(); }

}  // namespace drune::audio
