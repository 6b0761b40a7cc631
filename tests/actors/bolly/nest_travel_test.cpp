// The Wytchberg's worm nest as the booted game plays it, frame by frame with
// the game's own levels: arriving beside it from the Bolly Zone's door the
// player comes out of it small and its worm is gone; walking back into its
// mouth takes the player to the Bolly Zone at full size; that level's door
// brings the player back out of the nest, small again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>

#include "actors/bolly/bolly.h"
#include "actors/door.h"
#include "booted_game_test.h"
#include "drune/scenes.h"
#include "gameinput.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "systems/actors.h"
#include "systems/cutscene.h"
#include "systems/player.h"
#include "systems/world.h"

namespace {

namespace player = systems::player;
namespace bolly = actors::bolly;
using systems::actors::Actor;

constexpr int kWytchberg = 46, kBollyZone = 1;
constexpr int kBesideTheNest = 471;  // where the Bolly Zone's door leads

class NestTravel : public test::BootedGameTest {
protected:
    // Frames until the level's scene is the current one, at most `limit`.
    bool runToLevel(int level, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (drune::scenes::currentScene == output::scenes::scenesByLevelId[level] &&
                systems::world::state.currentLevelId == level && !systems::cutscene::scriptInProgress())
                return true;
            frame();
        }
        return false;
    }
    static Actor* nest() {
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &bolly::BollyNestImpl) return a;
        return nullptr;
    }
    static int32_t playerX() { return player::state.center.x; }
    // A frame with these game keys of player one held on the keyboard.
    void play(std::initializer_list<gameinput::GameKey> keys) {
        test::keyboard::before = test::keyboard::now;
        test::keyboard::now.clear();
        for (gameinput::GameKey k : keys) test::keyboard::now.insert(gameinput::getKeycode(k, 0));
        korriAppUpdate();
        korriAppHandleIrq(0);
    }
};

TEST_F(NestTravel, ThroughTheNestToTheBollyZoneAtFullSizeAndBackOutSmall) {
    goToLevelPoint(kBesideTheNest);
    ASSERT_TRUE(runToLevel(kWytchberg, 600));
    Actor* n = nest();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(player::isDodaRovwell());
    EXPECT_EQ(bolly::wormOf(n)->mode, bolly::wmGone);
    const int32_t centre = (n->body.x >> 8) + 16;
    EXPECT_GT(std::abs(playerX() - centre), 6) << "it ran out of the mouth";

    // Back into the mouth, a hop up onto its lip: the nest takes the player
    // to the Bolly Zone.
    const gameinput::GameKey toward = playerX() < centre ? gameinput::gkRight : gameinput::gkLeft;
    int guard = 0;
    while (!systems::cutscene::scriptInProgress() && guard++ < 300) {
        if (guard % 30 == 1) play({toward, gameinput::gkJump});
        else if (std::abs(playerX() - centre) > 2) play({toward});
        else play({});
    }
    ASSERT_TRUE(systems::cutscene::scriptInProgress())
        << "the player did not go in: at " << playerX() << ", " << player::state.center.y;
    ASSERT_TRUE(runToLevel(kBollyZone, 600));
    EXPECT_FALSE(player::isDodaRovwell());
    EXPECT_FALSE(player::state.spawnMini);

    // The Bolly Zone's door leads back: out of the nest, small. The player
    // is put beside it (1536, 944) and goes in.
    drune::types::Body& b = player::state.body;
    b.x = (1536 - 30) * 256;
    b.y = (960 - b.h) * 256;
    for (int i = 0; i < 30; ++i) play({});
    Actor* door = nullptr;
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::door::DoorImpl && systems::actors::dataOf<actors::door::Door>(a).destination == kBesideTheNest)
            door = a;
    ASSERT_NE(door, nullptr);
    b.x = door->body.x + door->body.w * 128 - b.w * 128;
    b.y = door->body.y + door->body.h * 256 - b.h * 256;
    for (int i = 0; i < 30; ++i) play({gameinput::gkUp});
    ASSERT_TRUE(runToLevel(kWytchberg, 600));
    frames(5);
    EXPECT_TRUE(player::isDodaRovwell());
    ASSERT_NE(nest(), nullptr);
    EXPECT_EQ(bolly::wormOf(nest())->mode, bolly::wmGone);
    // It stays here: the nest does not take the player straight back.
    frames(200);
    EXPECT_EQ(systems::world::state.currentLevelId, kWytchberg);
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[kWytchberg]);
}

}  // namespace
