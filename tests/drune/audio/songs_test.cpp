// Songs through the fake host: starting, switching with a fade, pausing,
// ducking, crossfades, songs that end, and jingles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio_fixture.h"
#include "configprocs.h"
#include "savedata.h"

namespace sfxtest {
namespace {

using namespace drune::audio;

// Time in these tests advances only through updateAudio(): one call is one fade step, and the fake
// host records the calls each step makes.
class Songs : public AudioTest {
protected:
    // Requests a song and runs the step that starts it; returns its source.
    int start(Music song) {
        // Expects silence beforehand. With another song playing, the single step below would only
        // begin its fade-out, and the returned number would not belong to the requested song.
        playSong(song, 5, 256);
        updateAudio();
        // The opening calls are dropped so that a test sees only what happens after the start.
        audio.calls.clear();
        // Sources are numbered from 1 in the order they are created, so the count is also the
        // number of the newest one.
        return audio.sourceCount();
    }
};

TEST_F(Songs, FirstSongStartsAtTheNextStepAtItsVariantsVolume) {
    struct Case {
        Music song;
        int style;
        const char* path;
        int loop;
        int position;  // -1: no position request (recordings)
        float volume;
    };
    // Whether a position is sent depends on the file, not the style: rhythm_max is a recording
    // even in style 0 and gets none, while bridge_close is a module even in style 1 and gets
    // position 0.
    const Case cases[] = {
        {bgmTitle, 0, "./modules/xm/zero.xm", 1, 0, 0.75f},
        {bgmTitle, 1, "./modules/hq/zero_HQ.ogg", 1, -1, 0.75f},
        {bgmRumblyHub, 0, "./modules/xm/RumblyJungle.xm", 1, 39, 1.0f},
        {bgmRumblyNoJet, 1, "./modules/hq/RumblyJungle_nojet_HQ.ogg", 1, -1, 0.75f},
        {bgmFishingFrantic, 0, "./modules/xm/fishing.xm", 1, 8, 153.0f / 256.0f},
        {bgmRhythmMax, 0, "./modules/hq/rhythm_max_HQ.ogg", 0, -1, 0.75f},
        {bgmBridgeClose, 1, "./modules/xm/bridge_close.xm", 0, 0, 1.0f},  // no recording: style 0's
        {bgmMinigameFRank, 1, "./modules/hq/minigame_FRank_HQ.ogg", 0, -1, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(toString(c.song));
        // Puts the module back to silence, so that each case starts its song at the next step
        // instead of fading out the previous one.
        drune::audio::moduleInit();
        musicStyleId = c.style;
        audio.calls.clear();
        playSong(c.song, 5, 256);
        // A request only notes what is wanted; the host hears nothing until updateAudio() runs.
        EXPECT_TRUE(audio.calls.empty());
        updateAudio();
        const int src = audio.sourceCount();
        std::vector<Call> expected = {{"createFile", src, 0, c.loop, c.path}, {"play", src}};
        if (c.position >= 0) expected.push_back({"setPosition", src, 0, c.position});
        expected.push_back({"volume", src, c.volume});
        EXPECT_EQ(audio.take(), expected);
        EXPECT_TRUE(isPlayingSong());
    }
}

TEST_F(Songs, SwitchFadesTheOldSongOutOverFiftyTwoStepsThenStartsTheNew) {
    const int old = start(bgmTitle);
    playSong(bgmIntro, 5, 256);
    // The requested song counts as current at once, while the old one is still heard fading.
    EXPECT_EQ(getCurrentMusic(), bgmIntro);
    // At speed 5 the level falls from 256 to 256 - 5 * 51 = 1 here, so the old song still has a
    // volume at step 51.
    for (int step = 1; step <= 51; ++step) {
        SCOPED_TRACE(step);
        updateAudio();
        EXPECT_EQ(audio.take(), (std::vector<Call>{{"volume", old, songVolume(192, 256 - 5 * step)}}));
    }
    // Step 52 would take the level to -4, so it ends the fade. The old source is destroyed, and
    // the new song opens at its full volume in the same step, with no fade-in.
    updateAudio();
    const int fresh = audio.sourceCount();
    const std::vector<Call> expected = {
        {"destroy", old},
        {"createFile", fresh, 0, 1, "./modules/xm/intro.xm"},
        {"play", fresh},
        {"setPosition", fresh, 0, 0},
        {"volume", fresh, 0.75f},
    };
    EXPECT_EQ(audio.take(), expected);
}

TEST_F(Songs, SongsSharingAVariantSwitchWithoutABreak) {
    struct Case {
        Music from, to;
        int style;
        bool restarts;
        // -1 stands for a recording, which must get no setPosition at all.
        int position;  // start order of the new song, when it restarts
    };
    const Case cases[] = {
        {bgmOutpostObservatory, bgmOutpostBasementHub, 0, false, 0},
        {bgmOutpostObservatory, bgmWarehouse, 1, false, 0},
        {bgmVegetableSamurai, bgmMeetPlanck, 1, false, 0},
        {bgmRumblyHub, bgmRumblyNoGun, 0, true, 23},
        {bgmFishing, bgmFishingFrantic, 0, true, 8},
        {bgmRumblyHub, bgmRumblyNoGun, 1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << toString(c.from) << " -> " << toString(c.to) << " style " << c.style);
        drune::audio::moduleInit();
        musicStyleId = c.style;
        const int old = start(c.from);
        playSong(c.to, 5, 256);
        // 60 steps go past the 52 a fade needs, so a switch that was going to happen has happened
        // by now.
        for (int step = 0; step < 60; ++step) updateAudio();
        EXPECT_EQ(getCurrentMusic(), c.to);
        if (!c.restarts) {
            // Without a restart the volume never leaves 0.75, which shows that no fade was started
            // either.
            for (const Call& call : audio.calls) EXPECT_EQ(call, (Call{"volume", old, 0.75f}));
            continue;
        }
        EXPECT_EQ(audio.only("destroy"), (std::vector<Call>{{"destroy", old}}));
        const auto positions = audio.only("setPosition");
        if (c.position >= 0) {
            ASSERT_EQ(positions.size(), 1u);
            EXPECT_EQ(positions[0].number, c.position);
        } else {
            EXPECT_TRUE(positions.empty());
        }
    }
}

TEST_F(Songs, ChangingTheStyleSwitchesFilesOnlyWhereTheVariantDiffers) {
    start(bgmVegetableSamurai);  // "nothing.xm" in both styles
    musicStyleId = 1;
    // Setting musicStyleId does nothing by itself; requesting the current song again makes the
    // module compare its variant in the new style with the one playing.
    playSong(getCurrentMusic(), 5, 256);
    for (int step = 0; step < 60; ++step) updateAudio();
    EXPECT_TRUE(audio.only("createFile").empty());

    drune::audio::moduleInit();
    musicStyleId = 0;
    const int title = start(bgmTitle);
    musicStyleId = 1;
    playSong(getCurrentMusic(), 5, 256);
    for (int step = 0; step < 60; ++step) updateAudio();
    const auto opened = audio.only("createFile");
    // Same song number, different file: the title fades out and reopens as its recording.
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "./modules/hq/zero_HQ.ogg");
    EXPECT_TRUE(audio.destroyedSources.count(title));
}

TEST_F(Songs, ChoosingAnotherMusicStyleInTheOptionsRestartsTheSongInIt) {
    savedata::opts.musicStyle = 0;
    // Begins from style 0 in both the saved options and the module, so that one inc() leads to
    // style 1.
    configprocs::applyInitialOptions(true);
    const int old = start(bgmTitle);
    configprocs::configProcs[configprocs::rowMusicStyle].inc();
    // The test makes no song request of its own here, so apply() has to set the style and also ask
    // for the current song again.
    configprocs::configProcs[configprocs::rowMusicStyle].apply();
    EXPECT_EQ(musicStyleId, 1);
    for (int step = 0; step < 52; ++step) updateAudio();
    const auto opened = audio.only("createFile");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path, "./modules/hq/zero_HQ.ogg");
    EXPECT_TRUE(audio.destroyedSources.count(old));
    // The saved options are global, so the style is put back for the tests that follow.
    savedata::opts.musicStyle = 0;
}

TEST_F(Songs, RequestingTheCurrentSongOnlyChangesSpeedAndTarget) {
    const int src = start(bgmTitle);
    playSong(bgmTitle, 10, 128);
    // Level 136 is reached at step 12; step 13 would give 126 and is held at the target of 128,
    // and step 14 shows that it stays there. The source is neither reopened nor destroyed.
    for (int step = 1; step <= 14; ++step) {
        updateAudio();
        const int level = std::max(256 - 10 * step, 128);
        EXPECT_EQ(audio.take(), (std::vector<Call>{{"volume", src, songVolume(192, level)}})) << step;
    }
}

TEST_F(Songs, PauseFadesThenPausesAndResumeFadesBackUp) {
    const int src = start(bgmTitle);
    EXPECT_FALSE(songPausedOrPausing());
    pauseSong(10);
    EXPECT_TRUE(songPausedOrPausing());
    // 25 steps of 10 bring the level from 256 down to 6, so the source is still playing at the end
    // of the loop.
    for (int step = 1; step <= 25; ++step) {
        updateAudio();
        EXPECT_EQ(audio.take(), (std::vector<Call>{{"volume", src, songVolume(192, 256 - 10 * step)}})) << step;
    }
    // The 26th step reaches 0, and only then is the source paused, after the fade has made it
    // silent.
    updateAudio();
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"pause", src}, {"volume", src, 0.0f}}));
    updateAudio();
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"volume", src, 0.0f}}));  // paused once only
    EXPECT_TRUE(songPausedOrPausing());

    resumeSong(10);
    EXPECT_FALSE(songPausedOrPausing());
    // play is sent by resumeSong() itself, before any step, so the source is already running when
    // the level starts to rise from 0.
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"play", src}}));
    // Step 26 would give 260 and is capped at 256; step 27 shows that the level holds.
    for (int step = 1; step <= 27; ++step) {
        updateAudio();
        EXPECT_EQ(audio.take(), (std::vector<Call>{{"volume", src, songVolume(192, std::min(10 * step, 256))}}));
    }
}

