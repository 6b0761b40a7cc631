#include "actors/xenolight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "actors/bullet.h"
#include "korri/graphics/gfxnames.h"
#include "rides_fixture.h"

namespace ridetest {
namespace {

namespace light = actors::xenolight;
namespace gfx = korri::graphics;
using systems::actors::HitInfo;

constexpr uint16_t kKind = 173;
constexpr int kSfxOn = 159;
constexpr int64_t kX = 200, kY = 150;  // the entity point: the lamp's centre

constexpr uint32_t param(uint32_t group, int32_t glowSize, bool shootable = false) {
    return group << 11 | light::glowParam(glowSize) | (shootable ? light::kShootableBit : 0);
}

class XenoLights : public RideTest {
protected:
    Actor* lamp(uint32_t p) {
        add(kKind, kX, kY, p);
        open(60);
        frames(2);
        effects();
        return actorOf(static_cast<int>(entities.size()) - 1);
    }
    int count(int effect) {
        const std::vector<int> e = effects();
        return static_cast<int>(std::count(e.begin(), e.end(), effect));
    }
};

// A lamp whose group is on when it is made starts lit at full glow: no
// switching picture, no sound, not shootable.
TEST_F(XenoLights, ALampMadeWithItsGroupOnStartsLitAtFullGlow) {
    open(60);
    world::state.switchCurr = 1u << 9;
    Actor* a = make(&light::XenoLightImpl, kX, kY, param(9, 448, true));
    EXPECT_EQ(a->body, (drune::types::Body{px(kX - 8), px(kY - 16), 16, 32}));
    EXPECT_TRUE(light::isLit(a));
    EXPECT_EQ(light::glow(a), 448);
    EXPECT_EQ(light::look(a), gfx::animXenoLightLit);
    EXPECT_EQ(a->flags, 0u);
    EXPECT_EQ(count(kSfxOn), 0);
}

// Switching the group on lights the lamp in its first update after the
// world has taken the group (the actors update before the world), its glow
// growing by 51 a frame to its size; switching it off fades the glow while
// the switching-off picture plays, then the lamp stands unlit.
TEST_F(XenoLights, SwitchingTheGroupOnAndOffGrowsAndFadesTheGlow) {
    Actor* a = lamp(param(4, 256));
    ASSERT_FALSE(light::isLit(a));
    EXPECT_EQ(light::look(a), gfx::animXenoLightUnlit);
    EXPECT_EQ(light::glow(a), 0);
    world::setSwitch(4, true);
    frame();
    ASSERT_TRUE(world::switchIsOn(4)) << "the world's update has taken the group";
    EXPECT_FALSE(light::isLit(a)) << "the actors updated before the world";
    frame();
    EXPECT_TRUE(light::isLit(a));
    EXPECT_EQ(light::look(a), gfx::animXenoLightOn);
    EXPECT_EQ(light::glow(a), 51);
    EXPECT_EQ(count(kSfxOn), 1);
    std::vector<int32_t> glows;
    for (int i = 0; i < 5; ++i) {
        frame();
        glows.push_back(light::glow(a));
    }
    EXPECT_EQ(glows, (std::vector<int32_t>{102, 153, 204, 255, 256}));
    frames(20);
    EXPECT_EQ(light::look(a), gfx::animXenoLightLit) << "the switching-on picture has run";
    world::setSwitch(4, false);
    frames(2);
    EXPECT_FALSE(light::isLit(a));
    EXPECT_EQ(light::look(a), gfx::animXenoLightOff);
    EXPECT_EQ(light::glow(a), 256 - 51);
    frames(4);
    EXPECT_EQ(light::glow(a), 1);
    frame();
    EXPECT_EQ(light::glow(a), 0);
    frames(20);
    EXPECT_EQ(light::look(a), gfx::animXenoLightUnlit);
}

// A shot on an unlit shootable lamp is absorbed and turns its group on from
// the next world update and every lamp of the group lights in the frame after; a lamp without the
// shootable bit cannot be hit, and a bullet flies on through it.
TEST_F(XenoLights, AShotOnAShootableLampSwitchesItsGroupOnAnUnshootableOneLetsItPass) {
    add(kKind, kX + 40, kY, param(7, 512));  // another lamp of the group, not shootable
    Actor* a = lamp(param(7, 256, true));
    Actor* other = actorOf(0);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(a->flags, static_cast<uint32_t>(systems::actors::afShootable));
    EXPECT_EQ(other->flags, 0u);
    const HitInfo shot{.kind = systems::actors::hkShot, .source = nullptr, .damage = 6, .player = 0};
    EXPECT_EQ(a->impl->hit(a, &shot), 0u);
    EXPECT_TRUE(world::state.switchNext >> 7 & 1);
    EXPECT_FALSE(world::switchIsOn(7)) << "seen from the next world update";
    frame();
    EXPECT_TRUE(world::switchIsOn(7));
    frame();
    EXPECT_TRUE(light::isLit(a));
    EXPECT_TRUE(light::isLit(other));
    EXPECT_EQ(a->flags, 0u) << "a lit lamp is not shootable";

    nextCase();
    Actor* plain = lamp(param(3, 256));
    openBulletSys();
    Actor* b = actors::bullet::fire({px(kX - 24), px(kY)}, {px(4), 0}, -1, false, 0, 0);
    const systems::actors::ActorRef bullet(b);
    frames(12);
    ASSERT_TRUE(bullet.get()) << "it flew on";
    EXPECT_GT(bullet.get()->body.x, px(kX + 8));
    EXPECT_FALSE(light::isLit(plain));
    EXPECT_FALSE(world::state.switchNext >> 3 & 1);
}

}  // namespace
}  // namespace ridetest
