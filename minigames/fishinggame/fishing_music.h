// The fishing game's music: three moods (calm, underwater, frantic) of one
// song. With tracker modules the mood moves the position inside the shared
// module; with recordings it crossfades to the mood's recording at the same
// time position.
#pragma once

#include <cstdint>

#include "drune/audio/music.h"

namespace minigames::fishinggame::fishing_music {

struct MusicState {
    bool active = false;  // a manager is running
    drune::audio::Music currentMood = drune::audio::bgmFishing;
    drune::audio::Music pendingMood = drune::audio::bgmFishing;
    int32_t lastPosition = -1;
    // The song chooser the manager took over from, given back by destroy.
    drune::audio::Music (*chooserBefore)() = nullptr;
    bool operator==(const MusicState&) const = default;
};
extern MusicState state;

// Installs the fishing chooser and starts the calm mood.
void initMusicManager();
// Asks for a mood (bgmFishing, bgmFishingUnderwater or bgmFishingFrantic).
void setMood(drune::audio::Music song);
// Once a frame: carries out a pending mood change.
void updateMusic();
// The manager goes; the chooser installed before it answers again.
void destroyMusicManager();

}  // namespace minigames::fishinggame::fishing_music
