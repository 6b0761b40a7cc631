// The temple song's bells: the notes at their song times, only for the
// bells whose quest is done, one note a frame, the small bells' impulse,
// and the event index that starts again when the song loops.
#include "systems/totummybells.h"

#include <gtest/gtest.h>

#include <vector>

#include "audio_fixture.h"
#include "drune/audio.h"
#include "drune/systems.h"
#include "savedata.h"

namespace {

namespace b = systems::totummybells;
using sfxtest::AudioTest;
using sfxtest::Call;

TEST(TempleSong, EventsFollowTheSongsPeriods) {
    EXPECT_EQ(b::Events.size(), 62u);
    EXPECT_FLOAT_EQ(b::Events[0].time, 0.0f);
    EXPECT_EQ(b::Events[0].value, 3);
    EXPECT_FLOAT_EQ(b::Events[2].time, 15.0f / 14.0f);
    EXPECT_FLOAT_EQ(b::Events[5].time, 40.0f / 7.0f);
    EXPECT_FLOAT_EQ(b::Events[9].time, 40.0f / 7.0f + 5.0f);
    EXPECT_EQ(b::Events[9].value, 4);
    EXPECT_NEAR(b::Events[61].time, 69.286f, 0.001f);
    EXPECT_EQ(b::Events[61].value, 0);
}

class Bells : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        play(drune::audio::bgmTotummyHub);
    }
    void play(drune::audio::Music song) {
        drune::audio::playSong(song, 256, 256);
        endFrame();
    }
    // One frame at this song time; the bell notes it rang (rates).
    std::vector<int> at(float seconds) {
        audio.sourceTime = seconds;
        audio.calls.clear();
        drune::audio::clearInactiveSoundInstances();
        drune::systems::updateSystems();
        std::vector<int> rates;
        for (const Call& c : audio.only("rate")) rates.push_back(static_cast<int>(c.value * 1024.0f + 0.5f));
        return rates;
    }
    static void questDone(int bell) { savedata::setBit(savedata::sav.questDone, b::bellQuests[bell]); }
};

TEST_F(Bells, OnlyBellsWhoseQuestIsDoneRing) {
    audio.sourceTime = 0.5f;
    openTotummyBellsSys();
    // 0.714 s: note 0, bell 1; its quest is not done, so the note waits.
    EXPECT_TRUE(at(0.72f).empty());
    EXPECT_TRUE(at(0.80f).empty());
    questDone(1);
    EXPECT_EQ(at(0.85f), (std::vector<int>{707}));
    EXPECT_TRUE(b::smallBellImpulse(1));
    EXPECT_FALSE(b::smallBellImpulse(0));
    EXPECT_TRUE(at(0.90f).empty());
    EXPECT_FALSE(b::smallBellImpulse(1));
}

TEST_F(Bells, TwoEventsInOneFrameSoundOnlyTheLater) {
    for (int bell = 0; bell < 3; ++bell) questDone(bell);
    audio.sourceTime = 0.5f;
    openTotummyBellsSys();
    // 0.714 s (note 0, rate 707) and 1.071 s (note 1, rate 841) both passed.
    EXPECT_EQ(at(1.2f), (std::vector<int>{841}));
    EXPECT_TRUE(b::smallBellImpulse(2));
    EXPECT_FALSE(b::smallBellImpulse(1));
}

TEST_F(Bells, ALoopingSongStartsTheEventsAgainWithoutTheSkippedOnes) {
    for (int bell = 0; bell < 3; ++bell) questDone(bell);
    audio.sourceTime = 69.0f;
    openTotummyBellsSys();
    EXPECT_EQ(at(69.3f), (std::vector<int>{707}));  // the last event
    // Looped to 3 s: the search starts again from the first event not more
    // than 0.1 s back (event 3, 4.286 s); events 0-2 are skipped, not rung.
    EXPECT_TRUE(at(3.0f).empty());
    EXPECT_EQ(b::state.i, 3);
    EXPECT_EQ(at(4.3f), (std::vector<int>{944}));
    // Looped to the very start: event 0 (0 s) is within 0.1 s and rings.
    at(69.3f);  // on to the end (the last passed note rings)
    EXPECT_EQ(at(0.01f), (std::vector<int>{1060}));
}

TEST_F(Bells, AnotherSongDropsThePendingNote) {
    audio.sourceTime = 0.5f;
    openTotummyBellsSys();
    EXPECT_TRUE(at(0.72f).empty());  // waiting for bell 1's quest
    play(drune::audio::bgmTotummyPuzzles);
    EXPECT_TRUE(at(0.74f).empty());
    questDone(1);
    play(drune::audio::bgmTotummyNoGun);
    EXPECT_TRUE(at(0.76f).empty());  // the note was dropped
    EXPECT_EQ(b::state.totummyBellsSys->pendingValue, b::kNone);
}

}  // namespace
