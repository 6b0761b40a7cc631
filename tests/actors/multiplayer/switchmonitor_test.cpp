// The double-switch monitor and the geyser trigger: the third group held on
// while both groups are on (for the hold time after), the ticking, the
// groups cleared when the monitor goes; and the partner under water brought
// to the geyser when a player steps into the trigger.
#include "actors/multiplayer/switchmonitor.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "actors/multiplayer/mplayer.h"
#include "actors/multiplayer/propgfx.h"
#include "drune/audio/sounds.h"
#include "fake_audio.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/world.h"
#include "tests/actors/multiplayer/two_player_fixture.h"
#include "tests/support/two_players.h"

namespace {

namespace sm = actors::multiplayer::switchmonitor;
namespace ids = actors::multiplayer::propgfx;
using namespace twoplayertest;
using systems::actors::Actor;
using systems::actors::dataOf;
using worldtest::px;

constexpr int kA = 3, kB = 4, kC = 5;
constexpr uint32_t monitorParam(uint32_t hold) { return kA << 2 | kB << 7 | kC << 13 | hold << 18; }
constexpr uint32_t triggerParam(uint32_t w, uint32_t h, uint32_t line) { return w | h << 16 | line << 28; }

class SwitchMonitorTest : public TwoPlayerTest {
protected:
    std::unique_ptr<sfxtest::FakeAudio> audio;
    void SetUp() override {
        audio = std::make_unique<sfxtest::FakeAudio>(host);
        TwoPlayerTest::SetUp();
    }
    void TearDown() override {
        TwoPlayerTest::TearDown();
        audio.reset();
    }
    Actor* monitor(uint32_t hold) {
        open(40, 60, 192);
        testsupport::two_players::holdStill();
        return systems::actors::createImpl(&actors::multiplayer::DoubleSwitchMonitorImpl, {px(200), px(100)},
                                           monitorParam(hold));
    }
    static void hold(int group, bool on) { world::setSwitch(group, on); }
    static bool on(int group) { return world::switchIsOn(group); }
    static uint16_t lamp(Actor* a, int i) { return actors::prop::animId(dataOf<sm::DoubleSwitchMonitor>(a).lamps[i]); }
};

TEST_F(SwitchMonitorTest, WithoutAHoldTimeTheThirdGroupStaysOn) {
    Actor* m = monitor(0);
    hold(kA, true);
    frames(3);
    EXPECT_EQ(lamp(m, 0), ids::animMonitorLampOn);
    EXPECT_EQ(lamp(m, 1), ids::animMonitorLampWaiting);
    EXPECT_FALSE(on(kC));
    hold(kB, true);
    frames(3);
    EXPECT_TRUE(on(kC));
    EXPECT_EQ(lamp(m, 0), ids::animMonitorLampBoth);
    EXPECT_EQ(lamp(m, 1), ids::animMonitorLampBoth);
    hold(kA, false);
    frames(300);
    EXPECT_TRUE(on(kC));
    EXPECT_EQ(lamp(m, 0), ids::animMonitorLampWaiting);
    EXPECT_EQ(lamp(m, 1), ids::animMonitorLampOn);
}

// Hold field 10: 80 frames. A release reaches the switches' current bits when
// the world turns them over, after the actors: the monitor sees it on the
// second frame, its timer reading 80. The tick sounds as the timer reads 64
// and 32 (frames 18 and 50), and the third group is switched off 81 frames
// after the monitor saw the release (frame 82).
TEST_F(SwitchMonitorTest, AHoldTimeTicksAndDropsTheThirdGroupAfterARelease) {
    monitor(10);
    hold(kA, true);
    hold(kB, true);
    frames(5);
    ASSERT_TRUE(on(kC));
    audio->takeEffects();
    hold(kA, false);
    std::vector<int> ticks;
    int off = -1;
    for (int f = 1; f <= 120 && off < 0; ++f) {
        drune::audio::soundState.soundCooldown = 0;  // this fixture runs no audio system to count it down
        frame();
        for (int e : audio->takeEffects())
            if (e == 32) ticks.push_back(f);
        if (!(world::state.switchNext >> kC & 1)) off = f;
    }
    EXPECT_EQ(ticks, (std::vector<int>{18, 50}));
    EXPECT_EQ(off, 82);
}

TEST_F(SwitchMonitorTest, AMonitorThatGoesClearsItsThreeGroups) {
    Actor* m = monitor(0);
    hold(kA, true);
    hold(kB, true);
    frames(3);
    ASSERT_TRUE(on(kC));
    EXPECT_TRUE(m->flags & sm::kHoldingC);  // not despawned while it holds C
    systems::actors::destroyActor(m);
    frames(2);
    EXPECT_FALSE(on(kA));
    EXPECT_FALSE(on(kB));
    EXPECT_FALSE(on(kC));
}

// ---------------------------------------------------------------- the geyser trigger

// Player 1 waits under water (it went under while player 0 did not); player
// 0 steps into the trigger: player 1 is at the polyline's end at once, in
// the geyser. Alone (one-player play) a trigger does nothing.
TEST_F(SwitchMonitorTest, ATriggerBringsTheWaitingPartnerToTheGeyser) {
    map.polyline({{300, 150}, {400, 120}, {420, 80}});
    open(40, 250, 192);
    testsupport::two_players::holdStill();
    systems::actors::createImpl(&actors::multiplayer::MpGeyserTriggerImpl, {px(60), px(170)}, triggerParam(40, 40, 0));
    rec(1).polyWait = true;
    rec(1).camWeight = 0;
    rec(1).mode = player::pmSubmerged;
    rec(0).body.x = px(200);  // outside the trigger
    frames(3);
    EXPECT_EQ(rec(1).mode, player::pmSubmerged);
    rec(0).body.x = px(55);
    frame();
    EXPECT_FALSE(rec(1).polyWait);
    EXPECT_EQ(rec(1).mode, player::pmInGeyser);
    EXPECT_EQ((rec(1).body.x + rec(1).body.w * 128) >> 8, 420);  // its centre on the last point
    EXPECT_EQ((rec(1).body.y + rec(1).body.h * 128) >> 8, 80);
    EXPECT_TRUE(rec(1).flags & player::pfHidden);
    EXPECT_EQ(rec(0).mode, player::pmNormal);
}

TEST_F(SwitchMonitorTest, InOnePlayerPlayATriggerDoesNothing) {
    map.polyline({{300, 150}, {420, 80}});
    map.load();
    world::openWorldSys(&map.level, 0, false);
    openActorSys();
    testsupport::two_players::reset();
    rec(1).polyWait = true;
    rec(1).camWeight = 0;
    rec(1).mode = player::pmSubmerged;
    player::state.body = {px(50), px(160), 14, 27};
    systems::actors::createImpl(&actors::multiplayer::MpGeyserTriggerImpl, {px(60), px(170)}, triggerParam(40, 40, 0));
    frames(5);
    EXPECT_TRUE(rec(1).polyWait);
    EXPECT_EQ(rec(1).mode, player::pmSubmerged);
}

}  // namespace
