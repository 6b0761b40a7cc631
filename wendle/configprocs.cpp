/*
 * Changes the saved options and carries them over to audio and video. A row of configProcs pairs
 * two steppers, which edit the options and report a result, with an optional apply function that
 * pushes the new value out. applyInitialOptions does the pushing once at start-up, and
 * detectConfigChanges works the other way, taking the host's full-screen state back into the
 * options and saving it.
 */
#include "configprocs.h"

#include <algorithm>

#include "abi/velmo_abi.h"
#include "drune/audio/groups.h"
#include "korri/platform.h"
#include "savedata.h"
#include "toasts.h"

namespace configprocs {

bool configChangedLastFrame = false;

namespace {

using savedata::opts;

SongRestart gSongRestart = nullptr;
constexpr char kWindowTitle[] = "Wendle";

// The generic steppers over low..high.
template <typename T>
bool incWrap(T& v, int low, int high) {
    // A value at or above high goes to low, so difficulty steps 0, 1, 2, 0.
    v = static_cast<T>(v < high ? v + 1 : low);
    return true;
}
template <typename T>
bool decWrap(T& v, int low, int high) {
    v = static_cast<T>(v > low ? v - 1 : high);
    return true;
}
template <typename T>
bool toggle(T& v) {
    // Flips the lowest bit, so the option must hold 0 or 1.
    v = static_cast<T>(v ^ 1);
    return true;
}
template <typename T>
bool incClamp(T& v, int high, int step) {
    // Testing before adding keeps the result within the limit: 95 + 5 lands on 100 and reports
    // true, and the next call at 100 reports false.
    if (v > high - step) {
        v = static_cast<T>(high);
        return false;
    }
    v = static_cast<T>(v + step);
    return true;
}
template <typename T>
bool decClamp(T& v, int low, int step) {
    // The mirror case: 5 steps to 0 with true, then 0 stays with false.
    if (v < low + step) {
        v = static_cast<T>(low);
        return false;
    }
    v = static_cast<T>(v - step);
    return true;
}

template <typename T>
bool incStop(T& v, int high) {
    // Nothing is written at the limit, unlike in the wrapping steppers.
    if (v >= high) return false;
    v = static_cast<T>(v + 1);
    return true;
}
template <typename T>
bool decStop(T& v, int low) {
    if (v <= low) return false;
    v = static_cast<T>(v - 1);
    return true;
}

bool stepLanguage(int direction) {
    const auto it = std::find(availableLanguages.begin(), availableLanguages.end(), opts.language);
    // A stored language missing from the menu list is replaced by 0 and reported as a change.
    if (it == availableLanguages.end()) {
        opts.language = 0;
        return true;
    }
    const int n = static_cast<int>(availableLanguages.size());
    const int index = static_cast<int>(it - availableLanguages.begin());
    // Adding n keeps the index from going negative: from index 0, a step of -1 gives (0 - 1 + 8) %
    // 8 = 7, which is language 6.
    opts.language = static_cast<uint8_t>(availableLanguages[(index + direction + n) % n]);
    return true;
}

void applyMusicStyle() {
    // The style is set before the restart, so the song player can already read the new one.
    drune::audio::musicStyleId = opts.musicStyle;
    if (gSongRestart) gSongRestart();
}
void applyMusicVolume() {
    drune::audio::setAudioGroupVolume(drune::audio::kMusicGroup, calcVolume(opts.musicVolume));
}
void applySoundVolume() {
    drune::audio::setAudioGroupVolume(drune::audio::kSoundGroup, calcVolume(opts.soundVolume));
}

}  // namespace

// Rows are found by position and must stay in the order of enum Row.
const std::array<ConfigProc, rowCount> configProcs = {{
    {[] { return stepLanguage(+1); }, [] { return stepLanguage(-1); }, nullptr},
    {[] { return incWrap(opts.difficulty, 0, 2); }, [] { return decWrap(opts.difficulty, 0, 2); },
     nullptr},
    {[] { return toggle(opts.flashing); }, [] { return toggle(opts.flashing); }, nullptr},
    {[] { return toggle(opts.fullscreen); }, [] { return toggle(opts.fullscreen); },
     doApplyVideoSettings},
    {[] { return incStop(opts.pixelScale, 6); }, [] { return decStop(opts.pixelScale, 1); },
     doApplyVideoSettings},
    {[] { return incWrap(opts.musicStyle, 0, 1); }, [] { return decWrap(opts.musicStyle, 0, 1); },
     applyMusicStyle},
    {[] { return incClamp(opts.musicVolume, 100, 5); }, [] { return decClamp(opts.musicVolume, 0, 5); },
     applyMusicVolume},
    {[] { return incClamp(opts.soundVolume, 100, 5); }, [] { return decClamp(opts.soundVolume, 0, 5); },
     applySoundVolume},
}};

float calcVolume(int volume) {
    const float v = std::clamp(static_cast<float>(volume) / 100.0f, 0.0f, 1.0f);
    // Squaring makes the low end finer: 50 per cent gives a volume of 0.25.
    return v * v;
}

void doApplyVideoSettings() {
    hw::VideoSettings settings{};
    settings.title = kWindowTitle;
    settings.pixelScale = opts.pixelScale;
    settings.fullscreen = opts.fullscreen;
    korri::platform::applyVideoSettings(settings);
}

void applyInitialOptions(bool skipVideo) {
    // Set directly instead of through applyMusicStyle, so no song restart is requested at
    // start-up.
    drune::audio::musicStyleId = opts.musicStyle;
    applyMusicVolume();
    applySoundVolume();
    if (skipVideo) return;
    // Steam sets this variable in Big Picture mode, where full screen overrides the stored option.
    // The check is not reached when video is skipped.
    if (korri::platform::envb("SteamTenfoot")) opts.fullscreen = 1;
    doApplyVideoSettings();
}

void detectConfigChanges() {
    // Cleared on each call, so a change is visible until the next one.
    configChangedLastFrame = false;
    const uint8_t hostFullscreen = korriMem()->videoSettings.fullscreen;
    if (hostFullscreen != opts.fullscreen) {
        // The option is updated before saving, so the file receives the new state.
        opts.fullscreen = hostFullscreen;
        // Full screen changes anywhere (the key, a double-click): a save
        // that does not land is told by a toast, which the title shows as
        // its line.
        if (!savedata::saveOptions()) toasts::showSettingsNotSavedToast();
        // Set even if saving failed, since the option in memory has changed either way.
        configChangedLastFrame = true;
    }
}

void setSongRestart(SongRestart restart) { gSongRestart = restart; }

}  // namespace configprocs
