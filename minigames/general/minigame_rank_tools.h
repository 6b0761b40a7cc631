// The minigames' ranks: fourteen letters from "F" to "MAX" with the share of
// the maximum score each needs, the two sticker colours and the jingle of
// the scorecard, and one rank procedure per game that turns a result into a
// rank index 0..13. The procedures are pure; the score bar, the scorecards,
// the minesweeper-style game and the story scripts that react to a rank all
// call them.
#pragma once

#include <cstdint>

#include "drune/audio/music.h"

namespace minigames::general::minigame_rank_tools {

inline constexpr int kRankCount = 14;
inline constexpr int kRankMax = 13;
inline constexpr int kRankS = 11;  // the top ranks: S, S+ and MAX

// The scoreboard entries, one per minigame, level or song.
enum MinigameKind : uint8_t {
    mkPoopsweeper = 0,
    mkFishing = 1,
    mkRhythmWoofer = 2,         // song 0
    mkRhythmTweeter = 3,        // song 1
    mkRhythmWooferSpecial = 4,  // song 3
    mkRhythmTweeterSpecial = 5, // song 2
    mkBurgerdog = 6,            // level 0
    mkBurgerdogEndless = 7,     // level 2
    mkDozidOzivo = 8,
};
inline constexpr int kMinigameKindCount = 9;

struct MinigameRank {
    const char* name;
    uint32_t labelColour;  // palette index the score bar writes the letter in
    uint32_t threshold;    // share of the maximum score, in 256ths
    uint16_t colours[2];   // light, dark: the rank letter and the sticker's tint
    drune::audio::Music jingle;
};

extern const MinigameRank ranks[kRankCount];

// The threshold ranks are shares of a maximum: a burger level's from the
// wave table (in 256ths of a point), a rhythm song's from the song table (in
// whole points).

// Scores in 256ths of a point. A level or song outside the tables ranks 0.
int burgerGameRankIndex(uint8_t level, int32_t score);
int rhythmGameRankIndex(uint8_t song, int32_t score);
// Whole points; only exactly 9,999,999 is "MAX".
int dozidOzivoRankIndex(int64_t score);
// Best time in whole seconds, lower is better.
int poopsweeperRankIndex(int64_t seconds);
// Fish kinds caught (a count of set bits): 0 when none, else one more.
int fishingRankIndex(int kindsCaught);

}  // namespace minigames::general::minigame_rank_tools
