// The basin's stock: the first respawn from empty water, the next respawn
// by the class of the fish it takes away, the census, the depth bands, and
// the fish palettes (grey until a kind is first caught).
#include <gtest/gtest.h>

#include <algorithm>

#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/pal_manager.h"
#include "pond_fixture.h"
#include "scenes/fishing_game.h"

namespace fishingtest {
namespace {

namespace scene = scenes::fishing_game;
namespace ff = fishing::fishing_fish;
namespace pm = korri::kit::pal_manager;
using fishing::FishCensus;

// Cap shared by kinds 0 to 2, the small class; it repeats the first three entries of kCaps.
constexpr int kSmallCap = 3;
// Most fish of each kind the water may hold, indexed by kind: 0 to 2 are small, 3 is the deep
// fish, 4 to 7 middle, 8 to 11 predators. With predators capped at one each, a stock of three
// always holds three different kinds.
constexpr int kCaps[12] = {3, 3, 3, 1, 2, 2, 1, 2, 1, 1, 1, 1};

using FishPopulation = Pond;

TEST_F(FishPopulation, FirstRespawnFromEmptyWaterStocksTwelveWithinEveryCap) {
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        // The odd multiplier, wrapping at 32 bits, spreads the small seeds into 300 distinct
        // non-zero generator states.
        korri::utils::prngState = seed * 2654435761u;
        scene::resetFish();
        ASSERT_EQ(g().fishCount, 12);
        const FishCensus c = scene::getFishCensus();
        // The four classes account for the whole stock: 1 deep + 4 small + 4 middle + 3 predators
        // = 12.
        EXPECT_EQ(c.perKind[3], 1);
        EXPECT_EQ(c.small, 4);
        EXPECT_EQ(c.middle, 4);
        EXPECT_EQ(c.predators, 3);
        for (int k = 0; k < 12; ++k) EXPECT_LE(c.perKind[k], kCaps[k]) << "kind " << k;
        for (int k = 0; k <= 2; ++k) EXPECT_LE(c.perKind[k], kSmallCap);
        for (int64_t i = 0; i < g().fishCount; ++i) {
            const fishing::Fish& f = g().fish[i];
            const fishing::SpawnLimits band = fishing::fishKindSpawnLimits[f.kind];
            EXPECT_GE(f.pos.y, px(band.minY));
            EXPECT_LE(f.pos.y, px(band.maxY));
            // Positions carry 8 fraction bits, so a remainder of 0 means the depth was drawn in
            // whole pixels.
            EXPECT_EQ(f.pos.y % 256, 0);
            EXPECT_GE(f.pos.x, px(100));
            EXPECT_LE(f.pos.x, px(320));
            // A new fish is already at the depth it aims for, so it does not start by drifting up
            // or down.
            EXPECT_EQ(f.target.y, f.pos.y);
            EXPECT_EQ(f.state, fishing::fsSwim);
        }
    }
}

TEST_F(FishPopulation, DeepKindsKeepToTheirBands) {
    struct Case {
        fishing::FishKind kind;
        int32_t minY, maxY;
    } cases[] = {{3, 950, 1000}, {11, 850, 900}};
    for (const Case& c : cases) {
        // Both start values lie outside either band, so the first fish drawn replaces them.
        int32_t lowest = px(2000), highest = 0;
        for (uint32_t seed = 1; seed <= 2000; ++seed) {
            korri::utils::prngState = seed * 2246822519u;
            fishing::Fish f;
            ff::initFish(c.kind, &f);
            lowest = std::min(lowest, f.pos.y);
            highest = std::max(highest, f.pos.y);
        }
        // Equality, not just a bound: over 2000 seeds both end depths must be drawn, which shows
        // that the band includes its limits.
        EXPECT_EQ(lowest, px(c.minY)) << int(c.kind);
        EXPECT_EQ(highest, px(c.maxY)) << int(c.kind);
    }
}

// The next respawn takes fish `index` away; what comes back depends on its class.
TEST_F(FishPopulation, NextRespawnRefillsByTheClassTakenAway) {
    // One flag per class taken away: 0 deep, 1 small, 2 middle, 3 predator.
    bool seen[4] = {};
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(index);
        // The same state before each stocking gives the same twelve fish every time, so only the
        // fish taken away differs between rounds.
        korri::utils::prngState = 12345;
        scene::resetFish();
        const fishing::FishKind taken = g().fish[index].kind;
        const FishCensus before = scene::getFishCensus();
        // Set again after stocking, which has used up draws, so that the respawn's own draw out of
        // 12 picks `index`.
        korri::utils::prngState = seedDrawing(index, 12);
        scene::respawnFish();
        const FishCensus after = scene::getFishCensus();
        EXPECT_EQ(after.perKind[3], 1);
        EXPECT_EQ(after.middle, 4);
        EXPECT_EQ(after.predators, 3);
        // The small and deep fish together are filled up to five. With the deep fish gone, 4 small
        // + 1 new deep fish reach that, so one leaves and one comes: 12.
        if (taken == 3) {
            seen[0] = true;
            EXPECT_EQ(g().fishCount, 12);
            EXPECT_EQ(after.small, before.small);  // the new deep fish counts toward the five
        } else {
            seen[taken <= 2 ? 1 : taken <= 7 ? 2 : 3] = true;
            // Here the deep fish is still present and does not count, so five small ones are
            // wanted. Taking a middle fish leaves 11, then one middle and one small come back: 13.
            // Taking a small one leaves 3 small, and two come back.
            EXPECT_EQ(g().fishCount, 13);
            EXPECT_EQ(after.small, 5);
        }
        for (int k = 0; k < 12; ++k) EXPECT_LE(after.perKind[k], kCaps[k]) << "kind " << k;
    }
    // Guards against a stock that lacks a class, which would leave one of the branches above
    // untested.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2] && seen[3]);
}

