/*
 * Runs the background song as a pair of selections. Requests write the wanted one to nextMusic
 * with a fade speed and target, and updateAudio brings currMusic to match. While the two differ
 * the level falls to 0 and switchSong then replaces the source; once they agree the level moves to
 * fadeTarget. A crossfade takes the same path but opens the incoming source early, in crossSource,
 * and switchSong adopts it.
 */
#include "drune/audio/songs.h"

#include <algorithm>
#include <string>

#include "drune/audio/groups.h"
#include "drune/audio/host.h"
#include "drune/audio/sounds.h"
#include "korri/platform.h"

namespace drune::audio {

constinit SongsState songState;

namespace {

constexpr int32_t kFull = kFullSongLevel;

constexpr auto& currMusic = songState.currMusic;
constexpr auto& nextMusic = songState.nextMusic;
constexpr auto& musicSource = songState.musicSource;
constexpr auto& crossSource = songState.crossSource;
constexpr auto& crossFading = songState.crossFading;
constexpr auto& crossTime = songState.crossTime;
constexpr auto& fadeLevel = songState.fadeLevel;
constexpr auto& fadeSpeed = songState.fadeSpeed;
constexpr auto& fadeTarget = songState.fadeTarget;
constexpr auto& pauseOnFade = songState.pauseOnFade;
constexpr auto& duckLevel = songState.duckLevel;
constexpr auto& duckDelay = songState.duckDelay;
constexpr auto& duckRelease = songState.duckRelease;

// Silence gets style 0 whatever the current style, so two silent selections compare equal even if
// musicStyleId changed between them.
MusicSelection selection(Music song) { return song == bgmNone ? MusicSelection{} : MusicSelection{song, musicStyleId}; }

// The view's data goes out as a C string, so toString must yield null-terminated names; an empty
// view may hold a null pointer, hence the literal.
const char* pathOf(AudioModule module) {
    const std::string_view path = toString(module);
    return path.empty() ? "" : path.data();
}

bool isRecording(AudioModule module) { return toString(module).ends_with(".ogg"); }

host::Source openSong(const SongVariant& v) { return host::createFromFile(pathOf(v.module), v.loop != 0); }

// Cancels and destroys a source the runner reports done.
void retireIfDone(host::Source& src) {
    if (src && host::done(src)) {
        host::cancel(src);
        host::destroy(src);
        src = nullptr;
    }
}

void stopSource(host::Source& src) {
    if (!src) return;
    host::cancel(src);
    host::destroy(src);
    src = nullptr;
}

// (a × b) >> 8 with an arithmetic shift.
int32_t scale(int32_t a, int32_t b) { return (a * b) >> 8; }

// Runs once the outgoing level has reached 0. A new song starts straight at fadeTarget, without a
// fade-in; for silence the level is left at 0.
void switchSong() {
    currMusic = nextMusic;
    if (currMusic.song == bgmNone) {
        stopSource(musicSource);
        // A song stopped while a crossfade ran stops the incoming one too,
        // so that it neither plays on unowned nor blocks later crossfades.
        stopSource(crossSource);
        crossFading = false;
    } else if (crossFading) {
        if (musicSource) host::destroy(musicSource);
        musicSource = crossSource;
        crossSource = nullptr;
        crossFading = false;
        // With the outgoing level at 0, stepCrossfade has brought this source to scale(256,
        // fadeTarget), which is fadeTarget itself, so there is no jump.
        fadeLevel = fadeTarget;
    } else {
        if (musicSource) host::destroy(musicSource);
        const SongVariant v = getData(currMusic.song, musicStyleId);
        musicSource = openSong(v);
        host::play(musicSource);
        if (!isRecording(v.module)) host::setPosition(musicSource, v.startPos);
        fadeLevel = fadeTarget;
    }
}

// The incoming song of a crossfade rises as the outgoing one falls. It is
// sent with its own variant volume and the duck level, so the volume runs on
// without a step when it becomes the song's source.
void stepCrossfade() {
    const SongVariant v = getData(nextMusic.song, musicStyleId);
    if (!crossSource) {
        crossSource = openSong(v);
        host::play(crossSource);
        if (crossTime != 0) host::setTime(crossSource, crossTime);
    }
    // With fadeLevel 64 and target 256 the incoming level is 192; a variant volume of 200 then
    // gives 150, sent as 150/256 when nothing is ducked.
    const int32_t level = scale(kFull - fadeLevel, fadeTarget);
    const int32_t volume = scale(scale(static_cast<int32_t>(v.volume), level), duckLevel);
    host::setVolume(crossSource, static_cast<float>(volume) / 256.0f);
}

}  // namespace

SongVariant getData(Music song, int64_t style) {
    if (song >= kMusicCount) return SongVariant{};
    const int s = style == 1 ? 1 : 0;
    const SongVariant& v = musicData[song][s];
    return v.exists ? v : musicData[song][0];
}

void playSong(Music song, int32_t speed, int32_t target) {
    nextMusic = selection(song);
    fadeSpeed = speed;
    fadeTarget = target;
    // Same selection again: the new speed and target apply to the running source, and a pending
    // change to another song is dropped.
    if (nextMusic == currMusic) {
        if (currMusic.song == bgmNone) fadeLevel = 0;
        return;
    }
    const SongVariant a = getData(currMusic.song, currMusic.style);
    const SongVariant b = getData(nextMusic.song, nextMusic.style);
    // Different selections that share file, start and loop flag keep the source running;
    // updateAudio then looks up the volume under the new song.
    if (a.module == b.module && a.startPos == b.startPos && a.loop == b.loop) {
        currMusic = nextMusic;
        return;
    }
    // During silence updateAudio still raises the level towards fadeTarget. Back at 0, the next
    // step switches at once instead of fading out nothing.
    if (currMusic.song == bgmNone) fadeLevel = 0;
}

void stopSong(int32_t speed) {
    nextMusic = {};
    pauseOnFade = false;
    fadeSpeed = speed;
}

void chooseSong() {
    const Music song = onChooseSong ? onChooseSong() : bgmNone;
    if (song != bgmNone)
        playSong(song, 5, kFull);
    else
        stopSong(5);
}

void crossfadeToSong(Music song, int32_t speed, int32_t target, float startTime) {
    if (crossFading) {
        korri::log("Can't do crossfade while previous crossfade is still in progress. Ignoring.");
        return;
    }
    if (selection(song) == currMusic) return;
    // Crossfading into silence would open a source for no song: stop instead.
    if (song == bgmNone) {
        playSong(song, speed, target);
        return;
    }
    crossFading = true;
    crossTime = startTime;
    if (hw::HostServiceTable* s = host::services(); s && s->log)
        s->log("%s%s", "Crossfade requested: ", std::string(toString(song)).c_str());
    playSong(song, speed, target);
}

void pauseSong(int32_t speed) {
    pauseOnFade = true;
    fadeTarget = 0;
    fadeSpeed = speed;
}

void resumeSong(int32_t speed) {
    // The level rises from wherever it stands, and to 256, not to the target in force before the
    // pause.
    if (musicSource) host::play(musicSource);
    fadeSpeed = speed;
    fadeTarget = kFull;
    pauseOnFade = false;
}

// True from the pause request on, while the level is still falling. A different song waiting in
// nextMusic makes it false; waiting silence does not.
bool songPausedOrPausing() {
    return fadeTarget == 0 && pauseOnFade && (nextMusic == currMusic || nextMusic.song == bgmNone);
}

// With level 128, delay 10 and release 4 the duck holds for ten steps, then climbs by 4 a step and
// reaches 256 after 32 more.
void duckSong(int32_t level, uint16_t delay, int32_t release) {
    duckLevel = level;
    duckDelay = delay;
    duckRelease = release;
}

void setMusicFade(int32_t speed, int32_t target) {
    fadeSpeed = speed;
    fadeTarget = target;
    pauseOnFade = false;
}

int32_t musicFadeTarget() { return fadeTarget; }
int32_t musicFadeSpeed() { return fadeSpeed; }

void playJingle(Music song, int32_t group) {
    const SongVariant v = getData(song, musicStyleId);
    playJingle(v.module, static_cast<int32_t>(v.volume), group);
}

void playJingle(AudioModule module, int32_t volume, int32_t group) {
    stopJingle();
    currentJingleId = module;
    jingleSource = host::createFromFile(pathOf(module), false);
    host::play(jingleSource);
    host::setGroup(jingleSource, group);
    host::setVolume(jingleSource, static_cast<float>(volume) / 256.0f);
}

void stopJingle() { stopSource(jingleSource); }

// During a change this is already the incoming song; while fading to silence it is still the
// outgoing one.
Music getCurrentMusic() { return nextMusic.song != bgmNone ? nextMusic.song : currMusic.song; }
bool isPlayingSong() { return musicSource != nullptr; }
int32_t getSongPosition() { return musicSource ? host::getPosition(musicSource) : 0; }
void setSongPosition(int32_t position) {
    if (musicSource) host::setPosition(musicSource, position);
}
float getSongTime() { return musicSource ? host::getTime(musicSource) : 0.0f; }
void setSongEventHandler(void (*)(int32_t)) {}

void updateAudio() {
    countDownSoundCooldown();
    retireIfDone(jingleSource);
    retireIfDone(musicSource);

    if (nextMusic == currMusic) {
        const int32_t before = fadeLevel;
        fadeLevel = fadeTarget > fadeLevel ? std::min(fadeLevel + fadeSpeed, fadeTarget)
                                           : std::max(fadeLevel - fadeSpeed, fadeTarget);
        // Testing the earlier level makes the pause happen on arrival at 0, not in each step spent
        // there.
        if (before > 0 && fadeLevel == 0 && pauseOnFade && musicSource) host::pause(musicSource);
    } else {
        // From 256 at speed 5 the level is 1 after 51 steps and is clamped to 0 in the 52nd, which
        // also switches.
        fadeLevel = fadeLevel < 0 ? std::min(fadeLevel + fadeSpeed, 0) : std::max(fadeLevel - fadeSpeed, 0);
        // Comes before the switch test, so crossSource is open even when the level is already 0 in
        // the first step, as it is from silence.
        if (crossFading) stepCrossfade();
        if (fadeLevel == 0) switchSong();
    }

    if (duckDelay != 0)
        --duckDelay;
    else
        duckLevel = std::min(duckLevel + duckRelease, kFull);

    // Sent after the switch, so a source opened in this step also gets its volume in this step.
    if (musicSource) {
        const SongVariant v = getData(currMusic.song, musicStyleId);
        const int32_t volume = scale(scale(static_cast<int32_t>(v.volume), fadeLevel), duckLevel);
        host::setVolume(musicSource, static_cast<float>(volume) / 256.0f);
    }
}

void moduleInitSongs() { songState = {}; }

int32_t songFadeLevel() { return fadeLevel; }
bool crossfading() { return crossFading; }

}  // namespace drune::audio
