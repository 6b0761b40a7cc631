// Plestro's warehouse played in the booted game with player one's keys:
// from the front door the hero walks up to Plestro and presses Up for his
// first talk, goes back to the door that now leads in and presses Up, and
// inside the lock-in plays out until the hero is free again in the locked
// warehouse. Every line is confirmed as it waits.
#include <gtest/gtest.h>

#include "actors/door.h"
#include "actors/interactable.h"
#include "actors/minigames/vegetablesamuraiactors.h"
#include "actors/npcs/roster.h"
#include "gameinput.h"
#include "systems/minigames/vegetablesamurai.h"
#include "zandunia_fixture.h"

namespace {

using test::Zandunia;
namespace player = systems::player;
namespace zs = scripts::zanduniascripts;
namespace steps = scripts::steps;
using systems::actors::Actor;

int level() { return systems::world::state.currentLevelId; }

TEST_F(Zandunia, PlestroOpensTheWarehouseAndLocksTheHeroIn) {
    enterAt(kOutsideFrontDoor);
    ASSERT_EQ(level(), kIsland);
    Actor* plestro = steps::nearestOfKind(&actors::npcs::PlestroImpl, steps::playerCentre());
    ASSERT_NE(plestro, nullptr);
    ASSERT_TRUE(holdKeys(gameinput::gkRight, [&] { return player::state.interactor.get() == plestro; }, 300));
    ASSERT_TRUE(holdKeys(gameinput::gkUp, [] { return scriptRunning(); }, 60));
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), range(1412, 1415));
    EXPECT_TRUE(flag(zs::kPlestroMet));

    // Back to the door, which leads in now.
    Actor* door = steps::nearestOfKind(&actors::door::DoorImpl, steps::playerCentre());
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(holdKeys(gameinput::gkLeft, [&] { return player::state.interactor.get() == door; }, 300));
    said.clear();
    ASSERT_TRUE(holdKeys(gameinput::gkUp, [] { return level() == kWarehouse; }, 300));
    ASSERT_TRUE(holdKeys(-1, [] { return !said.empty(); }, 600)) << "the lock-in begins";
    ASSERT_TRUE(settleScripts());
    EXPECT_EQ(ids(), (Ids{1433, 1434, 1435, 1436}));
    EXPECT_TRUE(flag(zs::kLockedIn));

    // Free again: the hero walks off into the warehouse.
    const int32_t x = steps::playerCentre().x;
    ASSERT_TRUE(holdKeys(gameinput::gkLeft, [&] { return steps::playerCentre().x < x - 32; }, 120));
    EXPECT_FALSE(scriptRunning());
}

// The slicing game as a player reaches it: from the island's market through
// its door into the kitchen, left to the game's board (the console on the
// dais) and Up held there: the arrow is the board's, the minute starts and
// the cannons fire.
TEST_F(Zandunia, TheSlicingGameOpensFromItsBoard) {
    namespace vs = systems::minigames::vegetablesamurai;
    constexpr int kKitchen = 45, kOutOfTheGame = 542;
    enterAt(kOutOfTheGame);
    ASSERT_EQ(level(), kIsland);
    Actor* door = steps::nearestOfKind(&actors::door::DoorImpl, steps::playerCentre());
    ASSERT_NE(door, nullptr);
    ASSERT_TRUE(holdKeys(gameinput::gkLeft, [&] { return player::state.interactor.get() == door; }, 300));
    ASSERT_TRUE(holdKeys(gameinput::gkUp, [] { return level() == kKitchen; }, 300));
    settle();
    ASSERT_NE(vs::vegetableSamuraiSys, nullptr);
    EXPECT_FALSE(vs::vegetableSamuraiSys->running);

    Actor* board = steps::nearestOfKind(&actors::interactable::InteractableImpl, steps::playerCentre());
    ASSERT_NE(board, nullptr) << "no board in the kitchen";
    const int32_t boardX = (board->body.x >> 8) + board->body.w / 2;
    ASSERT_LT(boardX, steps::playerCentre().x) << "in by the door, the board to his left";
    ASSERT_TRUE(holdKeys(gameinput::gkLeft, [&] { return steps::playerCentre().x <= boardX; }, 120));
    ASSERT_TRUE(holdKeys(-1, [&] { return player::state.vel.x == 0; }, 60));
    ASSERT_EQ(player::state.interactor.get(), board)
        << "no arrow: the hero at " << steps::playerCentre().x << ", the board at " << boardX;
    ASSERT_TRUE(holdKeys(gameinput::gkUp, [] { return vs::vegetableSamuraiSys->running; }, 60));
    ASSERT_TRUE(holdKeys(-1, [] {
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &actors::minigames::vegetablesamuraiactors::VegetableImpl) return true;
        return false;
    }, 120)) << "no vegetable flies";
    EXPECT_TRUE(systems::world::state.switchNext & 1u) << "the game's switch group";
}

}  // namespace
