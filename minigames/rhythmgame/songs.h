// The rhythm game's four songs: each one's recording, scroll speed, lead-in,
// starting mode and its chart of notes, speed changes and mode changes in
// time order (content/rhythm/*.chart, built into songData), and the pitches
// the choir's notes are sung at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "drune/audio/music.h"

namespace minigames::rhythmgame::songs {

inline constexpr int kSongCount = 4;

enum SongEntryKind : uint8_t { seNote = 0, seSpeed = 1, seMode = 2 };

struct SongEntry {
    double time;       // seconds on the song clock
    uint8_t kind;      // SongEntryKind
    uint8_t lane;      // a note's lane, 0..4
    uint8_t mushroom;  // the note also makes the mushrooms toot
    uint8_t pitch;     // index into tweetNotePitches
    uint8_t mode;      // a mode change's new mode
    double speed;      // a speed change's new speed
};

struct Song {
    drune::audio::Music music;
    double speed;       // pixels a game frame
    int leadIn;         // handheld frames the clock starts below zero
    uint8_t startMode;  // 0 the woofer's part, 1 the choir's
    const SongEntry* entries;
    size_t entryCount;
    bool pitched;       // choir notes sing at their entry's pitch
    bool hitSounds;     // a correct hit plays its lane's sound
    double offset;      // seconds taken off the clock at the start
};

extern const Song songData[kSongCount];

// Playback rates, 1024 = as recorded: a semitone a step over three octaves.
inline constexpr int kPitchCount = 36;
extern const uint16_t tweetNotePitches[kPitchCount];

// Ten points a note; 0 for a song outside the table.
int maxScore(uint8_t song);
// Two seconds after the last entry.
double endTime(uint8_t song);

}  // namespace minigames::rhythmgame::songs