TEST_F(FishPopulation, CapOfThirteenHoldsOverManyRespawns) {
    korri::utils::prngState = 777;
    scene::resetFish();
    for (int i = 0; i < 200; ++i) {
        scene::respawnFish();
        // The ceiling is 5 small + 4 middle + 3 predators + 1 deep = 13; the floor of 12 is the
        // case where the deep fish was replaced.
        ASSERT_LE(g().fishCount, 13);
        ASSERT_GE(g().fishCount, 12);
        const FishCensus c = scene::getFishCensus();
        ASSERT_EQ(c.perKind[3], 1);
        for (int k = 0; k < 12; ++k) ASSERT_LE(c.perKind[k], kCaps[k]);
    }
}

TEST_F(FishPopulation, CensusNeverCountsTheDeepKindAsSmall) {
    // Fish are put straight into the list, each in the slot at the old count. Two deep fish are
    // more than a respawn would stock; if they were counted as small, the small count would read 3
    // instead of 1.
    for (fishing::FishKind k : {3, 3, 0, 5, 9}) ff::initFish(k, &g().fish[g().fishCount++]);
    const FishCensus c = scene::getFishCensus();
    EXPECT_EQ(c.small, 1);
    EXPECT_EQ(c.perKind[3], 2);
    EXPECT_EQ(c.middle, 1);
    EXPECT_EQ(c.predators, 1);
}

TEST_F(FishPopulation, KindsAreGreyUntilCaughtThenColour) {
    // One bit per kind: only kind 4 counts as caught.
    savedata::sav.fishKindsCaught = 1u << 4;
    fishing::Fish uncaught, caught;
    ff::initFish(0, &uncaught);
    ff::initFish(4, &caught);
    const auto bank = [](const fishing::Fish& f) { return actors::prop::bankOf(f.sprite); };
    // Kinds 0 and 4 share palette 0, so the caught bit alone decides between the two banks.
    EXPECT_EQ(bank(uncaught), ff::palettes.grey[0]);
    EXPECT_EQ(bank(caught), ff::palettes.colour[0]);
    EXPECT_NE(ff::palettes.grey[0], ff::palettes.colour[0]);
    savedata::sav.fishKindsCaught |= 1u << 0;
    // The bank is chosen from the caught bits when this runs, so a fish that already exists needs
    // the call after the bit changes.
    ff::setPaletteBasedOnCaught(&uncaught);
    EXPECT_EQ(bank(uncaught), ff::palettes.colour[0]);
}

TEST_F(FishPopulation, GreyTintIsAPaleBlueGreenOfTheColours) {
    const int colour = ff::palettes.colour[1];
    // Each bank holds 16 colours of 15 bits, red in the low five, then green, then blue.
    uint16_t* from = pm::colorBuf + pm::kObjPalBase + colour * 16;
    from[0] = 0x1234;
    from[1] = 31;                         // pure red
    from[2] = 31 << 5;                    // pure green
    from[3] = 31 << 10 | 31 << 5 | 31;    // white
    const int grey = ff::createGreyScalePalette(colour);
    ASSERT_GE(grey, 0);
    const uint16_t* to = pm::colorBuf + pm::kObjPalBase + grey * 16;
    const auto rgb = [](int r, int g, int b) { return static_cast<uint16_t>(r | g << 5 | b << 10); };
    EXPECT_EQ(to[0], 0x1234);                 // colour 0 stays
    // Each channel is a shared brightness, plus a share of its own colour, plus a fixed tint of 2,
    // 25 or 14. Pure red gives 8, 28, 17.
    EXPECT_EQ(to[1], rgb(3 + 3 + 2, 3 + 0 + 25, 3 + 0 + 14));
    EXPECT_EQ(to[2], rgb(3 + 0 + 2, 31, 3 + 0 + 14));
    // In white the green terms add up to more than 31, the most five bits hold, so green must stop
    // there rather than spill into blue.
    EXPECT_EQ(to[3], rgb(11 + 3 + 2, 31, 10 + 3 + 14));
    // The bank table is global, so the bank is handed back for the tests that follow.
    pm::freeObjPal(grey);
}

// With every sprite bank taken the tint goes without a bank: the fish show
// their colours, and giving the palettes back frees no bank they never had
// (the colours share bank 0, which stays with its owner).
TEST_F(FishPopulation, NoFreeBankLeavesTheFishUntintedAndFreesNothing) {
    // The module must give up its own banks first; otherwise it would not have to ask for new ones
    // once the table is full.
    ff::destroyFishModule();
    // An entry of 0 in the table marks a free bank.
    const auto freeBanks = [] { return std::count(pm::objPals, pm::objPals + pm::kObjPalCount, 0); };
    while (freeBanks() > 0) pm::allocObjPal();
    ff::setupFishModule();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(ff::palettes.grey[i], -1);
    fishing::Fish f;
    ff::initFish(2, &f);
    EXPECT_EQ(actors::prop::bankOf(f.sprite), ff::palettes.colour[1]);
    ff::destroyFishModule();
    // Had the teardown released the shared colour bank or anything else, an entry would have
    // dropped to 0 and the count would be above zero.
    EXPECT_EQ(freeBanks(), 0);
}

}  // namespace
}  // namespace fishingtest
