// The rhythm game in-process through the game's frame, its clock on the fake
// host's performance timer stepped 1/60 s a frame: where notes appear and
// how they are judged, the wrong-note fallback, the pause, quitting, the
// mode changes of a long song, and a song played through to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "drune/scenes.h"
#include "fake_audio.h"
#include "game_input_host.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/kit/pal_manager.h"
#include "minigames/general/minigame_scorebar.h"
#include "minigames/general/realtime_timer.h"
#include "minigames/general/score_label.h"
#include "minigames/rhythmgame/note.h"
#include "minigames/rhythmgame/songs.h"
#include "savedata.h"
#include "scenes/rhythm_game.h"
#include "wendle/main.h"

extern "C" {
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace {

namespace rg = scenes::rhythm_game;
namespace note = minigames::rhythmgame::note;
namespace songs = minigames::rhythmgame::songs;
namespace rt = minigames::general::realtime_timer;
using Keys = std::set<int32_t>;

// Default keyboard bindings of player one.
constexpr int32_t kJump = 'z', kShoot = 'x', kPause = '\r', kAbort = 0x1B;
constexpr int32_t kUp = 0x40000052, kDown = 0x40000051, kRight = 0x4000004F;
constexpr double kFrame = 1.0 / 60.0;
constexpr int kNoNoteSound = 73, kWrongSound = 79, kMissedSound = 72;

bool callbackRan = false;
void onDone() { callbackRan = true; }

class Rhythm : public input_game_test::GameInputTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;

    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        GameInputTest::SetUp();
        wendle::boot();
        frame();
        callbackRan = false;
    }
    void TearDown() override {
        GameInputTest::TearDown();
        audio.reset();
    }
    void frame(const Keys& keys = {}) {
        holdKeyboard(keys);
        korriAppUpdate();
        korriAppHandleIrq(0);
        keysBefore = keysNow;
        host.perfTime += kFrame;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    void press(int32_t key) {
        frame({key});
        frame();
    }
    void enter(uint8_t song) {
        rg::nextRhythmMinigameSong = song;
        rg::rhythmMinigameCallback = onDone;
        drune::scenes::setScene(&rg::RhythmGame);
        frame();
        ASSERT_NE(rg::state.vars, nullptr);
    }
    // Runs frames until the next one reads the song clock at t or later.
    void until(double t) {
        for (int n = 0; n < 20000 && rt::rtTimerGetCurrentTime() < t; ++n) frame();
    }
    // The recordings end (the fake host's sources report done).
    void recordingsEnd() {
        for (int s = 1; s <= audio->sourceCount(); ++s) audio->finish(s);
    }
    static rg::RhythmGameVars& v() { return *rg::state.vars; }
    static int32_t score() { return v().scorebar.score; }
    int effects(int sound) {
        const auto fx = audio->takeEffects();
        return static_cast<int>(std::count(fx.begin(), fx.end(), sound));
    }
    // A travelling note of a lane placed at x (24.8) in the scene's list.
    static note::RhythmNote& place(int index, uint8_t lane, int32_t x) {
        rg::RhythmGameVars& g = v();
        note::initNote(lane, 100.0, 2.0, 1024, 0, 0.0, &g.notes[index]);
        g.notes[index].x = x;
        g.noteCount = std::max(g.noteCount, index + 1);
        return g.notes[index];
    }
    static void clearNotes() {
        rg::RhythmGameVars& g = v();
        for (int i = 0; i < g.noteCount; ++i) note::destroy(&g.notes[i]);
        g.noteCount = 0;
    }
    // Presses each note's key while it stands on the receptor; returns the
    // frames run until the scene has ended the song.
    int playPerfectly(int limit) {
        int n = 0;
        for (; n < limit && v().running; ++n) {
            Keys keys;
            for (int i = 0; i < v().noteCount; ++i) {
                const note::RhythmNote& nt = v().notes[i];
                if (nt.state != note::nsTravelling || nt.x > 6144 + 2 * 256) continue;
                static constexpr int32_t kKeys[5] = {kJump, kShoot, kUp, kDown, kRight};
                if (!keysBefore.count(kKeys[nt.lane])) keys.insert(kKeys[nt.lane]);
            }
            frame(keys);
        }
        return n;
    }
};

TEST(RhythmNotes, PositionAndWindows) {
    note::RhythmNote n;
    n.time = 10.0;
    n.speed = 2.0;
    n.state = note::nsTravelling;
    EXPECT_EQ(note::calcNotePosition(&n, 10.0), 6144);
    EXPECT_NEAR(note::calcNotePosition(&n, 10.0 - rg::lookAhead(2.0)), 400 * 256, 1);
    const struct {
        int32_t x;
        bool range, perfect, good, missed;
    } cases[] = {
        {6144, true, true, true, false},     {7424, true, true, true, false},  {7425, true, false, true, false},
        {4864, true, true, true, false},     {4863, true, false, true, false}, {14336, true, false, true, false},
        {14337, false, false, false, false}, {-2048, true, false, true, false}, {-2049, false, false, false, false},
        {-8191, false, false, false, false}, {-8192, false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        n.x = c.x;
        EXPECT_EQ(note::isWithinRange(&n), c.range);
        EXPECT_EQ(note::isPerfect(&n), c.perfect);
        EXPECT_EQ(note::isGood(&n), c.good);
        EXPECT_EQ(note::missed(&n), c.missed);
    }
}

TEST_F(Rhythm, NotesAppearAtTheRightEdgeAndAreScoredByTheirDistance) {
    enter(0);
    // The first note (8.0 s, lane 1) appears 376 pixels before the receptor.
    until(8.0 - rg::lookAhead(2.0));
    EXPECT_EQ(v().noteCount, 0);
    frame();
    ASSERT_EQ(v().noteCount, 1);
    EXPECT_GE(v().notes[0].x, 398 * 256);
    EXPECT_LE(v().notes[0].x, 400 * 256);
    // On time: ten points and a plus-ten label.
    until(8.0);
    frame({kShoot});
    EXPECT_EQ(score(), 2560);
    EXPECT_EQ(v().notes[0].state, note::nsPopping);
    EXPECT_EQ(minigames::general::score_label::state.scoreLabels[0].kind, 0);
    // Ten pixels late (5 frames at two pixels a frame): good, five points.
    until(10.0 + 5 * kFrame);
    frame({kShoot});
    EXPECT_EQ(score(), 2560 + 1280);
    // Nothing near the receptor: a buzz and nothing else.
    frame();
    audio->takeEffects();
    frame({kShoot});
    EXPECT_EQ(effects(kNoNoteSound), 1);
    EXPECT_EQ(score(), 2560 + 1280);
    // The note at 12.0 s left alone: missed once 56 pixels past, minus five.
    until(12.0 + 27 * kFrame);
    frame();
    EXPECT_EQ(effects(kMissedSound), 0);
    EXPECT_EQ(v().notes[0].time, 12.0);
    frame();
    EXPECT_EQ(effects(kMissedSound), 1);
    EXPECT_EQ(score(), 2560 + 1280 - 1280);
    EXPECT_NE(v().notes[0].time, 12.0);
}

TEST_F(Rhythm, WrongKeyUsesTheNearestNoteAndTheLeftNoteOfALaneIsJudged) {
    enter(0);
    frame();
    clearNotes();
    v().scorebar.score = 50 * 256;
    // Only a lane-0 note in range: the lane-1 key is a wrong note.
    place(0, 0, 6144);
    audio->takeEffects();
    rg::checkNotes(1);
    EXPECT_EQ(score(), 45 * 256);
    EXPECT_EQ(v().notes[0].state, note::nsPopping);
    EXPECT_EQ(effects(kWrongSound), 1);
    EXPECT_GT(v().shakeAmplitude, 0);

    // Of two lane-1 notes in range, the one further left; a nearer note of
    // another lane does not matter once the lane has one.
    clearNotes();
    place(0, 1, 9000);
    place(1, 0, 6144);
    place(2, 1, 6200);
    rg::checkNotes(1);
    EXPECT_EQ(v().notes[0].state, note::nsTravelling);
    EXPECT_EQ(v().notes[1].state, note::nsTravelling);
    EXPECT_EQ(v().notes[2].state, note::nsPopping);
    EXPECT_EQ(score(), 55 * 256);

    // Several notes of other lanes: the fallback is the leftmost.
    clearNotes();
    place(0, 0, 9000);
    place(1, 0, 3000);
    rg::checkNotes(1);
    EXPECT_EQ(v().notes[1].state, note::nsPopping);
    EXPECT_EQ(v().notes[0].state, note::nsTravelling);
    // A wrong note never takes the score below zero.
    clearNotes();
    v().scorebar.score = 256;
    place(0, 2, 6144);
    rg::checkNotes(1);
    EXPECT_EQ(score(), 0);
}

TEST_F(Rhythm, PauseFreezesTheClockAndQuittingStoresNothing) {
    savedata::sav.rhythmBestScores[0] = 123;
    savedata::sav.rhythmSongsPlayed = 0x4;
    rg::rhythmMinigameLastScore = 777;
    enter(0);
    until(7.0);
    const double before = rt::rtTimerGetCurrentTime();
    const int32_t x = v().notes[0].x;
    press(kPause);
    ASSERT_TRUE(v().paused);
    host.perfTime += 30.0;  // a long pause
    frames(100);
    press(kPause);
    ASSERT_FALSE(v().paused);
    EXPECT_NEAR(rt::rtTimerGetCurrentTime(), before + 2 * kFrame, 1e-6);
    EXPECT_NEAR(v().notes[0].x, x - 2 * 512, 2);  // two frames of travel since

    press(kPause);
    press(kAbort);
    EXPECT_TRUE(v().ending);
    EXPECT_TRUE(rg::rhythmMinigameBailed);
    frames(40);
    EXPECT_TRUE(callbackRan);
    EXPECT_EQ(rg::rhythmMinigameLastScore, 777);
    EXPECT_EQ(savedata::sav.rhythmBestScores[0], 123u);
    EXPECT_EQ(savedata::sav.rhythmSongsPlayed, 0x4);
}

TEST_F(Rhythm, ModeChangesSwapTheCastAndTheKeys) {
    enter(3);
    EXPECT_EQ(v().mode, 0);
    // Song 3 changes to the choir at 19.837 s.
    until(19.837 - kFrame);
    EXPECT_EQ(v().mode, 0);
    EXPECT_EQ(v().pendingCount, 1);
    frame();
    frame();
    EXPECT_EQ(v().mode, 1);
    EXPECT_EQ(v().deduver.slide.state, 2);  // sliding out
    EXPECT_EQ(v().choir.slide.state, 1);    // sliding in
    frames(90);
    EXPECT_FALSE(v().choir.slide.state);
    EXPECT_EQ(v().choir.slide.offset, 0);
    // The choir's keys now sing; the woofer's are not read.
    audio->takeEffects();
    frame({kUp});
    EXPECT_TRUE(v().choir.birds[0].singing);
    frame({kJump});
    EXPECT_EQ(v().deduver.action, 0);
}

TEST_F(Rhythm, EveryNoteOnTimeEndsOnMaxAndKeepsTheBest) {
    savedata::sav.rhythmBestScores[0] = 0;
    savedata::sav.rhythmSongsPlayed = 0;
    enter(0);
    playPerfectly(66 * 60 + 120);
    // The recording ends: the song ends once the clock has passed its end.
    EXPECT_TRUE(v().running);  // the recording still plays
    recordingsEnd();
    for (int n = 0; n < 600 && v().running; ++n) frame();
    EXPECT_FALSE(v().running);
    EXPECT_GE(rt::rtTimerGetCurrentTime(), songs::endTime(0));
    EXPECT_EQ(rg::rhythmMinigameLastScore, 870 * 256);
    EXPECT_TRUE(rg::rhythmMinigameLastScoreWasHighScore);
    EXPECT_FALSE(rg::rhythmMinigameBailed);
    EXPECT_EQ(savedata::sav.rhythmBestScores[0], 870u * 256);
    EXPECT_EQ(savedata::sav.rhythmSongsPlayed, 1);
    EXPECT_EQ(minigames::general::minigame_scorebar::getCurrentRankIndex(&v().scorebar), 13);
    frames(40);
    EXPECT_TRUE(callbackRan);
}

TEST_F(Rhythm, ASongWithNoKeyEndsAtZeroAndStoresNothing) {
    savedata::sav.rhythmBestScores[1] = 0;
    savedata::sav.rhythmSongsPlayed = 0;
    enter(1);
    until(songs::endTime(1));
    recordingsEnd();
    for (int n = 0; n < 600 && v().running; ++n) frame();
    EXPECT_FALSE(v().running);
    EXPECT_EQ(rg::rhythmMinigameLastScore, 0);
    EXPECT_FALSE(rg::rhythmMinigameLastScoreWasHighScore);
    EXPECT_EQ(savedata::sav.rhythmSongsPlayed, 0);
}

TEST_F(Rhythm, LeavingGivesEveryTileAndPaletteBack) {
    drune::scenes::setScene(&drune::scenes::NilScene);
    frame();
    const auto tilesBefore = korri::kit::obj_tile_manager::state;
    const auto banksBefore = korri::kit::pal_manager::banksState;
    enter(2);
    until(8.0);
    ASSERT_GT(v().noteCount, 0);
    frame({kUp});  // a label and a popping note on screen
    frame({kRight});
    drune::scenes::setScene(&drune::scenes::NilScene);
    frame();
    EXPECT_EQ(rg::state.vars, nullptr);
    EXPECT_EQ(korri::kit::obj_tile_manager::state, tilesBefore);
    EXPECT_EQ(korri::kit::pal_manager::banksState, banksBefore);
}

}  // namespace
