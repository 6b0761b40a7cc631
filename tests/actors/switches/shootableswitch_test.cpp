#include "actors/switches/shootableswitch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

#include "../rides_fixture.h"
#include "actors/prop.h"
#include "actors/bullet.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/oam.h"
#include "savedata.h"
#include "systems/cutscene.h"

namespace ridetest {
namespace {

namespace ss = actors::shootable_switch;
namespace gfx = korri::graphics;
namespace cs = systems::cutscene;
using actors::shootable_switch::ShootableOnOffSwitchImpl;
using actors::shootable_switch::ShootableSwitchImpl;
using systems::actors::HitInfo;

constexpr uint16_t kOnOffKind = 78, kTimedKind = 54;
constexpr int kSfxTick = 32, kSfxOff = 121, kSfxOn = 122;
constexpr int64_t kX = 200, kY = 150;  // the entity point: the target's centre
constexpr uint32_t kTaken = 0, kRefused = 1;

constexpr uint32_t onOffParam(uint32_t group, uint32_t flag = 0, bool upsideDown = false) {
    return static_cast<uint32_t>(upsideDown) << 1 | group << 11 | flag << 17;
}
constexpr uint32_t timedParam(uint32_t group, uint32_t duration8) { return duration8 << 2 | group << 11; }

bool next(int g) { return world::state.switchNext >> g & 1; }

class ShootableSwitches : public RideTest {
protected:
    Actor* target(uint16_t kind, uint32_t param) {
        add(kind, kX, kY, param);
        open(60);
        frames(3);
        effects();
        return actorOf(static_cast<int>(entities.size()) - 1);
    }
    static uint32_t shoot(Actor* a) {
        const HitInfo hit{.kind = systems::actors::hkShot, .source = nullptr, .damage = 6, .player = 0};
        return a->impl->hit(a, &hit);
    }
    static uint16_t look(Actor* a) { return ss::viewOf(a).anim; }
    int count(int effect) {
        const std::vector<int> e = effects();
        return static_cast<int>(std::count(e.begin(), e.end(), effect));
    }
};

// Every accepted shot toggles the on/off target and its group; for 20 frames
// after one, shots are refused: a real bullet flies on through it.
TEST_F(ShootableSwitches, AShotTogglesTheOnOffTargetAndAQuickSecondShotFliesOn) {
    Actor* t = target(kOnOffKind, onOffParam(6));
    EXPECT_EQ(t->flags, 0x1014u);
    EXPECT_EQ(t->body, (drune::types::Body{px(kX - 9), px(kY - 11), 18, 22}));
    EXPECT_EQ(look(t), gfx::animShootableOff);
    EXPECT_EQ(shoot(t), kTaken);
    EXPECT_TRUE(next(6));
    EXPECT_EQ(look(t), gfx::animShootableTurnOn);
    EXPECT_EQ(count(kSfxOn), 1);
    frames(10);
    EXPECT_EQ(look(t), gfx::animShootableOn) << "the turn-on picture has run";
    EXPECT_EQ(shoot(t), kRefused);
    EXPECT_TRUE(next(6));

    openBulletSys();
    Actor* b = actors::bullet::fire({px(kX - 20), px(kY)}, {px(4), 0}, -1, false, 0, 0);
    const systems::actors::ActorRef bullet(b);
    frames(9);
    EXPECT_TRUE(bullet.get()) << "refused: it flew on";
    EXPECT_GT(bullet.get()->body.x, px(kX + 9));
    EXPECT_TRUE(next(6));

    frame();  // 20 frames after the first shot
    EXPECT_EQ(shoot(t), kTaken);
    EXPECT_FALSE(next(6));
    EXPECT_EQ(look(t), gfx::animShootableFlash);
    EXPECT_EQ(count(kSfxOff), 1);
    frames(21);
    EXPECT_EQ(look(t), gfx::animShootableFlash) << "the flash's 22 frames";
    frame();
    EXPECT_EQ(look(t), gfx::animShootableOff);
}

// A flag number keeps the target's state in the save: opened again, the
// level makes it on, its group on from the first frame.
TEST_F(ShootableSwitches, ATargetWithAFlagIsOnAgainWhenTheLevelOpensAgain) {
    savedata::sav.switchFlags = 0;
    Actor* t = target(kOnOffKind, onOffParam(6, 3));
    shoot(t);
    EXPECT_EQ(savedata::sav.switchFlags, 1u << 2);
    const auto level = entities;
    nextCase();
    savedata::sav.switchFlags = 1u << 2;
    entities = level;
    open(60);
    EXPECT_TRUE(world::switchIsOn(6));
    EXPECT_TRUE(ss::viewOf(actorOf(0)).on);
    EXPECT_EQ(look(actorOf(0)), gfx::animShootableOn);
    frames(21);
    shoot(actorOf(0));
    EXPECT_EQ(savedata::sav.switchFlags, 0u);
}

// A group changed elsewhere shows at once, without the flash.
TEST_F(ShootableSwitches, AScriptTurningTheGroupOffChangesTheLookWithoutTheFlash) {
    Actor* t = target(kOnOffKind, onOffParam(2));
    shoot(t);
    frames(12);
    ASSERT_EQ(look(t), gfx::animShootableOn);
    cs::startScript([](drune::lib::lcoro::Coro&) { world::setSwitch(2, false); });
    std::vector<uint16_t> looks;
    for (int i = 0; i < 3; ++i) {
        frame();
        looks.push_back(look(t));
    }
    EXPECT_EQ(looks, (std::vector<uint16_t>{gfx::animShootableOn, gfx::animShootableOff, gfx::animShootableOff}));
    EXPECT_FALSE(ss::viewOf(t).on);
    EXPECT_EQ(count(kSfxOff), 0);
}

// A momentary target holds its group while its flash plays; a timed one for
// its time, ticking, with the music ducked; a second shot restarts the time
// without a second duck or sound.
TEST_F(ShootableSwitches, MomentaryAndTimedTargetsHoldTheirGroupForTheFlashOrTheirTime) {
    struct Case {
        uint32_t duration8;
        int offOnUpdate;  // the update after the shot that clears the group
        int ticks;
    };
    for (const Case c : {Case{0, 22, 0}, Case{5, 40, 1}}) {
        SCOPED_TRACE(c.duration8);
        nextCase();
        Actor* t = target(kTimedKind, timedParam(4, c.duration8));
        EXPECT_EQ(t->flags, 0x14u);
        EXPECT_EQ(ss::isTimed(t), c.duration8 > 0);
        drune::audio::setMusicFade(7, 200);
        EXPECT_EQ(shoot(t), kTaken);
        EXPECT_TRUE(next(4));
        EXPECT_TRUE(t->flags & systems::actors::afNeverDespawn);
        EXPECT_EQ(drune::audio::musicFadeTarget(), c.duration8 ? 128 : 200);
        EXPECT_EQ(look(t), c.duration8 ? gfx::animShootableOn : gfx::animShootableFlash);
        EXPECT_EQ(count(kSfxOn), 1);
        int off = -1;
        for (int i = 1; i <= 60 && off < 0; ++i) {
            frame();
            drune::audio::countDownSoundCooldown();
            if (!next(4)) off = i;
        }
        EXPECT_EQ(off, c.offOnUpdate);
        const std::vector<int> e = effects();
        EXPECT_EQ(std::count(e.begin(), e.end(), kSfxTick), c.ticks);
        EXPECT_EQ(std::count(e.begin(), e.end(), kSfxOff), 1);
        EXPECT_EQ(look(t), gfx::animShootableOff);
        EXPECT_FALSE(t->flags & systems::actors::afNeverDespawn);
        EXPECT_EQ(drune::audio::musicFadeTarget(), c.duration8 ? 256 : 200);
    }

    // A shot at a running timed target: its full time again, nothing else.
    nextCase();
    Actor* t = target(kTimedKind, timedParam(4, 5));
    shoot(t);
    frames(30);
    effects();
    drune::audio::setMusicFade(7, 200);
    shoot(t);
    EXPECT_EQ(ss::viewOf(t).counter, 40);
    EXPECT_EQ(drune::audio::musicFadeTarget(), 200) << "no second duck";
    EXPECT_EQ(count(kSfxOn), 0);
    int off = -1;
    for (int i = 1; i <= 60 && off < 0; ++i) {
        frame();
        drune::audio::countDownSoundCooldown();
        if (!next(4)) off = i;
    }
    EXPECT_EQ(off, 40);
}

// The target is a 16 x 32 half and its mirror; mounted upside down, both
// halves are flipped vertically.
TEST_F(ShootableSwitches, ATargetDrawsItsTwoHalvesAndUpsideDownFlipsBoth) {
    for (bool upsideDown : {false, true}) {
        SCOPED_TRACE(upsideDown);
        nextCase();
        Actor* t = target(kOnOffKind, onOffParam(1, 0, upsideDown));
        frame();
        const auto s = actors::prop::screenOf(t);
        std::vector<std::tuple<int, bool, bool>> drawn;  // x, h-flip, v-flip
        const OBJ_ATTR* oam = korri::kit::oamMem();
        for (int64_t i = drune::objs::objNumPrev; i < drune::objs::kObjCount; ++i)
            if (static_cast<int16_t>(oam[i].attr0 >> 16) == s.y - 5 && (oam[i].attr0 & 0xC000) == 0x8000)
                drawn.emplace_back(static_cast<int16_t>(oam[i].attr1 >> 16), (oam[i].attr1 & 0x1000) != 0,
                                   (oam[i].attr1 & 0x2000) != 0);
        std::sort(drawn.begin(), drawn.end());
        EXPECT_EQ(drawn, (std::vector<std::tuple<int, bool, bool>>{{s.x - 7, false, upsideDown},
                                                                   {s.x + 9, true, upsideDown}}));
    }
}

}  // namespace
}  // namespace ridetest
