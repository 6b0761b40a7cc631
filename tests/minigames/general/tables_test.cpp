// The tables the ranks are shares of (the burger waves, the rhythm songs and
// their charts) and the real-time clock the rhythm game keeps time by.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game_test.h"
#include "minigames/burgergame/burger_waves.h"
#include "minigames/general/minigame_rank_tools.h"
#include "minigames/general/realtime_timer.h"
#include "minigames/rhythmgame/songs.h"

namespace {

namespace waves = minigames::burgergame::burger_waves;
namespace songs = minigames::rhythmgame::songs;
namespace ranks = minigames::general::minigame_rank_tools;
namespace rt = minigames::general::realtime_timer;

TEST(BurgerWaves, LevelMaximaAndDurations) {
    EXPECT_EQ(waves::maxLevelScore(0), 220160);
    EXPECT_EQ(waves::maxLevelScore(1), 327680);
    EXPECT_EQ(waves::maxLevelScore(2), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(waves::maxLevelScore(3), 0);
    EXPECT_EQ(waves::waveDuration({5, 300, 60}), 750);
    EXPECT_EQ(waves::maxWaveScore({7, 0, 55}), 7 * 2560);
    EXPECT_EQ(waves::levelDuration(0), 3630);
    EXPECT_EQ(waves::levelDuration(1), 4605);  // the right hand's, the longer
    EXPECT_EQ(waves::levelDuration(2), 1200);
}

TEST(RhythmSongs, MaximaEndTimesAndRanksAtTheTop) {
    const int maxima[] = {870, 550, 5180, 5070};
    for (uint8_t song = 0; song < songs::kSongCount; ++song) {
        SCOPED_TRACE(song);
        EXPECT_EQ(songs::maxScore(song), maxima[song]);
        EXPECT_EQ(ranks::rhythmGameRankIndex(song, maxima[song] * 256), ranks::kRankMax);
        EXPECT_EQ(ranks::rhythmGameRankIndex(song, maxima[song] * 256 - 1), ranks::kRankMax - 1);
    }
    EXPECT_DOUBLE_EQ(songs::endTime(0), 66.0);
    EXPECT_DOUBLE_EQ(songs::endTime(1), 38.0);
    EXPECT_NEAR(songs::endTime(2), 151.86, 0.01);
    EXPECT_NEAR(songs::endTime(3), 164.62, 0.01);
    EXPECT_EQ(songs::maxScore(4), 0);
}

// What each chart keeps of the design: its opening, its mode changes and
// mushroom notes; and what play needs of any chart: time order, every note
// in a lane of the mode in force at its time, pitches in the table.
TEST(RhythmSongs, ChartsKeepTheirShapeAndPlayInTheirModes) {
    struct Shape {
        double first[3];
        int firstLanes[3];
        int modeChanges;
        double mushrooms[4];
    };
    const Shape shapes[] = {
        {{8.0, 10.0, 12.0}, {1, 1, 1}, 0, {}},
        {{4.0, 5.0, 6.0}, {3, 4, 2}, 0, {19.0, 19.5, 35.0, 35.5}},
        {{5.287, 5.474, 5.849}, {2, 4, 3}, 10, {}},
        {{2.613, 2.984, 3.539}, {1, 0, 1}, 4, {43.356, 43.727, 112.990, 113.360}},
    };
    for (uint8_t song = 0; song < songs::kSongCount; ++song) {
        SCOPED_TRACE(song);
        const songs::Song& s = songs::songData[song];
        uint8_t mode = s.startMode;
        int modeChanges = 0, notes = 0, mushrooms = 0;
        double last = -1.0;
        for (size_t i = 0; i < s.entryCount; ++i) {
            const songs::SongEntry& e = s.entries[i];
            EXPECT_GE(e.time, last) << "entry " << i;
            last = e.time;
            if (e.kind == songs::seMode) {
                mode = e.mode;
                ++modeChanges;
                continue;
            }
            ASSERT_EQ(e.kind, songs::seNote);
            if (notes < 3) {
                EXPECT_NEAR(e.time, shapes[song].first[notes], 1e-9);
                EXPECT_EQ(e.lane, shapes[song].firstLanes[notes]);
            }
            ++notes;
            EXPECT_EQ(e.lane >= 2, mode == 1) << "note at " << e.time;
            EXPECT_LT(e.pitch, songs::kPitchCount);
            if (e.mushroom) {
                ASSERT_LT(mushrooms, 4);
                EXPECT_NEAR(e.time, shapes[song].mushrooms[mushrooms++], 1e-9);
            }
        }
        EXPECT_EQ(modeChanges, shapes[song].modeChanges);
        EXPECT_EQ(mushrooms, song == 1 || song == 3 ? 4 : 0);
    }
    EXPECT_EQ(songs::tweetNotePitches[0], 441);
    EXPECT_EQ(songs::tweetNotePitches[35], 3392);
}

class RealtimeTimer : public test::GameTest {};

TEST_F(RealtimeTimer, LeadInPauseAndOffsets) {
    host.perfTime = 100.0;
    rt::rtTimerRhythmGameReset(120);
    EXPECT_NEAR(rt::rtTimerGetCurrentTime(), -2.009, 0.001);
    host.perfTime += 120 / 59.7275;
    EXPECT_NEAR(rt::rtTimerGetCurrentTime(), 0.0, 1e-9);

    // A pause banks the time run; the paused stretch does not count.
    host.perfTime += 1.0;
    rt::rtTimerPause();
    host.perfTime += 30.0;
    rt::rtTimerResume();
    EXPECT_NEAR(rt::rtTimerGetCurrentTime(), 1.0, 1e-9);
    rt::rtTimerPause();
    rt::rtTimerResume();
    EXPECT_NEAR(rt::rtTimerGetCurrentTime(), 1.0, 1e-9);

    rt::rtTimerAddResidualOffset(-0.25);
    EXPECT_NEAR(rt::rtTimerGetCurrentTime(), 0.75, 1e-9);
    rt::rtTimerReset(0.0);
    EXPECT_NEAR(rt::rtTimerGetCurrentTime(), 0.0, 1e-9);
}

}  // namespace
