/*
 * Keeps the fishing song in step with the mood of play. setMood only notes a wish; updateMusic
 * carries it out when the music allows, and the installed chooser answers with the mood already
 * reached.
 */
#include "minigames/fishinggame/fishing_music.h"

#include "drune/audio.h"
#include "korri/modules.h"

namespace minigames::fishinggame::fishing_music {

constinit MusicState state;

namespace {
using namespace drune::audio;

Music chooser() { return state.currentMood; }

bool isFishingSong(Music song) {
    return song == bgmFishing || song == bgmFishingUnderwater || song == bgmFishingFrantic;
}
}  // namespace

void initMusicManager() {
    // A repeated init must not save the fishing chooser as its own predecessor.
    if (!state.active) state.chooserBefore = onChooseSong;
    state.active = true;
    state.currentMood = state.pendingMood = bgmFishing;
    state.lastPosition = -1;
    onChooseSong = chooser;
    playSong(bgmFishing, 5, 256);
}

void setMood(Music song) {
    if (state.active && isFishingSong(song)) state.pendingMood = song;
}

void updateMusic() {
    if (!state.active) return;
    const int32_t position = getSongPosition();
    const bool changed = state.lastPosition >= 0 && position != state.lastPosition;
    state.lastPosition = position;
    // While another song plays, the wish stays pending.
    if (!isFishingSong(getCurrentMusic()) || state.pendingMood == state.currentMood) return;
    if (musicStyleId == 0) {
        // At the next order change, jump to the same place in the mood's part.
        if (!changed) return;
        // Keeps the place within a group of four: position 10 lands on startPos + 2.
        setSongPosition(getData(state.pendingMood, 0).startPos + position % 4);
        state.currentMood = state.pendingMood;
    } else if (!crossfading()) {
        crossfadeToSong(state.pendingMood, 5, 256, getSongTime());
        state.currentMood = state.pendingMood;
    }
}

void destroyMusicManager() {
    if (!state.active) return;
    // A chooser installed by someone else since then is left in place.
    if (onChooseSong == chooser) onChooseSong = state.chooserBefore;
    state = {};
}

namespace {
void moduleInit() { state = {}; }
}  // namespace
WENDLE_MODULE(543, minigames_fishinggame_fishing_music, moduleInit)
WENDLE_MODULE_STATE(minigames_fishinggame_fishing_music, state)

}  // namespace minigames::fishinggame::fishing_music