TEST_F(Songs, DuckHoldsForItsDelayThenReleases) {
    start(bgmTitle);
    // Duck to level 128, hold it for 30 steps, then release by 4 a step.
    duckSong(128, 30, 4);
    std::vector<float> sent;
    for (int step = 0; step < 70; ++step) {
        updateAudio();
        for (const Call& c : audio.take()) sent.push_back(c.value);
    }
    // One volume call per step and nothing else; any extra call would shift the indexes used
    // below.
    ASSERT_EQ(sent.size(), 70u);
    // The duck multiplies the song's own volume: 192 / 256 * 128 / 256 = 96 / 256.
    for (int k = 0; k < 30; ++k) EXPECT_EQ(sent[k], 96.0f / 256.0f) << k;
    // The release starts at 132 for k = 30 and reaches 256 at k = 61, so from k = 62 on the song
    // is back at 0.75.
    for (int k = 30; k < 62; ++k) EXPECT_EQ(sent[k], songVolume(192, 256, 128 + 4 * (k - 29))) << k;
    for (int k = 62; k < 70; ++k) EXPECT_EQ(sent[k], 0.75f) << k;
}

TEST_F(Songs, SongThatPlaysOnceEndsAndIsNotRestartedByTheSameRequest) {
    const int src = start(bgmNewApp);
    audio.finish(src);
    updateAudio();
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"cancel", src}, {"destroy", src}}));
    EXPECT_FALSE(isPlayingSong());
    // An ended song stays the current one although nothing plays, which is why asking for it again
    // below opens no source.
    EXPECT_EQ(getCurrentMusic(), bgmNewApp);
    playSong(bgmNewApp, 5, 256);
    for (int step = 0; step < 5; ++step) updateAudio();
    EXPECT_TRUE(audio.calls.empty());

    // Another request first runs the (silent) level down before it switches.
    playSong(bgmTitle, 5, 256);
    for (int step = 1; step < 52; ++step) updateAudio();
    // The level was still at its target when the song ended, so it takes the usual 52 steps to
    // fall, with no source to send a volume to.
    EXPECT_TRUE(audio.calls.empty());
    updateAudio();
    EXPECT_EQ(audio.only("createFile").size(), 1u);
}

