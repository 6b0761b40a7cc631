// The two-player checkpoint pads and the help points: a pad lights once and
// saves its two level points, the one holding the checkpoint shows lit when
// the level opens again (none after an altar's checkpoint); a help point
// offers the page of the weapon the player holds, the nearer of two wins.
#include "actors/multiplayer/mcheckpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "actors/checkpoint.h"
#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/pchelper.h"
#include "drune/audio/sounds.h"
#include "drune/objs.h"
#include "drune/systems.h"
#include "fake_audio.h"
#include "game_test.h"
#include "pickup_level.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "tests/actors/multiplayer/floor_players.h"
#include "tests/support/two_players.h"

namespace {

namespace mc = actors::multiplayer::mcheckpoint;
namespace hp = actors::multiplayer::pchelper;
namespace mp = actors::multiplayer::mplayer;
namespace cp = actors::checkpoint;
namespace player = systems::player;
using pickuptest::entity;
using pickuptest::px;
using pickuptest::TestLevel;
using systems::actors::Actor;

constexpr uint16_t kPad = 222, kHelpPoint = 228;
using floorplayers::kFloor;
constexpr uint32_t pad(uint32_t p0, uint32_t p1) { return p0 << 2 | p1 << 13; }

class MPadsTest : public floorplayers::FloorPlayersTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;
    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        FloorPlayersTest::SetUp();
        standAt(0, 60);
        standAt(1, 80);
    }
    void TearDown() override {
        test::GameTest::TearDown();
        audio.reset();
    }
    static bool lit(Actor* a) { return systems::actors::dataOf<mc::MCheckpoint>(a).activated; }
    int sounds36() {
        int n = 0;
        for (int e : audio->takeEffects()) n += e == 36;
        return n;
    }
};

// Two pads: player 1 lights the first, player 0 the second; touching a lit
// pad does nothing; the level opened again shows only the second lit.
TEST_F(MPadsTest, OnlyThePadThatHoldsTheCheckpointShowsLitAgain) {
    TestLevel level(4, {entity(200, kFloor - 16, kPad, pad(11, 12)), entity(400, kFloor - 16, kPad, pad(13, 14))});
    level.open(300, 300, false, true);
    audio->takeEffects();
    standAt(1, 200);
    frame();
    EXPECT_EQ(sounds36(), 1);
    EXPECT_TRUE(mp::pointInMCheckpointData(11));
    EXPECT_TRUE(mp::pointInMCheckpointData(12));
    frames(30);
    EXPECT_EQ(sounds36(), 0);  // standing on it, lit: nothing more
    EXPECT_EQ(actors::prop::animId(systems::actors::dataOf<mc::MCheckpoint>(live(&mc::MCheckpointImpl)[0]).anim),
              cp::caLit);
    drune::audio::soundState.soundCooldown = 0;  // this fixture runs no audio system to count it down
    standAt(0, 400);
    frame();
    EXPECT_EQ(sounds36(), 1);
    EXPECT_TRUE(mp::pointInMCheckpointData(13));
    EXPECT_FALSE(mp::pointInMCheckpointData(11));

    standAt(0, 60);
    standAt(1, 80);
    level.open(300, 300, false, true);
    const auto pads = live(&mc::MCheckpointImpl);
    ASSERT_EQ(pads.size(), 2u);
    EXPECT_FALSE(lit(pads[0]));
    EXPECT_TRUE(lit(pads[1]));

    // A checkpoint saved at an altar holds no level point: no pad shows lit.
    mp::saveMCheckpointData(drune::types::Vec2i{100, 300}, drune::types::Vec2i{120, 300}, 1, 0);
    level.open(300, 300, false, true);
    for (Actor* a : live(&mc::MCheckpointImpl)) EXPECT_FALSE(lit(a));
}

// ---------------------------------------------------------------- help points

TEST_F(MPadsTest, TheHelpPageExplainsTheWeaponThePlayerHolds) {
    const struct {
        const char* what;
        uint8_t abilitySet;
        uint8_t owned;
        bool sword;
        uint8_t page;
    } cases[] = {
        {"the drill", player::psAll, 1u << mp::ckDrill, false, hp::hpDrill},
        {"no gun, the laser blade", player::psNoGun, 0, true, hp::hpLaserBlade},
        {"the gun and the laser blade", player::psAll, 0, true, hp::hpNoUpgrade},
        {"no gun, no blade", player::psNoGun, 1u << mp::ckPowerShot, false, hp::hpNoUpgrade},
        {"the power shot", player::psNoJet, 1u << mp::ckPowerShot, false, hp::hpPowerShot},
        {"the warp bolt and the shrink ray", player::psAll, 1u << mp::ckWarpBolt | 1u << mp::ckShrinkRay, false,
         hp::hpWarpBolt},
        {"the shrink ray", player::psNoShield, 1u << mp::ckShrinkRay, false, hp::hpShrinkRay},
    };
    for (const auto& c : cases) {
        mp::MPlayer& p = rec(0);
        mp::setState(p, c.abilitySet);
        p.chargeKindsOwned = c.owned;
        p.powerFlags = c.sword ? mp::pwSword : 0;
        EXPECT_EQ(hp::pageFor(p), c.page) << c.what;
    }
}

// A player between two help points talks to the one whose centre is nearer.
TEST_F(MPadsTest, BetweenTwoHelpPointsTheNearerCentreWins) {
    TestLevel level(4, {entity(200, kFloor - 16, kHelpPoint), entity(250, kFloor - 16, kHelpPoint)});
    level.open(300, 300, false, true);
    for (auto& p : mp::mplayers) p.onFloor = true;
    const auto points = live(&hp::PcHelperImpl);
    ASSERT_EQ(points.size(), 2u);
    const struct {
        int32_t x;
        int nearer;
    } cases[] = {{220, 0}, {232, 1}, {205, 0}, {246, 1}};
    for (const auto& c : cases) {
        standAt(0, c.x);
        frames(2);
        EXPECT_EQ(actors::prop::interactorOf(0), points[static_cast<size_t>(c.nearer)]) << c.x;
    }
    standAt(0, 60);
    frames(2);
    EXPECT_EQ(actors::prop::interactorOf(0), nullptr);
}

}  // namespace
