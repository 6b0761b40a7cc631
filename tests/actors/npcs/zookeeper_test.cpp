#include "actors/npcs/zookeeper.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "npc_fixture.h"
#include "scripts/zootelscripts.h"
#include "systems/cutscene.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace zookeepertest {
namespace {

using namespace npctest;
namespace zk = actors::npcs::zookeeper;
namespace mp = systems::multiplayer;
using actors::npcs::ZookeeperImpl;

constexpr int32_t kPlayerW = 14, kPlayerH = 27;

class Zookeeper : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        zk::state = {};
    }
    void nextCase() {
        TearDown();
        entities.clear();
        replaced.clear();
        SetUp();
    }
    // Two players' records standing in; player 1 far away.
    void openZoo() {
        open(100, true);
        tp::rec(1).body = {px(-2000), px(kFloorY - kPlayerH), kPlayerW, kPlayerH};
        tp::rec(0).onFloor = true;  // standing: it may talk
        standAt(-1000);
    }
    static void standAt(int64_t centreX, int64_t feet = kFloorY) {
        tp::rec(0).body = {px(centreX - kPlayerW / 2), px(feet - kPlayerH), kPlayerW, kPlayerH};
    }
    static zk::Keeper& of(Actor* a) { return zk::dataOf(a); }
    static int64_t centreX(const Actor* a) { return (a->body.x >> 8) + a->body.w / 2; }
    // A keeper made with his body's top-left at the point, still, facing left.
    static Actor* keeperAt(int64_t centre, int64_t feet = kFloorY) {
        zk::state.currentZooKeeperPosition = 12;  // placed where asked, then moved here
        Actor* a = systems::actors::createImpl(&ZookeeperImpl, {0, 0}, 0);
        a->body.x = px(centre - 16);
        a->body.y = px(feet - 40);
        zk::state.currentZooKeeperPosition = 0;
        return a;
    }
    static void step(Actor* a) { a->impl->update(a); }
};

// Walking to his target from rest, 64 px away: speed up by 51 a frame to
// 640, brake by 128 a frame once within 6 px, and be at the target on the
// first frame his speed is 0; a target on another floor is met below it.
TEST_F(Zookeeper, WalksBrakesAndArrives) {
    struct Case {
        const char* name;
        uint8_t target;
        int64_t startDx;  // his centre from the target's x
        int64_t feet;
    };
    const Case cases[] = {
        {"the front desk from its left", 0, -64, 1936},
        {"the door to the zoo from its right", 1, 64, 1936},
        {"the ensis exhibit, from the floor below", 2, -64, 1936},
        {"the right lift of the top floor, from the ground", 20, 100, 1936},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openZoo();
        const int64_t tx = zk::zootelPositions[c.target].x;
        Actor* a = keeperAt(tx + c.startDx, c.feet);
        zk::setZooKeeperTarget(c.target);
        const int32_t y = a->body.y;
        std::vector<int32_t> speeds;
        int arrivedAt = -1;
        for (int f = 0; f < 200 && arrivedAt < 0; ++f) {
            step(a);
            speeds.push_back(of(a).vel.x);
            if (zk::atTarget(a)) arrivedAt = f;
            if (of(a).vel.x != 0) {
                EXPECT_FALSE(zk::atTarget(a));
            }
        }
        ASSERT_GE(arrivedAt, 0);
        EXPECT_EQ(speeds.back(), 0);
        EXPECT_EQ(speeds[speeds.size() - 2] != 0, true) << "at the target on the first still frame";
        const int sign = c.startDx < 0 ? 1 : -1;
        int32_t top = 0;
        for (size_t i = 0; i < speeds.size(); ++i) {
            const int32_t v = speeds[i] * sign, before = i ? speeds[i - 1] * sign : 0;
            top = std::max(top, v);
            if (v > before) {
                EXPECT_TRUE(v - before == 51 || v == 640) << "frame " << i;
            }
            if (v < before) {
                EXPECT_TRUE(before - v == 128 || v == 0) << "frame " << i;
            }
        }
        EXPECT_EQ(top, zk::kTopSpeed);
        EXPECT_LE(std::llabs(centreX(a) - tx), 6);
        EXPECT_EQ(a->body.y, y) << "he never changes height";
    }
}

// No talk while walking: he lets go of a player's slot at once and claims
// none; braking, he keeps a slot he holds; standing still, he takes it.
TEST_F(Zookeeper, TalksOnlyWhileStill) {
    openZoo();
    Actor* a = keeperAt(688);
    standAt(700);
    step(a);
    EXPECT_EQ(tp::rec(0).interactor.get(), a) << "still: the player beside him may talk";
    zk::setZooKeeperTarget(1);
    step(a);
    EXPECT_EQ(tp::rec(0).interactor.get(), nullptr) << "walking: let go at once";
    for (int f = 0; f < 200 && std::llabs(centreX(a) - 848) > 6; ++f) {
        standAt(centreX(a));
        step(a);
        ASSERT_NE(tp::rec(0).interactor.get(), a) << "frame " << f;
    }
    ASSERT_NE(of(a).vel.x, 0) << "braking";
    tp::rec(0).interactor = systems::actors::ActorRef(a);
    step(a);
    if (of(a).vel.x != 0) {
        EXPECT_EQ(tp::rec(0).interactor.get(), a) << "braking keeps the slot";
    }
    for (int f = 0; f < 10; ++f) step(a);
    EXPECT_EQ(tp::rec(0).interactor.get(), a);
    EXPECT_TRUE(zk::atTarget(a));
}