TEST_F(Songs, StopAndChooseSong) {
    const int src = start(bgmTitle);
    chooseSong();  // no chooser: stops
    for (int step = 1; step < 52; ++step) updateAudio();
    // After 51 steps the level is 1 and the song still counts as playing; the next step stops it.
    EXPECT_TRUE(isPlayingSong());
    audio.calls.clear();
    updateAudio();
    // A stop cancels the source before destroying it, whereas a switch to another song only
    // destroys it.
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"cancel", src}, {"destroy", src}}));
    EXPECT_FALSE(isPlayingSong());
    EXPECT_EQ(getCurrentMusic(), bgmNone);

    onChooseSong = [] { return bgmCaveAmbience; };
    chooseSong();
    updateAudio();  // from silence: the next step starts it
    ASSERT_EQ(audio.only("createFile").size(), 1u);
    EXPECT_EQ(audio.only("createFile")[0].path, "./modules/xm/Cave.xm");
}

TEST_F(Songs, CrossfadeOpensTheIncomingSongAtTheGivenTimeAndHandsOver) {
    musicStyleId = 1;
    const int old = start(bgmFishing);
    crossfadeToSong(bgmFishingFrantic, 5, 256, 12.5f);
    EXPECT_TRUE(host.logged("Crossfade requested: bgmFishingFrantic"));
    updateAudio();
    const int incoming = audio.sourceCount();
    // The incoming song is opened, started and moved to the given time before its first volume.
    // The two levels mirror each other and add up to 256: 5 and 251 after one step.
    const std::vector<Call> first = {
        {"createFile", incoming, 0, 1, "./modules/hq/fishing_intense_HQ.ogg"},
        {"play", incoming},
        {"setTime", incoming, 12.5f},
        {"volume", incoming, songVolume(192, 5)},
        {"volume", old, songVolume(192, 251)},
    };
    EXPECT_EQ(audio.take(), first);

    // A second crossfade while this one runs is refused and changes nothing.
    host.logs.clear();
    crossfadeToSong(bgmFishingUnderwater, 5, 256, 1.0f);
    EXPECT_TRUE(host.logged("Can't do crossfade while previous crossfade is still in progress. Ignoring."));
    EXPECT_EQ(getCurrentMusic(), bgmFishingFrantic);

    float lastIncoming = 0;
    // By step 51 the incoming level is 255 and the outgoing one 1.
    for (int step = 2; step <= 51; ++step) {
        updateAudio();
        const auto calls = audio.take();
        ASSERT_EQ(calls.size(), 2u) << step;
        EXPECT_EQ(calls[0], (Call{"volume", incoming, songVolume(192, 5 * step)}));
        EXPECT_EQ(calls[1], (Call{"volume", old, songVolume(192, 256 - 5 * step)}));
        EXPECT_GT(calls[0].value, lastIncoming);
        lastIncoming = calls[0].value;
    }
    // At step 52 the incoming level is capped at 256. The old source goes, and the incoming one
    // takes its place as the song, so its volume is sent twice in this step.
    updateAudio();
    // The incoming song reaches its own volume with no step at the hand-over.
    const std::vector<Call> handOver = {
        {"volume", incoming, 0.75f}, {"destroy", old}, {"volume", incoming, 0.75f},
    };
    EXPECT_EQ(audio.take(), handOver);
    EXPECT_FALSE(crossfading());
    EXPECT_EQ(getCurrentMusic(), bgmFishingFrantic);

    // A crossfade to the current song does nothing and logs nothing.
    host.logs.clear();
    crossfadeToSong(bgmFishingFrantic, 5, 256, 0.0f);
    EXPECT_TRUE(host.logs.empty());
    EXPECT_FALSE(crossfading());
    updateAudio();
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"volume", incoming, 0.75f}}));
}

