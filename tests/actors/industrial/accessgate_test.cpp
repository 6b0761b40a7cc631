// The access gate: shut without its card (the player held on its left,
// shots stopped), opening with its animation and shakes once the card is
// in, standing open when the card was handed in earlier, and a card beyond
// the pickup table refused.
#include "actors/industrial/accessgate.h"

#include <gtest/gtest.h>

#include "../prop_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "savedata.h"
#include "systems/hitinfo.h"

namespace proptest {
namespace {

namespace ag = actors::accessgate;
namespace gfx = korri::graphics;
using systems::actors::HitInfo;

constexpr uint16_t kGateKind = 190;
constexpr int64_t kGateX = 200;  // its left edge is at 184
constexpr uint32_t card(uint32_t k) { return k << 2; }

class Gates : public PropTest {
protected:
    Actor* openGate(uint32_t param, int64_t playerX = 100) {
        add(kGateKind, kGateX, kFloorY - 32, param);
        open(playerX);
        frames(3);
        return actorOf(0);
    }
    static void handIn(uint32_t k) { savedata::setBit(savedata::sav.pickupUsed, ag::kFirstCard + k); }
    static uint32_t shoot(Actor* gate) {
        const HitInfo info{.kind = systems::actors::hkShot, .source = nullptr, .damage = 1, .player = 0};
        return ag::AccessGateImpl.hit(gate, &info);
    }
};

TEST_F(Gates, AShutGateHoldsThePlayerOnItsLeftAndStopsShots) {
    Actor* gate = openGate(card(2));
    EXPECT_FALSE(ag::gateOf(gate).open);
    EXPECT_EQ(ag::gateOf(gate).frame, 8);  // the third colour's shut frame
    EXPECT_EQ(shoot(gate), 0u);
    frames(80, key(gameinput::gkRight));
    // Put back left of the gate each frame; its own step follows.
    EXPECT_GE(player::state.body.x, px(184 - player::kBodyWidth - 1));
    EXPECT_LE(player::state.body.x, px(184 - player::kBodyWidth + 1));
    EXPECT_FALSE(ag::canOpen(gate));
    ag::refreshState(gate);  // the card is missing: nothing
    EXPECT_FALSE(ag::gateOf(gate).open);
}

TEST_F(Gates, NothingStopsThePlayerComingFromTheRight) {
    Actor* gate = openGate(card(0), 260);
    frames(60, key(gameinput::gkLeft));
    EXPECT_LT(playerCentreX(), 184);
    (void)gate;
}

TEST_F(Gates, WithTheCardInItOpensWithItsAnimationAndShakes) {
    Actor* gate = openGate(card(1));
    handIn(1);
    ASSERT_TRUE(ag::canOpen(gate));
    effects();
    ag::refreshState(gate);
    EXPECT_TRUE(ag::gateOf(gate).open);
    EXPECT_EQ(ag::gateOf(gate).anim, gfx::animAccessGateOpening);
    EXPECT_EQ(effects(), (std::vector<int>{49}));
    EXPECT_EQ(drune::systems::camera::shakeAmount, 384);
    EXPECT_EQ(shoot(gate), 1u);  // shots pass
    frames(10);  // three entries of 3 frames, then the open picture
    EXPECT_EQ(ag::gateOf(gate).anim, gfx::animAccessGateOpen);
    EXPECT_EQ(ag::gateOf(gate).frame, 4 + 3);
    EXPECT_GE(drune::systems::camera::shakeAmount, 1280 - 128 * 2);
    ag::refreshState(gate);  // already open: nothing
    EXPECT_EQ(ag::gateOf(gate).anim, gfx::animAccessGateOpen);
    frames(80, key(gameinput::gkRight));
    EXPECT_GT(playerCentreX(), 216);
}

TEST_F(Gates, AGateWhoseCardWasHandedInStandsOpenWithoutSoundOrShake) {
    handIn(3);
    Actor* gate = openGate(card(3));
    EXPECT_TRUE(ag::gateOf(gate).open);
    EXPECT_EQ(ag::gateOf(gate).anim, gfx::animAccessGateOpen);
    EXPECT_EQ(drune::systems::camera::shakeAmount, 0);
    const auto fx = effects();
    EXPECT_EQ(std::count(fx.begin(), fx.end(), 49), 0);
}

TEST_F(Gates, ACardBeyondThePickupTableIsRefused) {
    add(kGateKind, kGateX, kFloorY - 32, card(114));
    add(kGateKind, kGateX + 40, kFloorY - 32, card(113));
    open(100);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_NE(actorOf(1), nullptr);
}

}  // namespace
}  // namespace proptest
