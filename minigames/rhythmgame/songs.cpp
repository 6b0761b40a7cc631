/*
 * Holds the pitch table and derives a song's top score and end from its chart, with 0 for a bad
 * song index.
 */
#include "minigames/rhythmgame/songs.h"

namespace minigames::rhythmgame::songs {

// Twelve steps roughly double the rate: 441 at index 0, 880 at index 12.
constexpr uint16_t tweetNotePitches[kPitchCount] = {
    441,  467,  495,  524,  555,  589,  621,  660,  701,  741,  783,  832,  880,  937,  990,  1043, 1114, 1180,
    1253, 1327, 1411, 1487, 1567, 1657, 1767, 1880, 1957, 2089, 2221, 2351, 2481, 2628, 2798, 2978, 3188, 3392,
};

int maxScore(uint8_t song) {
    if (song >= kSongCount) return 0;
    int notes = 0;
    const Song& s = songData[song];
    for (size_t i = 0; i < s.entryCount; ++i) notes += s.entries[i].kind == seNote;
    return 10 * notes;
}

double endTime(uint8_t song) {
    // An empty chart must stop here, as entryCount - 1 would wrap.
    if (song >= kSongCount || songData[song].entryCount == 0) return 0.0;
    const Song& s = songData[song];
    return s.entries[s.entryCount - 1].time + 2.0;
}

}  // namespace minigames::rhythmgame::songs