TEST_F(Songs, StoppingDuringACrossfadeStopsBothSongs) {
    musicStyleId = 1;
    const int old = start(bgmFishing);
    crossfadeToSong(bgmFishingFrantic, 5, 256, 2.0f);
    // Ten steps in, the incoming song is at level 50 and the outgoing one at 206, so both have a
    // source to be stopped.
    for (int step = 0; step < 10; ++step) updateAudio();
    const int incoming = audio.sourceCount();
    stopSong(5);
    for (int step = 0; step < 60; ++step) updateAudio();
    EXPECT_TRUE(audio.destroyedSources.count(old));
    EXPECT_TRUE(audio.destroyedSources.count(incoming));
    // One cancel for each song; a crossfade that runs to its end cancels neither.
    EXPECT_EQ(audio.only("cancel").size(), 2u);
    EXPECT_FALSE(isPlayingSong());
    EXPECT_FALSE(crossfading());
    host.logs.clear();
    crossfadeToSong(bgmFishingUnderwater, 5, 256, 0.0f);  // accepted again
    EXPECT_TRUE(host.logged("Crossfade requested: bgmFishingUnderwater"));
}

TEST_F(Songs, JingleStopsThePreviousJingleAndFollowsItsGroup) {
    // Jingles do not wait for updateAudio(): the calls are made inside playJingle(), without a
    // fade.
    playJingle(bgmMinigameSRank, 1);
    ASSERT_NE(jingleSource, nullptr);
    EXPECT_EQ(currentJingleId, 84u);
    const std::vector<Call> first = {
        {"createFile", 1, 0, 0, "./modules/xm/minigame_SRank.xm"}, {"play", 1}, {"group", 1, 0, 1}, {"volume", 1, 1.0f},
    };
    EXPECT_EQ(audio.take(), first);

    // This overload takes a level before the group: 128 of 256 gives the volume 0.5. The previous
    // jingle is cancelled and destroyed before the new source is created.
    playJingle(AudioModule{52}, 128, 1);
    const std::vector<Call> second = {
        {"cancel", 1}, {"destroy", 1}, {"createFile", 2, 0, 0, "./modules/xm/coin_inserted.xm"},
        {"play", 2},   {"group", 2, 0, 1}, {"volume", 2, 0.5f},
    };
    EXPECT_EQ(audio.take(), second);
    EXPECT_EQ(currentJingleId, 52u);

    audio.finish(2);
    // A jingle that has ended is released by the next step, which also clears jingleSource.
    updateAudio();
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"cancel", 2}, {"destroy", 2}}));
    EXPECT_EQ(jingleSource, nullptr);
    // Stopping when no jingle is left must reach the host with no call.
    stopJingle();
    EXPECT_TRUE(audio.calls.empty());
}

