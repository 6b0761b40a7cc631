// The rumbler through the fake host: hold and decay frame by frame, sums per
// player, the player sets, slots and the quick rumbles.
#include <gtest/gtest.h>

#include <vector>

#include "drune/systems.h"
#include "drune/systems/rumbler.h"
#include "fake_audio.h"
#include "game_test.h"
#include "systems/overlay/controlspopup.h"

namespace sfxtest {
namespace {

using namespace drune::systems::rumbler;

// Opens the rumbler over a fake host that records each strength sent. Calls made while opening are
// cleared so that a test sees only its own.
class Rumbler : public test::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        openRumblerSys(false);
        audio.calls.clear();
    }
    // One systems pass; the strengths sent to each player, or -1 when none.
    struct Sent {
        // The -1 tells a player who was sent nothing from one who was sent a strength of zero.
        float p0 = -1, p1 = -1;
    };
    Sent step() {
        drune::systems::updateSystems();
        Sent sent;
        for (const Call& c : audio.take()) {
            EXPECT_EQ(c.what, "rumble");
            (c.number == 0 ? sent.p0 : sent.p1) = c.value;
        }
        return sent;
    }
    // Collects one strength for player 0 from each of several passes, to compare whole decay
    // curves.
    std::vector<float> player0(int steps) {
        std::vector<float> out;
        for (int k = 0; k < steps; ++k) out.push_back(step().p0);
        return out;
    }
    static std::vector<float> per256(std::vector<int> strengths) {
        std::vector<float> out;
        for (int s : strengths) out.push_back(static_cast<float>(s) / 256.0f);
        return out;
    }

    FakeAudio audio{host};
};

TEST_F(Rumbler, OpensAsAGlobalSystemAtOrder150) {
    ASSERT_NE(rumblerSys, nullptr);
    EXPECT_EQ(rumblerSys->order, 150);
    EXPECT_EQ(rumblerSys->flags, drune::systems::sfGlobal);
    EXPECT_STREQ(rumblerSys->procs->getName(), "rumblerSys");
    // It runs while the game is paused.
    drune::systems::pause();
    // With no rumble active, an enabled player is still sent 0 in each pass, so a sent zero shows
    // that the system ran.
    EXPECT_EQ(step().p0, 0.0f);
    drune::systems::unpause();
    rumblerSys->procs->close(rumblerSys);
    EXPECT_EQ(rumblerSys, nullptr);
    // The slots belong to the system, so after closing a request gets null instead of a slot.
    EXPECT_EQ(createRumble(0), nullptr);
}

TEST_F(Rumbler, HoldThenDecayFrameByFrame) {
    Rumble* r = createRumble(0);
    // The arguments are strength, decay a frame, frames to hold, and floor. Full strength lasts 15
    // passes, then drops by 25 until the step from 6 is cut to the floor of 0.
    setRumble(r, 256, 25, 15, 0);
    std::vector<int> expected(15, 256);
    for (int s : {231, 206, 181, 156, 131, 106, 81, 56, 31, 6, 0, 0, 0}) expected.push_back(s);
    EXPECT_EQ(player0(static_cast<int>(expected.size())), per256(expected));
}

TEST_F(Rumbler, QuickRumbleDecaysToItsFloorAndStays) {
    quickRumble(256, 25, 2, 128, -1);
    // Two held passes, then steps of 25. From 131 the next would be 106, so the floor of 128 stops
    // it there for good.
    EXPECT_EQ(player0(10), per256({256, 256, 231, 206, 181, 156, 131, 128, 128, 128}));
    // A quick rumble takes the place of the player's previous one even when weaker; added
    // together, the result would have been 256.
    quickRumble(128, 0, 0, 0, -1);  // a weaker request replaces it
    EXPECT_EQ(player0(3), per256({128, 128, 128}));
    quickRumble(0, 0, 0, 0, 1);  // player 1's leaves player 0's alone
    EXPECT_EQ(player0(1), per256({128}));
}

TEST_F(Rumbler, StrengthsAddUpPerPlayer) {
    // No decay and a floor equal to the strength keep each rumble constant, so the sums do not
    // depend on timing.
    setRumble(createRumble(0), 200, 0, 0, 200);
    setRumble(createRumble(0), 100, 0, 0, 100);
    setRumble(createRumble(1), 64, 0, 0, 64);
    const Sent sent = step();
    // The sum is sent as it is, above 1.0, and is not capped here.
    EXPECT_EQ(sent.p0, 300.0f / 256.0f);
    EXPECT_EQ(sent.p1, 0.25f);
}

TEST_F(Rumbler, PlayerSetsOfNewRumbles) {
    struct Case {
        uint8_t defaults;
        int player;
        float p0, p1;
    };
    // A player of -1 takes the default set, where bit 0 is player 0 and bit 1 is player 1. An
    // explicit player overrides the defaults, and 9 counts as player 1.
    const Case cases[] = {
        {1, -1, 0.5f, 0.0f}, {3, -1, 0.5f, 0.5f}, {3, 1, 0.0f, 0.5f}, {1, 0, 0.5f, 0.0f}, {3, 9, 0.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.defaults) << " / " << c.player);
        defaultRumblePlayerIds = c.defaults;
        Rumble* r = createRumble(c.player);
        setRumble(r, 128, 0, 0, 128);
        const Sent sent = step();
        EXPECT_EQ(toIdSet(c.player), r->playerIds);
        destroyRumble(r);
        // Destroying takes the caller's pointer and clears it, so the slot has to be read before
        // that.
        EXPECT_EQ(r, nullptr);
        EXPECT_EQ(sent.p0, c.p0);
        EXPECT_EQ(sent.p1, c.p1);
    }
    setRumbleMultiplayer(true);
    EXPECT_TRUE(getRumbleMultiplayer());
    EXPECT_EQ(defaultRumblePlayerIds, 3);
    setRumbleMultiplayer(false);
    EXPECT_FALSE(getRumbleMultiplayer());
}

