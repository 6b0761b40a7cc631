/*
 * Holds the table of ranks and turns each minigame's result into an index into it. Burger levels
 * and songs scale the table's thresholds by a maximum score and take the highest one reached. The
 * endless, shooter and minesweeper results walk their own step lists from best to worst and stop
 * at the first match, and fishing computes the index from the count. A result that reaches no step
 * gives 0.
 */
#include "minigames/general/minigame_rank_tools.h"

#include "minigames/burgergame/burger_waves.h"
#include "minigames/rhythmgame/songs.h"

namespace minigames::general::minigame_rank_tools {

namespace {
namespace au = drune::audio;
constexpr uint16_t kRed = 0x453E, kRedDark = 0x145A;
constexpr uint16_t kBlue = 0x7EAE, kBlueDark = 0x652C;
constexpr uint16_t kGold = 0x333F, kGoldDark = 0x11B7;
constexpr uint16_t kGreen = 0x3B88, kGreenDark = 0x3660;
}  // namespace

// Thresholds must rise with the index, because the searches run from the top down and the first
// hit wins. 128 is half the maximum and 256 the whole of it.
constexpr MinigameRank ranks[kRankCount] = {
    {"F", 2, 0, {kRed, kRedDark}, au::bgmMinigameFRank},
    {"E", 2, 102, {kBlue, kBlueDark}, au::bgmMinigameERank},
    {"E+", 2, 115, {kBlue, kBlueDark}, au::bgmMinigameERank},
    {"D", 11, 128, {kBlue, kBlueDark}, au::bgmMinigameDRank},
    {"D+", 11, 140, {kBlue, kBlueDark}, au::bgmMinigameDRank},
    {"C", 11, 153, {kGold, kGoldDark}, au::bgmMinigameCRank},
    {"C+", 7, 166, {kGold, kGoldDark}, au::bgmMinigameCRank},
    {"B", 7, 179, {kGold, kGoldDark}, au::bgmMinigameBRank},
    {"B+", 7, 192, {kGold, kGoldDark}, au::bgmMinigameBRank},
    {"A", 5, 204, {kGold, kGoldDark}, au::bgmMinigameARank},
    {"A+", 5, 217, {kGold, kGoldDark}, au::bgmMinigameARank},
    {"S", 6, 230, {kGreen, kGreenDark}, au::bgmMinigameSRank},
    {"S+", 6, 243, {kGreen, kGreenDark}, au::bgmMinigameSRank},
    {"MAX", 8, 256, {kGreen, kGreenDark}, au::bgmMinigameSRank},
};

namespace {

// The endless level's steps, highest first: (at least this score, rank).
struct Step {
    // The bound to compare with: an inclusive minimum for the endless level, an exclusive minimum
    // for the shooter, an inclusive maximum in seconds for the minesweeper.
    int32_t score;
    int rank;
};
// In 256ths of a point: 25600 is 100 points for E, 256000000 is 1,000,000 points for MAX.
constexpr Step kEndlessSteps[] = {
    {256000000, 13}, {2560000, 12}, {1920000, 11}, {1280000, 10}, {768000, 9}, {512000, 8}, {384000, 7},
    {256000, 6},     {204800, 5},   {153600, 4},   {102400, 3},   {51200, 2},  {25600, 1},
};

// Shooter points: above this score, rank (the exact maximum is handled first).
constexpr Step kShooterSteps[] = {
    {390463, 12}, {99999, 11}, {89999, 10}, {79999, 9}, {69999, 8}, {59999, 7},
    {49999, 6},   {39999, 5},  {29999, 4},  {19999, 3}, {14999, 2}, {9999, 1},
};
constexpr int64_t kShooterMax = 9999999;

// Minesweeper seconds: at most this time, rank (0 seconds is MAX).
constexpr Step kSweeperSteps[] = {
    {20, 12}, {25, 11}, {30, 10}, {35, 9}, {40, 8}, {45, 7}, {50, 6}, {60, 5}, {85, 4}, {100, 3}, {120, 2}, {180, 1},
};

}  // namespace

int burgerGameRankIndex(uint8_t level, int32_t score) {
    if (level == 2) {
        for (const Step& s : kEndlessSteps)
            if (score >= s.score) return s.rank;
        return 0;
    }
    if (level > 2) return 0;
    const int32_t max = minigames::burgergame::burger_waves::maxLevelScore(level);
    for (int i = kRankMax; i >= 0; --i) {
        // The share in 32-bit arithmetic, as the score bar computes its marks.
        const int32_t mark = static_cast<int32_t>((static_cast<int64_t>(ranks[i].threshold) * max) >> 8);
        // Marks round down: with a maximum of 1000 the A mark is 204 * 1000 / 256 = 796.875, kept
        // as 796, so a score of 796 earns A.
        if (mark <= score) return i;
    }
    // Reached only by a negative score, since the mark of rank 0 is 0.
    return 0;
}

int rhythmGameRankIndex(uint8_t song, int32_t score) {
    if (song > 3) return 0;
    // The maximum is in whole points and the score in 256ths, so threshold times maximum is
    // already in the score's unit and needs no shift. For a maximum of 1000, S takes 230000, about
    // 898.4 points.
    const int64_t max = minigames::rhythmgame::songs::maxScore(song);
    for (int i = kRankMax; i >= 0; --i)
        if (static_cast<int64_t>(ranks[i].threshold) * max <= score) return i;
    return 0;
}

int dozidOzivoRankIndex(int64_t score) {
    if (score == kShooterMax) return kRankMax;
    // The comparison is strict: 99999 stays at A+ and 100000 is the first S.
    for (const Step& s : kShooterSteps)
        if (score > s.score) return s.rank;
    return 0;
}

int poopsweeperRankIndex(int64_t seconds) {
    // Tested before the steps, where 0 would match the 20-second entry and give only S+.
    if (seconds == 0) return kRankMax;
    for (const Step& s : kSweeperSteps)
        if (seconds <= s.score) return s.rank;
    return 0;
}

int fishingRankIndex(int kindsCaught) {
    if (kindsCaught <= 0) return 0;
    // One kind gives 2 (E+), so index 1 is never returned; twelve kinds give 13 (MAX).
    return kindsCaught + 1 > kRankMax ? kRankMax : kindsCaught + 1;
}

}  // namespace minigames::general::minigame_rank_tools
