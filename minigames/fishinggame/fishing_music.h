// The fishing game's music: three moods (calm, underwater, frantic) of one
// song. With tracker modules the mood moves the position inside the shared
// module; with recordings it crossfades to the mood's recording at the same
// time position.
#pragma once

#include "drune/audio/music.h"

namespace minigames::fishinggame::fishing_music {

// Installs the fishing chooser and starts the calm mood.
void initMusicManager();
// Asks for a mood (bgmFishing, bgmFishingUnderwater or bgmFishingFrantic).
void setMood(drune::audio::Music song);
// Once a frame: carries out a pending mood change.
void updateMusic();

}  // namespace minigames::fishinggame::fishing_music
