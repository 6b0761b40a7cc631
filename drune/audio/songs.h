// The background song, its fades, pauses, crossfades and ducking, and jingles
// on a source of their own. Requests only set targets; updateAudio, once a
// frame after the scene update, moves the fade and tells the runner the
// song's volume.
#pragma once

#include <cstdint>

#include "abi/velmo_abi.h"
#include "drune/audio/music.h"

namespace drune::audio {

// A song as requested under a music style (style 0 for bgmNone).
struct MusicSelection {
    Music song = bgmNone;
    int64_t style = 0;
    bool operator==(const MusicSelection&) const = default;
};

inline constexpr int32_t kFullSongLevel = 256;

// The song player's state. Game content reads the first three; the rest is
// the player's own, read through the operations below.
struct SongsState {
    // A jingle plays while jingleSource is set, and currentJingleId names the
    // file of the last jingle started.
    hw::SourceHandle jingleSource = nullptr;
    AudioModule currentJingleId = 0;
    // The area-song chooser (levels and the fishing game install theirs).
    Music (*onChooseSong)() = nullptr;

    MusicSelection currMusic;
    MusicSelection nextMusic;
    hw::SourceHandle musicSource = nullptr;
    hw::SourceHandle crossSource = nullptr;
    bool crossFading = false;
    float crossTime = 0;
    int32_t fadeLevel = 0;
    int32_t fadeSpeed = 5;
    int32_t fadeTarget = kFullSongLevel;
    bool pauseOnFade = false;
    int32_t duckLevel = kFullSongLevel;
    uint16_t duckDelay = 0;
    int32_t duckRelease = 4;
    bool operator==(const SongsState&) const = default;
};
extern SongsState songState;

inline constexpr auto& jingleSource = songState.jingleSource;
inline constexpr auto& currentJingleId = songState.currentJingleId;
inline constexpr auto& onChooseSong = songState.onChooseSong;

// The song's variant in a style; a style without a file gives style 0's.
SongVariant getData(Music song, int64_t style);

void playSong(Music song, int32_t fadeSpeed, int32_t fadeTarget);
void stopSong(int32_t fadeSpeed);
void chooseSong();
void crossfadeToSong(Music song, int32_t fadeSpeed, int32_t fadeTarget, float startTime);
void pauseSong(int32_t fadeSpeed);
void resumeSong(int32_t fadeSpeed);
bool songPausedOrPausing();
void duckSong(int32_t level, uint16_t delay, int32_t release);
// Moves the music fade towards the target at the speed, without pausing the
// source when it reaches 0 (the pause screens lower and restore the music so).
void setMusicFade(int32_t speed, int32_t target);
int32_t musicFadeTarget();
int32_t musicFadeSpeed();

void playJingle(Music song, int32_t group);
void playJingle(AudioModule module, int32_t volume, int32_t group);
void stopJingle();

Music getCurrentMusic();
bool isPlayingSong();
int32_t getSongPosition();
void setSongPosition(int32_t position);
float getSongTime();
// Song events are not delivered; kept for callers that install one.
void setSongEventHandler(void (*handler)(int32_t));

// The per-frame audio step.
void updateAudio();

// Module state at load (duckRelease 4).
void moduleInitSongs();

// For tests: the fade level the song is sent at.
int32_t songFadeLevel();
bool crossfading();

}  // namespace drune::audio
