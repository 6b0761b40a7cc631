// Two-player awards: the counters, the candidates, the random shift and the
// texts, with the shared generator at fixed seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "accolades.h"
#include "drune/translations/translations.h"
#include "game_test.h"
#include "korri/utils.h"
#include "savedata.h"

namespace {

using accolades::AccoladeStats;

// The shared generator, from its definition: one xorshift32 step per draw.
struct Draws {
    // A zero state would stay zero through each shift and xor, so the seeds used here are all
    // non-zero.
    uint32_t state;
    uint32_t next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Only the low 15 bits of a draw count: they are multiplied by n and shifted back down by 15,
    // which gives 0 to n - 1. With n = 21, low bits 0x4000 give 16384 x 21 >> 15 = 10, and 0x7FFF
    // gives 20.
    int below(int n) { return static_cast<int>(((next() & 0x7FFF) * static_cast<uint32_t>(n)) >> 15); }
};

struct AccoladesTest : test::GameTest {
    // Replaces a player's whole record. The brace lists below follow the field order kills,
    // shards, deaths, shots, hits, jumps, distance, the last in 1/256 pixel.
    static void set(int player, AccoladeStats s) { accolades::state.accoladeStats[player] = s; }
    // Seeding right before the call makes the draws repeatable, so a Draws started from the same
    // seed predicts them. Returns player 0's text id, then player 1's.
    static std::vector<uint16_t> award(uint32_t seed) {
        korri::utils::prngState = seed;
        uint16_t out[2] = {};
        accolades::getAccolades(out);
        return {out[0], out[1]};
    }
};

TEST_F(AccoladesTest, CountersAddUpPerPlayerAndResetClearsBoth) {
    for (int i = 0; i < 3; ++i) accolades::incKillsStat(0);
    accolades::incDeathsStat(1);
    accolades::incShotsStat(1);
    accolades::incShotsStat(1);
    accolades::incHitsStat(1);
    accolades::incJumpsStat(0);
    accolades::incShardsStat(0, 25);
    accolades::incShardsStat(0, 5);
    // The two calls add 76800 and 128, which is 300 and a half pixels; the total must keep the
    // half.
    accolades::incDistanceStat(1, 300 * 256);
    accolades::incDistanceStat(1, 128);
    // Player numbers outside 0 and 1 must be ignored. The exact totals below would show a count
    // that landed on a real player.
    for (int bad : {-1, 2, 7}) {
        accolades::incKillsStat(bad);
        accolades::incShardsStat(bad, 9);
        accolades::incDistanceStat(bad, 9);
    }
    const AccoladeStats& a = accolades::state.accoladeStats[0];
    const AccoladeStats& b = accolades::state.accoladeStats[1];
    EXPECT_EQ(a.kills, 3);
    EXPECT_EQ(a.jumps, 1);
    EXPECT_EQ(a.shards, 30);
    EXPECT_EQ(a.deaths + a.shots + a.hits + a.distance, 0);
    EXPECT_EQ(b.deaths, 1);
    EXPECT_EQ(b.shots, 2);
    EXPECT_EQ(b.hits, 1);
    EXPECT_EQ(b.distance, 300 * 256 + 128);
    EXPECT_EQ(b.kills + b.shards + b.jumps, 0);
    accolades::resetAccolades();
    EXPECT_EQ(accolades::state.accoladeStats[0].kills, 0);
    EXPECT_EQ(accolades::state.accoladeStats[1].distance, 0);
}

TEST_F(AccoladesTest, TiedPlayersOnlyTheOneScoredFirstIsUnharmed) {
    // Zero deaths on both sides makes both players candidates for the unharmed award, and equal
    // counts elsewhere put neither ahead.
    const AccoladeStats same = {3, 50, 0, 20, 10, 5, 1000 * 256};
    for (uint32_t seed : {1u, 2u, 3u, 0x75FA524Bu, 12345u, 0xDEADBEEFu}) {
        set(0, same);
        set(1, same);
        host.clearLog();
        // The low bit of the first draw sets the scoring order: odd starts with player 0, even
        // with player 1. Seed 1 draws 270369, which is odd, so player 0 comes first.
        const int first = (Draws{seed}.next() & 1) ? 0 : 1;
        const auto got = award(seed);
        const uint16_t fallback[2] = {txtAccNothingDeduver, txtAccNothingRorovaze};
        EXPECT_EQ(got[first], txtAccUnharmed) << "seed " << seed;
        EXPECT_EQ(got[1 - first], fallback[1 - first]) << "seed " << seed;
        // Each player's three lines, the first scored first.
        ASSERT_EQ(host.logs.size(), 6u);
        EXPECT_EQ(host.logs[0], "Player " + std::to_string(first) + ":");
        EXPECT_EQ(host.logs[3], "Player " + std::to_string(1 - first) + ":");
    }
}

TEST_F(AccoladesTest, ShootingAwardsNeedMoreThanTenShots) {
    struct Case {
        int64_t shots0, hits0, shots1, hits1;
        uint16_t award0, award1;
    };
    // One death on both sides keeps the unharmed award out. In the third case 0 hits of 11 lose on
    // aim to 1 of 2, but 11 shots still beat 2; in the last, 80 % beats 10 %.
    const Case cases[] = {
        {10, 10, 2, 0, txtAccNothingDeduver, txtAccNothingRorovaze},  // ten shots: neither 191 nor 193
        {11, 11, 2, 0, txtAccBestShot, txtAccNothingRorovaze},
        {11, 0, 2, 1, txtAccMostShots, txtAccNothingRorovaze},  // worse aim, more shots
        {11, 11, 1, 0, txtAccNothingDeduver, txtAccNothingRorovaze},  // the other fired once
        {30, 24, 30, 3, txtAccBestShot, txtAccNothingRorovaze},  // equal shots: no trigger-happy award
    };
    for (const Case& c : cases) {
        set(0, {0, 0, 1, c.shots0, c.hits0, 0, 0});
        set(1, {0, 0, 1, c.shots1, c.hits1, 0, 0});
        const auto got = award(99);
        EXPECT_EQ(got[0], c.award0) << c.shots0 << "/" << c.hits0 << " vs " << c.shots1 << "/" << c.hits1;
        EXPECT_EQ(got[1], c.award1);
    }
}

// Player 0 has one kill more (weight 0.2) and its fallback (0.1); player 1
// only its fallback. The shift of up to 0.1 either way decides; the model
// finds seeds of both outcomes and the game must agree with it.
TEST_F(AccoladesTest, TheFallbackCanWinOrLoseAfterTheShift) {
    int fallbackWins = 0, kills = 0;
    for (uint32_t seed = 1; seed < 400 && (fallbackWins < 3 || kills < 3); ++seed) {
        Draws d{seed};
        const bool zeroFirst = d.next() & 1;
        // The fallback of a player 1 scored first uses up one draw. The model must take it too, or
        // the two draws below would be those of the wrong candidates.
        if (!zeroFirst) d.below(21);  // player 1's fallback
        // The draws are made in this order, kills before fallback. A draw k stands for a shift of
        // k - 10 hundredths.
        const int k188 = d.below(21), k197 = d.below(21);
        if (k188 + 10 == k197) continue;  // equal weights: skip the rounding edge
        // Kills weigh 0.20 + (k188 - 10) / 100 and the fallback 0.10 + (k197 - 10) / 100. With
        // k188 = 3 and k197 = 15 that is 0.13 against 0.15, so the fallback wins.
        const bool fallback = k197 > k188 + 10;
        set(0, {2, 0, 1, 0, 0, 0, 0});
        set(1, {1, 0, 1, 0, 0, 0, 0});
        const auto got = award(seed);
        EXPECT_EQ(got[0], fallback ? txtAccNothingDeduver : txtAccMostBeasties) << "seed " << seed;
        EXPECT_EQ(got[1], txtAccNothingRorovaze);
        (fallback ? fallbackWins : kills)++;
    }
    // The seed limit can end the loop early, so these two checks make sure both outcomes were
    // really met.
    EXPECT_GE(fallbackWins, 3);
    EXPECT_GE(kills, 3);
}

TEST_F(AccoladesTest, EqualWeightsGoToTheLargerTextId) {
    // 189 (shards 10 / 100) and the fallback both weigh 0.1 before their
    // shifts; find a seed that shifts them alike.
    for (uint32_t seed = 1; seed < 2000; ++seed) {
        Draws d{seed};
        const bool zeroFirst = d.next() & 1;
        // With player 0 scored first, the next two draws are its own and nothing has to be
        // skipped.
        if (!zeroFirst) continue;
        const int k189 = d.below(21), k197 = d.below(21);
        if (k189 != k197) continue;
        set(0, {0, 10, 1, 0, 0, 0, 0});
        set(1, {0, 0, 1, 0, 0, 0, 0});
        EXPECT_EQ(award(seed)[0], txtAccNothingDeduver) << "seed " << seed;
        return;
    }
    // Reached only when the search finds no usable seed; otherwise the test would pass without
    // checking a tie.
    FAIL() << "no seed shifts both alike";
}

TEST_F(AccoladesTest, DistanceWeighsUpToSixTenths) {
    struct Case {
        int32_t pixels;
        const char* weight;
    };
    // The weight is the distance in pixels / 20000, capped at 0.6: 5000 gives 0.25, 12000 just
    // reaches the cap and 40000 stays at it.
    const Case cases[] = {{2000, "0.100"}, {5000, "0.250"}, {10000, "0.500"}, {12000, "0.600"},
                          {20000, "0.600"}, {40000, "0.600"}};
    for (const Case& c : cases) {
        set(0, {0, 0, 1, 0, 0, 0, c.pixels * 256});
        set(1, {0, 0, 1, 0, 0, 0, 0});
        // The weight is read from the log, not from the award, so lines of the previous case must
        // be gone.
        host.clearLog();
        award(7);
        EXPECT_TRUE(host.loggedContaining(std::string("txtAccFurthestTravel ") + c.weight)) << c.pixels;
    }
    // Only the player who went further.
    set(0, {0, 0, 1, 0, 0, 0, 500 * 256});
    set(1, {0, 0, 1, 0, 0, 0, 500 * 256});
    host.clearLog();
    award(7);
    EXPECT_FALSE(host.loggedContaining("txtAccFurthestTravel"));
}

TEST_F(AccoladesTest, AwardTextsCarryTheirNumbers) {
    set(1, {4, 0, 0, 12, 7, 33, 1000 * 256 + 200});
    // Formats the game's own text with the number, so the expectation follows the wording in use.
    auto expected = [](uint16_t id, int n) {
        char out[64];
        std::snprintf(out, sizeof out, drune::translations::getText(id), n);
        return std::string(out);
    };
    struct Case {
        uint16_t award;
        std::string text;
    };
    // The distance is 256200 / 256 = 1000.78 pixels, shown as the whole number 1000.
    const Case cases[] = {
        {txtAccBestShot, expected(txtAccBestShot, 58)},  // 7 x 100 / 12
        {txtAccFurthestTravel, expected(txtAccFurthestTravel, 1000)},
        {txtAccMostShots, expected(txtAccMostShots, 12)},
        {txtAccMostJumps, expected(txtAccMostJumps, 33)},
        {txtAccMostBeasties, drune::translations::getText(txtAccMostBeasties)},
        {txtAccNothingRorovaze, drune::translations::getText(txtAccNothingRorovaze)},
    };
    for (const Case& c : cases) {
        char buffer[64];
        accolades::putAccoladeText(buffer, sizeof buffer, 1, c.award);
        EXPECT_EQ(std::string(buffer), c.text) << drune::translations::name(c.award);
    }
    // Four bytes hold three characters and the closing zero. The filler means that the zero has to
    // come from the call.
    char small[4] = {'x', 'x', 'x', 'x'};
    accolades::putAccoladeText(small, sizeof small, 1, txtAccMostBeasties);
    EXPECT_EQ(std::string(small), std::string(drune::translations::getText(txtAccMostBeasties)).substr(0, 3));
    set(0, {});
    // The record was just emptied, so the hit percentage would have zero shots as its divisor.
    char none[64];
    accolades::putAccoladeText(none, sizeof none, 0, txtAccBestShot);  // no shots: 0 %
    EXPECT_EQ(std::string(none), expected(txtAccBestShot, 0));
}

}  // namespace