// Standing still, he turns to a player wholly on his other side with the
// three-tick turn; a player overlapping him does not turn him.
TEST_F(Zookeeper, TurnsTowardThePlayer) {
    struct Case {
        const char* name;
        bool facingRight;
        int64_t playerX;  // the stand-in's centre; his body is 672..703
        bool turns;
    };
    const Case cases[] = {
        {"facing left, the player to his right", false, 720, true},
        {"facing left, the player over his right edge by a pixel", false, 704 + 7 - 1, false},
        {"facing left, the player a pixel clear of it", false, 704 + 7 + 1, true},
        {"facing left, the player overlapping him", false, 700, false},
        {"facing left, the player to his left", false, 640, false},
        {"facing right, the player to his left", true, 640, true},
        {"facing right, the player overlapping him", true, 676, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openZoo();
        Actor* a = keeperAt(688);
        if (c.facingRight) of(a).body.attr1 |= actors::prop::kHFlip, of(a).top.attr1 |= actors::prop::kHFlip;
        standAt(c.playerX);
        step(a);
        EXPECT_EQ(zk::facingLeft(a), c.facingRight == c.turns);
        EXPECT_EQ(of(a).body.attr1 & actors::prop::kHFlip, of(a).top.attr1 & actors::prop::kHFlip);
        EXPECT_EQ(actors::prop::animId(of(a).anim), c.turns ? korri::graphics::animZookeeperTurn : korri::graphics::animZookeeperIdle);
        if (!c.turns) continue;
        for (int f = 0; f < 3; ++f) step(a);
        EXPECT_EQ(actors::prop::animId(of(a).anim), korri::graphics::animZookeeperTurn) << "the turn holds for its ticks";
        step(a);
        step(a);
        EXPECT_EQ(actors::prop::animId(of(a).anim), korri::graphics::animZookeeperIdle);
        EXPECT_EQ(zk::facingLeft(a), c.facingRight) << "and he does not turn back";
    }
}

// Where create puts him: on target 12 when that is his target; beside a
// player on an upper floor (feet level, centred on the player); otherwise
// centred on the spawn point.
TEST_F(Zookeeper, PlacementAtCreate) {
    struct Case {
        const char* name;
        uint8_t target;
        int64_t playerX, playerFeet;
        int64_t x, y;  // his body's top-left, pixels
    };
    const Case cases[] = {
        {"on target 12, wherever the spawn", 12, 300, 1000, 976, 104},
        {"the player upstairs: beside him", 3, 300, 1000, 300 - 16, 1000 - 40},
        {"the player's top just above the ground floor", 3, 300, 1936 + 27 - 1, 300 - 16, 1936 + 27 - 1 - 40},
        {"the player on the ground floor: at the spawn point", 3, 300, 1936 + 27, 500 - 16, 1900 - 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openZoo();
        zk::state.currentZooKeeperPosition = c.target;
        standAt(c.playerX, c.playerFeet);
        Actor* a = systems::actors::createImpl(&ZookeeperImpl, {px(500), px(1900)}, 0);
        EXPECT_EQ(a->body.x >> 8, c.x);
        EXPECT_EQ(a->body.y >> 8, c.y);
        EXPECT_EQ(a->body.w, 32);
        EXPECT_EQ(a->body.h, 40);
        EXPECT_TRUE(zk::facingLeft(a));
    }
    Actor* mirrored = systems::actors::createImpl(&ZookeeperImpl, {px(500), px(1900)}, 1);
    EXPECT_FALSE(zk::facingLeft(mirrored)) << "parameter bit 0 faces him right";
}

// With one sprite entry left the cap's strip is drawn and the body is not;
// with two, the strip 8 px above the body.
TEST_F(Zookeeper, TwoSpritesAndTheLastEntry) {
    openZoo();
    Actor* a = keeperAt(688);
    auto& cam = drune::systems::camera::cameraOffset;
    cam = {600, 100};
    for (int64_t left : {1, 2}) {
        SCOPED_TRACE(left);
        drune::objs::objNum = left;
        a->impl->draw(a);
        EXPECT_EQ(drune::objs::objNum, 0);
        const OBJ_ATTR& top = korri::kit::oamMem()[left - 1];
        EXPECT_EQ(top.attr2, of(a).top.attr2);
        EXPECT_EQ(static_cast<int16_t>(top.attr1 >> 16), 688 - 600 - 16);
        EXPECT_EQ(static_cast<int16_t>(top.attr0 >> 16), kFloorY - 100 - 39);
        if (left == 2) {
            const OBJ_ATTR& body = korri::kit::oamMem()[0];
            EXPECT_EQ(body.attr2, of(a).body.attr2);
            EXPECT_EQ(static_cast<int16_t>(body.attr0 >> 16), kFloorY - 100 - 31);
        }
    }
}

// Talking starts his dialogue script; the scripts call his target and wait
// for his arrival through these.
TEST_F(Zookeeper, TalkAndTheScriptsCalls) {
    openZoo();
    Actor* a = keeperAt(688);
    systems::cutscene::currentScript.proc = nullptr;
    a->impl->interact(a);
    EXPECT_EQ(systems::cutscene::currentScript.proc, &scripts::zootelscripts::TalkToZookeeper);
    zk::setZooKeeperTarget(20);
    EXPECT_EQ(zk::state.currentZooKeeperPosition, 20);
    zk::setZooKeeperTarget(21);
    EXPECT_EQ(zk::state.currentZooKeeperPosition, 20) << "no such point: kept";
    EXPECT_FALSE(zk::atTarget(a));
    EXPECT_STREQ(a->impl->getName(), "Zookeeper");
}

}  // namespace
}  // namespace zookeepertest
