// Options applied to audio and video: the option rows the two options menus
// step, the volume curve, the video settings, the start-up application and
// the per-frame pickup of the runner's fullscreen key.
#pragma once

#include <array>

namespace configprocs {

// One option row: inc and dec report whether the value changed; apply may be
// null. A menu calls inc or dec, then apply (changed or not), and redraws the
// row and clicks only when a change was reported.
struct ConfigProc {
    bool (*inc)();
    bool (*dec)();
    void (*apply)();
};

enum Row { rowLanguage, rowDifficulty, rowFlashing, rowFullscreen, rowPixelScale, rowMusicStyle,
           rowMusicVolume, rowSoundVolume, rowCount };

extern const std::array<ConfigProc, rowCount> configProcs;

// Languages in menu order.
inline constexpr std::array<int, 8> availableLanguages = {0, 1, 7, 2, 5, 3, 4, 6};

// Group volume for a volume percentage: (percent / 100, clamped to 0..1)².
float calcVolume(int volume);

void doApplyVideoSettings();
void applyInitialOptions(bool skipVideo);
void detectConfigChanges();

// True for the frame in which the runner's fullscreen key changed the options.
extern bool configChangedLastFrame;

// Restarts the current song in the music style just chosen; set by the song
// player, nothing until then.
using SongRestart = void (*)();
void setSongRestart(SongRestart restart);

}  // namespace configprocs
