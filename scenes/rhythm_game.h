// The rhythm game's scene: one song against the real-time clock. Notes
// scroll toward the receptors; the woofer barks on two keys and the choir
// sings on three; the score bar fills; the song switches between the
// woofer's part and the choir's at its mode changes, and at the end the
// score, the best score and the played bit are stored. Scripts set the
// song and the completion procedure and switch to "RhythmGame".
#pragma once

#include <cstdint>
#include <memory>

#include "drune/scenes.h"
#include "drune/systems/rumbler.h"
#include "minigames/general/minigame_indicator.h"
#include "minigames/general/minigame_scorebar.h"
#include "minigames/rhythmgame/note.h"
#include "minigames/rhythmgame/note_receptor.h"
#include "minigames/rhythmgame/rhythm_choir.h"
#include "minigames/rhythmgame/rhythm_deduver.h"
#include "minigames/rhythmgame/rhythm_mic.h"
#include "minigames/rhythmgame/songs.h"
#include "drune/systems/onegraphic.h"

namespace scenes::rhythm_game {

inline constexpr int kMaxNotes = 30;
inline constexpr int kMaxPendingModes = 8;
// Receptors by index: lanes 0 (lane 1 shares it), 2, 4 and 3.
inline constexpr uint8_t kReceptorLanes[4] = {0, 2, 4, 3};

struct RhythmGameVars {
    minigames::rhythmgame::rhythm_deduver::RhythmDeduver deduver;
    minigames::rhythmgame::rhythm_choir::RhythmChoir choir;
    minigames::rhythmgame::rhythm_choir::RhythmMushroomGroup mushrooms;
    minigames::rhythmgame::rhythm_mic::RhythmMic mic;
    minigames::general::minigame_scorebar::MinigameScorebar scorebar;
    minigames::general::minigame_indicator::MinigameIndicator indicator;
    minigames::rhythmgame::note::RhythmNote notes[kMaxNotes];
    int noteCount = 0;
    minigames::rhythmgame::note_receptor::NoteReceptor receptors[4];
    uint8_t song = 0;
    bool running = false;
    int64_t nextEntry = 0;
    double speed = 0.0;
    uint8_t mode = 0;
    minigames::rhythmgame::songs::SongEntry pendingModes[kMaxPendingModes] = {};
    int pendingCount = 0;
    int32_t bg3X = 0, bg3Y = 0, bg2X = 0, bg2Y = 0;  // 24.8
    int32_t shakeAmplitude = 0, shakeDecay = 0;     // 24.8
    bool paused = false;
    bool ending = false;
    drune::systems::rumbler::Rumble* rumble = nullptr;
    void (*keptCopier)() = nullptr;
    drune::systems::onegraphic::Sprite resumeSign, exitSign;
    bool operator==(const RhythmGameVars&) const = default;
};

// What the scripts set and read.
struct RhythmGameState {
    uint8_t nextRhythmMinigameSong = 0;
    void (*rhythmMinigameCallback)() = nullptr;
    bool rhythmMinigameBailed = false;
    int32_t rhythmMinigameLastScore = 0;  // 256ths
    bool rhythmMinigameLastScoreWasHighScore = false;
    std::unique_ptr<RhythmGameVars> vars;
    bool operator==(const RhythmGameState&) const;
};
extern RhythmGameState state;

inline constexpr auto& nextRhythmMinigameSong = state.nextRhythmMinigameSong;
inline constexpr auto& rhythmMinigameCallback = state.rhythmMinigameCallback;
inline constexpr auto& rhythmMinigameBailed = state.rhythmMinigameBailed;
inline constexpr auto& rhythmMinigameLastScore = state.rhythmMinigameLastScore;
inline constexpr auto& rhythmMinigameLastScoreWasHighScore = state.rhythmMinigameLastScoreWasHighScore;

extern const drune::scenes::SceneObj RhythmGame;

// The steps of a frame, for the tests.
void startSong(uint8_t song);
void endSong();
void checkSongEvents();
void checkNotes(uint8_t lane);
void cleanUpNotes(int start);
double lookAhead(double speed);

}  // namespace scenes::rhythm_game