TEST_F(Rumbler, DisabledPlayersAreSentNothing) {
    setRumble(createRumble(1), 100, 0, 0, 100);
    enabledRumblePlayerIds = 1;
    for (int k = 0; k < 3; ++k) {
        const Sent sent = step();
        EXPECT_EQ(sent.p0, 0.0f);
        // A disabled player gets no call at all, not even a zero, while the enabled but quiet
        // player 0 still does.
        EXPECT_EQ(sent.p1, -1.0f);
    }
    enabledRumblePlayerIds = 0;
    drune::systems::updateSystems();
    EXPECT_TRUE(audio.calls.empty());
    enabledRumblePlayerIds = 2;
    // The rumble stayed in its slot while its player was disabled and is felt again at full
    // strength once the player is enabled.
    EXPECT_EQ(step().p1, 100.0f / 256.0f);
}

TEST_F(Rumbler, SlotsAreTakenLowestFirstAndReused) {
    Rumble* a = createRumble(0);
    Rumble* b = createRumble(0);
    EXPECT_EQ(a, &rumblerSys->slots[0]);
    EXPECT_EQ(b, &rumblerSys->slots[1]);
    setRumble(a, 99, 7, 40, 5);
    destroyRumble(a);
    Rumble* c = createRumble(1);
    EXPECT_EQ(c, &rumblerSys->slots[0]);
    // Creating resets strength and decay but not hold and floor, so a new rumble must be given all
    // its values with setRumble before it can be relied on.
    EXPECT_EQ(c->strength, 0);
    EXPECT_EQ(c->decay, 0);
    EXPECT_EQ(c->hold, 40);  // kept from the slot's last use
    EXPECT_EQ(c->floor, 5);
    Rumble* none = nullptr;
    destroyRumble(none);  // accepted

    // Fill the rest: the 33rd request gets nothing.
    for (int k = 2; k < kRumbleSlots; ++k) EXPECT_NE(createRumble(0), nullptr);
    EXPECT_EQ(createRumble(0), nullptr);
    // With no slot free, both halves of a pair come back null and the caller has to allow for it.
    const RumblePair pair = createRumbles();
    EXPECT_EQ(pair.player0, nullptr);
    EXPECT_EQ(pair.player1, nullptr);
}

TEST_F(Rumbler, IndexFormsTellAFullTableFromSlotZero) {
    EXPECT_EQ(createRumbleIndex(0), 0);
    // Index 0 is a valid rumble, so callers have to compare with kNoRumbleIndex and not with zero.
    setIndexRumble(0, 64, 0, 0, 64);
    EXPECT_EQ(step().p0, 0.25f);
    for (int k = 1; k < kRumbleSlots; ++k) EXPECT_EQ(createRumbleIndex(0), k);
    EXPECT_EQ(createRumbleIndex(0), kNoRumbleIndex);
    // Setting or destroying through the "full" answer leaves slot 0 alone.
    setIndexRumble(kNoRumbleIndex, 256, 0, 0, 256);
    destroyRumbleIndex(kNoRumbleIndex);
    // An index just past the last slot is ignored as well.
    setIndexRumble(kRumbleSlots, 256, 0, 0, 256);
    EXPECT_EQ(step().p0, 0.25f);
    destroyRumbleIndex(0);
    EXPECT_EQ(step().p0, 0.0f);
    EXPECT_EQ(createRumbleIndex(0), 0);
}

TEST_F(Rumbler, PairFeelsOneSlotPerPlayer) {
    createRumble(0);  // slot 0 taken
    RumblePair pair = createRumbles();
    // A pair takes the two lowest free slots, player 0's first. Slot 0 is in use, so they are 1
    // and 2.
    EXPECT_EQ(pair.player0, &rumblerSys->slots[1]);
    EXPECT_EQ(pair.player1, &rumblerSys->slots[2]);
    setRumble(pair.player0, 256, 0, 0, 256);
    setRumble(pair.player1, 128, 0, 0, 128);
    const Sent sent = step();
    EXPECT_EQ(sent.p0, 1.0f);
    EXPECT_EQ(sent.p1, 0.5f);
    destroy(pair);
    EXPECT_EQ(pair.player0, nullptr);
    EXPECT_EQ(pair.player1, nullptr);
    EXPECT_EQ(step().p0, 0.0f);
}

TEST_F(Rumbler, ControlsPopupLetsBothPlayersFeelTheDefaultRumbles) {
    // Both starting values are tried because the popup must put back the earlier setting, not just
    // switch the mode off when it closes.
    for (bool before : {false, true}) {
        setRumbleMultiplayer(before);
        systems::overlay::controlspopup::open(0);
        EXPECT_TRUE(getRumbleMultiplayer());
        systems::overlay::controlspopup::close();
        EXPECT_EQ(getRumbleMultiplayer(), before);
    }
}

}  // namespace
}  // namespace sfxtest
