// The geyser: the warning, mist and burst after a player comes near, the
// column carrying a rider and throwing it high at the top or softly near
// the bottom, the column stopped by a ceiling, and the mini form's launch.
#include "actors/temple/geyser.h"

#include <gtest/gtest.h>

#include "../prop_fixture.h"

namespace proptest {
namespace {

namespace gy = actors::geyser;

constexpr uint16_t kGeyserKind = 90;
// Height in pixels; idle, hold and first timer in units of 8 frames.
constexpr uint32_t param(uint32_t height, uint32_t hold, uint32_t idle = 8) { return height << 2 | idle << 11 | hold << 18; }
// The water rests on the floor: the spawn point is 32 px above it.
constexpr int64_t kX = 200, kSpawnY = kFloorY - 32;

class Geysers : public PropTest {
protected:
    Actor* openGeyser(uint32_t p, int64_t playerX) {
        add(kGeyserKind, kX, kSpawnY, p);
        open(playerX);
        frames(3);  // the player lands
        return actorOf(0);
    }
    static gy::Spout spout(Actor* g) { return gy::spoutOf(g); }
    static int32_t playerBottom() { return player::state.body.y + player::state.body.h * 256; }
};

TEST_F(Geysers, TheBurstComesThirtyOneUpdatesAfterThePlayerComesNear) {
    Actor* g = openGeyser(param(96, 4), 40);
    EXPECT_EQ(spout(g).state, gy::gsIdle);
    placePlayer(kX - 16 - 10 - 6);  // the player's right edge 1 px inside the zone
    int warned = -1, burst = -1;
    for (int i = 1; i <= 40 && burst < 0; ++i) {
        gy::GeyserImpl.update(g);
        if (warned < 0 && spout(g).state == gy::gsWarning) warned = i;
        if (spout(g).state == gy::gsBurst) burst = i;
    }
    EXPECT_EQ(warned, 1);
    EXPECT_EQ(burst, 32);  // 31 updates after the one that saw the player
}

TEST_F(Geysers, ARiderOnTheTopIsThrownHighWhenTheColumnStops) {
    Actor* g = openGeyser(param(96, 4), kX);
    int launchedAt = -1;
    int32_t topAtLaunch = 0;
    for (int i = 0; i < 200 && launchedAt < 0; ++i) {
        frame();
        if (player::state.mode == player::pmLaunched) {
            launchedAt = i;
            topAtLaunch = spout(g).top;
        }
    }
    ASSERT_GE(launchedAt, 0);
    EXPECT_LE(topAtLaunch, spout(g).topTarget + 256);
    EXPECT_LT(player::state.vel.y, -1000);
    EXPECT_FALSE(spout(g).riding[0]);
}

TEST_F(Geysers, OneWhoMountsWhileItSinksRidesDownAndIsLaunchedSoftly) {
    Actor* g = openGeyser(param(96, 2), 40);
    placePlayer(kX - 30);  // near enough to set it off, clear of the column
    frame();
    for (int i = 0; i < 400 && spout(g).state != gy::gsSinking; ++i) gy::GeyserImpl.update(g);
    ASSERT_EQ(spout(g).state, gy::gsSinking);
    for (int i = 0; i < 16; ++i) gy::GeyserImpl.update(g);  // settled into its fall
    ASSERT_LT(spout(g).top, spout(g).restTop - 40 * 256);
    // Onto the sinking column from above.
    placePlayer(kX);
    player::state.body.y = spout(g).top - player::state.body.h * 256 + 4 * 256;
    int32_t launchVel = 0;
    for (int i = 0; i < 120 && launchVel == 0; ++i) {
        frame();
        if (player::state.mode == player::pmLaunched) launchVel = player::state.vel.y;
    }
    // Soft, not high (the player's own fall has run once since).
    EXPECT_GT(launchVel, (gy::kSoftLaunch + gy::kHighLaunch) / 2);
    EXPECT_LT(launchVel, gy::kSoftLaunch + 128);
    EXPECT_GE(spout(g).top, spout(g).restTop - 40 * 256);
}

TEST_F(Geysers, AColumnRisingIntoACeilingHoldsForAQuarterOfItsHoldTime) {
    map.fill(10, 4, 16, 5, 1);  // a ceiling 96 px above the floor over the geyser
    Actor* g = openGeyser(param(200, 8), 40);
    placePlayer(kX - 30);  // near enough to set it off, clear of the column
    frame();
    for (int i = 0; i < 400 && spout(g).state != gy::gsHolding; ++i) gy::GeyserImpl.update(g);
    ASSERT_EQ(spout(g).state, gy::gsHolding);
    EXPECT_GE(spout(g).top, 96 * 256);  // stopped under the ceiling, far short of its target
    EXPECT_EQ(spout(g).timer, 8 * 8 / 4);
}

}  // namespace
}  // namespace proptest