TEST_F(Songs, PausedSongWaitsForTheJingleAndComesBack) {
    const int song = start(bgmTitle);
    pauseSong(10);
    playJingle(bgmMinigameARank, 1);
    const int jingle = audio.sourceCount();
    // 30 steps cover the 26 that the pause fade takes, so the song is paused while the jingle is
    // still playing.
    for (int step = 0; step < 30; ++step) updateAudio();
    EXPECT_EQ(audio.only("pause"), (std::vector<Call>{{"pause", song}}));
    audio.finish(jingle);
    updateAudio();
    EXPECT_EQ(jingleSource, nullptr);
    // A paused song still counts as playing, and the end of the jingle does not resume it; that
    // takes resumeSong().
    EXPECT_TRUE(isPlayingSong());
    audio.calls.clear();
    resumeSong(10);
    updateAudio();
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"play", song}, {"volume", song, songVolume(192, 10)}}));
}

TEST_F(Songs, PositionAndTimeWithAndWithoutASong) {
    audio.sourceTime = 3.25f;
    audio.sourcePosition = 7;
    // The fake host would answer 3.25 and 7, so zeros here show that no source is asked while
    // there is no song.
    EXPECT_EQ(getSongTime(), 0.0f);
    EXPECT_EQ(getSongPosition(), 0);
    setSongPosition(4);
    // A position set without a song is dropped.
    EXPECT_TRUE(audio.calls.empty());
    const int src = start(bgmTitle);
    EXPECT_EQ(getSongTime(), 3.25f);
    EXPECT_EQ(getSongPosition(), 7);
    setSongPosition(4);
    // With a song the position goes to the host at once, without waiting for a step.
    EXPECT_EQ(audio.take(), (std::vector<Call>{{"setPosition", src, 0, 4}}));
}

TEST_F(Songs, GroupVolumesPassUnchanged) {
    setAudioGroupVolume(kMusicGroup, 0.36f);
    setAudioGroupVolume(kSoundGroup, 1.0f);
    // The last field is the group number, 0 for music and 1 for sounds. The volume is passed on as
    // given, with no scaling by 256 and no step needed.
    const std::vector<Call> expected = {{"groupVolume", 0, 0.36f, 0}, {"groupVolume", 0, 1.0f, 1}};
    EXPECT_EQ(audio.take(), expected);
}

}  // namespace
}  // namespace sfxtest
