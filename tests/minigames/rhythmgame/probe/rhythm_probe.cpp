// The real game, booted, that goes straight to the rhythm game for the
// headless harness: before the first frame the test writes the song + 1 into
// I/O word 0x300 (0: the boot's own scene).
//
// Words the harness reads after every frame: 0x304 the score in points,
// 0x306 the rank index, 0x308 1 while the song runs, 0x30A 1 once the
// closing fade has called back, 0x30C the best score of the song in points,
// 0x30E the played bits, 0x310 the lanes (bit per lane) of travelling notes
// standing on the receptor (from a pixel before it to four after), 0x312
// the mode, 0x314 1 while paused, 0x316 1 when the player quit.
#include <cstdint>

#include "minigames/general/minigame_scorebar.h"
#include "minigames/rhythmgame/note.h"
#include "savedata.h"
#include "scenes/rhythm_game.h"
#include "tests/support/scene_probe.h"

namespace {

namespace rg = scenes::rhythm_game;
namespace note = minigames::rhythmgame::note;

bool gDone = false;
void onDone() { gDone = true; }

uint16_t lanesOnReceptor(const rg::RhythmGameVars& v) {
    uint16_t lanes = 0;
    for (int i = 0; i < v.noteCount; ++i) {
        const note::RhythmNote& n = v.notes[i];
        if (n.state == note::nsTravelling && n.x >= note::kReceptorX - 256 && n.x <= note::kReceptorX + 1024)
            lanes = static_cast<uint16_t>(lanes | 1u << n.lane);
    }
    return lanes;
}

void publish(hw::SharedHardwareBlock* mem) {
    mem->reg16(0x30A) = gDone;
    mem->reg16(0x316) = rg::rhythmMinigameBailed;
    const uint8_t song = rg::nextRhythmMinigameSong;
    mem->reg16(0x30C) = static_cast<uint16_t>(savedata::sav.rhythmBestScores[song & 3] >> 8);
    mem->reg16(0x30E) = savedata::sav.rhythmSongsPlayed;
    if (!rg::state.vars) return;
    const rg::RhythmGameVars& v = *rg::state.vars;
    mem->reg16(0x304) = static_cast<uint16_t>(v.scorebar.score >> 8);
    mem->reg16(0x306) = static_cast<uint16_t>(minigames::general::minigame_scorebar::getCurrentRankIndex(&v.scorebar));
    mem->reg16(0x308) = v.running;
    mem->reg16(0x310) = lanesOnReceptor(v);
    mem->reg16(0x312) = v.mode;
    mem->reg16(0x314) = v.paused;
}

void start(hw::SharedHardwareBlock* mem) {
    const uint16_t choice = mem->reg16(0x300);
    if (choice < 1 || choice > 4) return;
    savedata::sav.rhythmBestScores[choice - 1] = 0;
    savedata::sav.rhythmSongsPlayed = 0;
    rg::nextRhythmMinigameSong = static_cast<uint8_t>(choice - 1);
    rg::rhythmMinigameCallback = onDone;
    drune::scenes::nextScene = &rg::RhythmGame;
}

}  // namespace

const probe::SceneStart probe::sceneStart = {start, publish};
