// The media player app: the handheld menu's list of the game's 46 music
// tracks, five rows at a time. A track is found by picking up its music
// item; a found track is played, paused, resumed and stopped here, and it
// goes on playing after the menu has closed instead of the area's song.
// After a music item's popup the menu opens here on that item's track.
//
// It follows the apps' contract (apps.h).
#pragma once

#include <cstdint>
#include <memory>

#include "drune/audio/music.h"
#include "scenes/pda/appwindow.h"
#include "scenes/pda/pdacommon.h"

namespace scenes::pda::app_mediaplayer {

inline constexpr int kTrackCount = 46;
inline constexpr int kRows = 5;
inline constexpr int64_t kLastScroll = kTrackCount - kRows;  // 41

struct TrackDetails {
    uint16_t title;  // TextId
    drune::audio::Music song;
    uint8_t pickup;  // the pickup kind that finds it
};
extern const TrackDetails trackDetails[kTrackCount];

enum MusicPlayingState : uint8_t { mpsStopped = 0, mpsPlaying = 1, mpsPaused = 2 };

// The app's record, made by show and dropped by close.
struct MediaPlayerVars {
    uint8_t hiding = 0;
    uint8_t phase = 0;
    uint8_t listRedraw = 0;
    uint64_t nextTile = 0;
    appwindow::AppSprite knob = {}, cursor = {}, playState = {}, marker = {}, barMiddle = {}, barCap = {},
                         rowIcons = {};
    int32_t cursorX = 0, cursorY = 0;  // 24.8
    pdacommon::PdaSlide slide = {};
};

// Outlives the app and the menu.
struct State {
    std::unique_ptr<MediaPlayerVars> vars;
    uint8_t musicPlayingState = mpsStopped;
    int64_t currentlyPlaying = -1;  // track, -1 none
    int64_t scrollOffset = 0;       // first track shown, 0..41
    int64_t cursorIndex = 0;        // row 0..4
    bool mediaPlayer_newPickupFound = false;
    uint8_t mediaPlayer_pickup = 0;
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& vars = state.vars;
inline constexpr auto& musicPlayingState = state.musicPlayingState;
inline constexpr auto& currentlyPlaying = state.currentlyPlaying;
inline constexpr auto& scrollOffset = state.scrollOffset;
inline constexpr auto& cursorIndex = state.cursorIndex;
inline constexpr auto& mediaPlayer_newPickupFound = state.mediaPlayer_newPickupFound;
inline constexpr auto& mediaPlayer_pickup = state.mediaPlayer_pickup;

void show(uint8_t style);
void hide(uint8_t style);
void close();
void update();
void draw();

// A track is found when its bit in tracksUnlocked or its pickup is held.
bool isFound(int track);
int foundCount();
// Plays the track (a story script starts one during its scene).
void playMediaPlayerTrack(uint8_t track);
// A track is playing and the engine still plays its song.
bool mediaPlayerIsPlaying();

void moduleInit();

}  // namespace scenes::pda::app_mediaplayer
