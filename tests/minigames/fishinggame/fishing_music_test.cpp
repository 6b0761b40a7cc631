// The fishing game's music manager: moods move the position inside the shared
// module, or crossfade between the recordings at the song's time.
#include <gtest/gtest.h>

#include "audio_fixture.h"
#include "minigames/fishinggame/fishing_music.h"

namespace sfxtest {
namespace {

using namespace drune::audio;
namespace fishing = minigames::fishinggame::fishing_music;

using FishingMusic = AudioTest;

TEST_F(FishingMusic, ModuleStyleJumpsToTheMoodAtTheNextOrderChange) {
    fishing::initMusicManager();
    EXPECT_EQ(onChooseSong(), bgmFishing);
    updateAudio();
    // The newest source is the one playing the song, so the count serves as its number in the
    // expected calls.
    const int src = audio.sourceCount();
    audio.sourcePosition = 1;
    // Lets the manager note order 1; a jump is made only when a later update sees a different
    // order.
    fishing::updateMusic();
    audio.calls.clear();

    fishing::setMood(bgmFishingFrantic);
    fishing::updateMusic();  // same order as last frame: wait
    EXPECT_TRUE(audio.only("setPosition").empty());
    audio.sourcePosition = 2;
    fishing::updateMusic();
    // The frantic part begins 8 orders into the module, and the place within the part is kept:
    // order 2 becomes 10.
    EXPECT_EQ(audio.only("setPosition"), (std::vector<Call>{{"setPosition", src, 0, 8 + 2}}));
    EXPECT_EQ(onChooseSong(), bgmFishingFrantic);
    EXPECT_EQ(getCurrentMusic(), bgmFishing);  // the song itself never switched
    EXPECT_TRUE(audio.only("createFile").empty());
}

TEST_F(FishingMusic, RecordingStyleCrossfadesAtTheSongsTime) {
    // Style 1 plays separate recordings, one file per mood, instead of parts of one module.
    musicStyleId = 1;
    fishing::initMusicManager();
    updateAudio();
    audio.sourceTime = 4.5f;
    fishing::setMood(bgmFishingUnderwater);
    fishing::updateMusic();
    EXPECT_TRUE(crossfading());
    fishing::setMood(bgmFishingFrantic);
    fishing::updateMusic();  // waits for the running crossfade
    updateAudio();
    const auto opened = audio.only("createFile");
    // Two files only, the first song and the underwater one: the frantic request is held back
    // while the crossfade runs.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1].path, "./modules/hq/fishing_underwater_HQ.ogg");
    // The incoming recording is moved to the time the old one had reached, so the tune carries on.
    EXPECT_EQ(audio.only("setTime"), (std::vector<Call>{{"setTime", opened[1].source, 4.5f}}));
    // Enough updates to finish the crossfade; the next updateMusic then takes up the waiting
    // request.
    for (int k = 0; k < 60; ++k) updateAudio();
    fishing::updateMusic();
    EXPECT_EQ(getCurrentMusic(), bgmFishingFrantic);

    // From the song's very start (time 0) the incoming song is not moved.
    drune::audio::moduleInit();
    // The style is chosen again after the audio module is initialised anew.
    musicStyleId = 1;
    audio.calls.clear();
    audio.sourceTime = 0.0f;
    fishing::initMusicManager();
    updateAudio();
    fishing::setMood(bgmFishingFrantic);
    fishing::updateMusic();
    updateAudio();
    EXPECT_EQ(audio.only("createFile").size(), 2u);
    EXPECT_TRUE(audio.only("setTime").empty());
}

// A chooser that can be told from the manager's own by its address and by its song.
Music otherChooser() { return bgmZootel; }

TEST_F(FishingMusic, OfTwoRequestsOnlyTheLastPlays) {
    fishing::initMusicManager();
    updateAudio();
    audio.sourcePosition = 1;
    fishing::updateMusic();
    audio.calls.clear();
    fishing::setMood(bgmFishingUnderwater);
    fishing::setMood(bgmFishingFrantic);
    audio.sourcePosition = 5;
    fishing::updateMusic();
    // Order 5 is the second order of its group of four, so the jump goes to the second of the
    // frantic part: 8 + 1.
    EXPECT_EQ(audio.only("setPosition"), (std::vector<Call>{{"setPosition", audio.sourceCount(), 0, 8 + 1}}));
    EXPECT_EQ(onChooseSong(), bgmFishingFrantic);
}

TEST_F(FishingMusic, ARequestDuringAnotherSongWaitsForAFishingSong) {
    fishing::initMusicManager();
    updateAudio();
    playSong(bgmZootel, 5, 256);
    updateAudio();
    audio.calls.clear();
    audio.sourcePosition = 1;
    fishing::updateMusic();
    fishing::setMood(bgmFishingFrantic);
    // The order changes four times, yet none of these may move the position, since the song
    // playing is not a fishing song.
    for (int p = 2; p < 6; ++p) {
        audio.sourcePosition = p;
        fishing::updateMusic();
    }
    EXPECT_TRUE(audio.only("setPosition").empty());
    playSong(bgmFishing, 5, 256);
    updateAudio();
    audio.calls.clear();
    audio.sourcePosition = 6;
    fishing::updateMusic();
    audio.sourcePosition = 7;
    fishing::updateMusic();
    // One jump over two updates: the request outlived the other song and is used up once carried
    // out.
    EXPECT_EQ(audio.only("setPosition").size(), 1u);
    EXPECT_EQ(onChooseSong(), bgmFishingFrantic);
}

TEST_F(FishingMusic, DestroyGivesTheChooserBack) {
    onChooseSong = otherChooser;
    fishing::initMusicManager();
    // Were the chooser saved again here, the manager would store its own and destroy would never
    // bring otherChooser back.
    fishing::initMusicManager();  // a second start keeps the first one's chooser to give back
    EXPECT_EQ(onChooseSong(), bgmFishing);
    fishing::destroyMusicManager();
    EXPECT_EQ(onChooseSong, otherChooser);
    fishing::setMood(bgmFishingFrantic);  // no manager: nothing to ask
    // The late request leaves no trace: the state equals a newly made one.
    EXPECT_EQ(fishing::state, fishing::MusicState{});
}

}  // namespace
}  // namespace sfxtest
