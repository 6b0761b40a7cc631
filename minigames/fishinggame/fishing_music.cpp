#include "minigames/fishinggame/fishing_music.h"

#include "drune/audio.h"

namespace minigames::fishinggame::fishing_music {
namespace {
using namespace drune::audio;

Music currentMood = bgmFishing;
Music pendingMood = bgmFishing;
int32_t lastPosition = -1;

Music chooser() { return currentMood; }

bool isFishingSong(Music song) {
    return song == bgmFishing || song == bgmFishingUnderwater || song == bgmFishingFrantic;
}
}  // namespace

void initMusicManager() {
    currentMood = pendingMood = bgmFishing;
    lastPosition = -1;
    onChooseSong = chooser;
    playSong(bgmFishing, 5, 256);
}

void setMood(Music song) {
    if (isFishingSong(song)) pendingMood = song;
}

void updateMusic() {
    const int32_t position = getSongPosition();
    const bool changed = lastPosition >= 0 && position != lastPosition;
    lastPosition = position;
    if (!isFishingSong(getCurrentMusic()) || pendingMood == currentMood) return;
    if (musicStyleId == 0) {
        // At the next order change, jump to the same place in the mood's part.
        if (!changed) return;
        setSongPosition(getData(pendingMood, 0).startPos + position % 4);
        currentMood = pendingMood;
    } else if (!crossfading()) {
        crossfadeToSong(pendingMood, 5, 256, getSongTime());
        currentMood = pendingMood;
    }
}

}  // namespace minigames::fishinggame::fishing_music
