// The small effect props: the herb growing, swaying and squeezing to
// nothing (also cut short in its growth); the smoke spawner puffing ever
// more rarely and going on its 512th frame; the spark emitter's bursts,
// puffs and a zero-width emitter throwing its sparks straight up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "actors/emitters/emitters.h"
#include "actors/emitters/magicherb.h"
#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/pal_manager.h"
#include "korri/utils.h"
#include "prop_fixture.h"
#include "systems/debris.h"
#include "systems/gunfx.h"
#include "systems/world.h"

namespace proptest {
namespace {

namespace herb = actors::magic_herb_growing;
namespace em = actors::emitters;
namespace gfx = korri::graphics;

constexpr uint16_t kSparkKind = 83;

using Emitters = PropTest;

// The matrix of each of the 13 squeeze steps, countdown 13 down to 1.
struct Step {
    int32_t pa, pd;
};
const Step kSqueeze[] = {{384, 224}, {384, 224}, {384, 224}, {384, 224}, {384, 224}, {384, 224}, {384, 224},
                         {512, 192}, {768, 160}, {1280, 128}, {2304, 96}, {4352, 64}, {8448, 32}};

TEST_F(Emitters, TheHerbGrowsThenSwaysAndSqueezesAwayWhenCollected) {
    open(40);
    Actor* h = systems::actors::createImpl(&herb::MagicHerbGrowingImpl, {px(160), px(kFloorY - 16)}, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->body.x, px(160 - 8));
    EXPECT_EQ(h->body.w, 16);
    EXPECT_EQ(herb::herbOf(h).anim, gfx::animMagicHerbGrowing);
    int grown = 0;
    while (herb::herbOf(h).anim == gfx::animMagicHerbGrowing && grown < 200) {
        frame();
        ++grown;
    }
    // 13 pictures, each for its time: 3, 3, 3, 3, 6, 3, 4, 3, 4, 9, 4, 4, 4 frames.
    EXPECT_EQ(grown, 3 + 3 + 3 + 3 + 6 + 3 + 4 + 3 + 4 + 9 + 4 + 4 + 4);
    EXPECT_EQ(herb::herbOf(h).anim, gfx::animPkHerb);
    frames(30);
    EXPECT_EQ(herb::herbOf(h).anim, gfx::animPkHerb) << "it sways on";
    herb::doCollectAnim(h);
    std::vector<Step> seen;
    for (int i = 0; i < 13 && h->impl; ++i) {
        frame();
        if (h->impl) seen.push_back({herb::herbOf(h).pa, herb::herbOf(h).pd});
    }
    EXPECT_EQ(h->impl, nullptr) << "gone after 13 updates";
    ASSERT_EQ(seen.size(), 12u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].pa, kSqueeze[i].pa) << i;
        EXPECT_EQ(seen[i].pd, kSqueeze[i].pd) << i;
    }
}

TEST_F(Emitters, ACollectedHerbTurnsWhiteAndSqueezesFromThePictureItShowsMidGrowth) {
    open(40);
    Actor* h = systems::actors::createImpl(&herb::MagicHerbGrowingImpl, {px(160), px(kFloorY - 16)}, 0);
    frames(10);
    const herb::Herb before = herb::herbOf(h);
    ASSERT_EQ(before.anim, gfx::animMagicHerbGrowing);
    herb::doCollectAnim(h);
    // Its bank of the palette is all white.
    frame();
    const int bank = korri::graphics::palBank(korri::graphics::palUsages[166]);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(korri::kit::pal_manager::colorBuf[256 + 16 * bank + c], 0x7FFF) << c;
    frames(5);
    EXPECT_EQ(herb::herbOf(h).anim, before.anim);
    EXPECT_EQ(herb::herbOf(h).frame, before.frame) << "it stopped growing";
    EXPECT_EQ(herb::herbOf(h).collectCountdown, 13 - 6);
}

TEST_F(Emitters, SmokePuffsOnEveryEvenStepWhileItsLifeIsLongThenRarelyAndGoesOnItsLastFrame) {
    open(40);
    systems::gunfx::open();
    Actor* s = systems::actors::createImpl(&em::SmokeSpawnerImpl, {px(100), px(100)}, 0);
    s->body.w = 40;
    s->body.h = 24;
    std::vector<int32_t> puffs;  // the lifetime left at each puff
    int updates = 0;
    while (s->impl && updates < 600) {
        const int64_t before = systems::gunfx::gunFxSys->puffNext;
        em::SmokeSpawnerImpl.update(s);
        ++updates;
        if (systems::gunfx::gunFxSys->puffNext != before) {
            ASSERT_NE(s->impl, nullptr) << "no puff in the frame it goes";
            puffs.push_back(em::smokeLifetime(s));
        }
    }
    EXPECT_EQ(updates, em::kSmokeLifetime);
    // While 256 frames or more remain, every slot the cooldown leaves is
    // taken: a slot every 5 frames from 511 on, a puff on the even ones
    // (506, 496, ... 256), none on the odd ones.
    std::vector<int32_t> early, late;
    for (int32_t life : puffs) {
        EXPECT_EQ(life % 2, 0) << life;
        (life >= 256 ? early : late).push_back(life);
    }
    ASSERT_EQ(early.size(), 26u);
    for (size_t i = 0; i < early.size(); ++i) EXPECT_EQ(early[i], 506 - 10 * static_cast<int32_t>(i));
    // Then ever more rarely.
    EXPECT_GT(late.size(), 0u);
    EXPECT_LT(late.size(), early.size());
}

TEST_F(Emitters, TheSparkEmitterThrowsSparksFromItsCentreOnItsSlotsAndAZeroWidthOneStraightUp) {
    struct Case {
        const char* name;
        uint32_t param;
        int32_t w, h;
    } cases[] = {
        {"16 x 20", 16u | 20u << 16, 16, 20},
        {"0 x 20", 0u | 20u << 16, 0, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        entities.clear();
        add(kSparkKind, 160, 150, c.param);
        open(160);
        openDebrisSys();
        Actor* e = actorOf(0);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->body.x, px(160 - c.w / 2));
        EXPECT_EQ(e->body.y, px(150 - c.h / 2));
        EXPECT_EQ(e->flags, systems::actors::afNotObstacle);
        const int32_t cx = e->body.x + c.w * 128, cy = e->body.y + c.h * 128;
        int sparks = 0;
        for (int64_t t = 0; t < 4 * 64; ++t) {
            systems::world::state.globalTimer = t;
            const int64_t before = systems::debris::debrisNext;
            em::SparkEmitterImpl.update(e);
            if (systems::debris::debrisNext == before) continue;
            ++sparks;
            EXPECT_EQ(t & 0x23, 0) << t;
            const systems::debris::Debris& d = systems::debris::debris[(systems::debris::debrisNext + 47) % 48];
            const int32_t dx = (d.pos.x + 256 - cx) / 256, dy = (d.pos.y + 256 - cy) / 256;
            EXPECT_LE(std::abs(dx), c.w / 2 + 1);
            EXPECT_LE(std::abs(dy), c.h / 2 + 1);
            EXPECT_EQ(d.vel.x, dx * 256 / 4);
            EXPECT_EQ(d.vel.y, dy * 256 / 4 - 768);
            if (c.w == 0) {
                EXPECT_EQ(d.vel.x, 0);
            }
            systems::debris::debris[(systems::debris::debrisNext + 47) % 48].life = 0;  // room for the next
        }
        // Eight slots a cycle, each taken one time in two.
        EXPECT_GT(sparks, 8);
        EXPECT_LT(sparks, 24);
    }
}

TEST_F(Emitters, ThePuffingSparkEmitterPuffsEveryEighthFrameInsideItsRectangle) {
    add(kSparkKind, 160, 150, 20u | 4u | 20u << 16);  // 20 x 20, the puffs' bit inside the width
    open(160);
    systems::gunfx::open();
    Actor* e = actorOf(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->body.w, 20);
    int puffs = 0;
    for (int64_t t = 0; t < 64; ++t) {
        systems::world::state.globalTimer = t;
        const int64_t before = systems::gunfx::gunFxSys->puffNext;
        em::SparkEmitterImpl.update(e);
        if (systems::gunfx::gunFxSys->puffNext == before) continue;
        ++puffs;
        EXPECT_EQ(t % 8, 0);
        const systems::gunfx::Puff& p = systems::gunfx::gunFxSys->puffs[(systems::gunfx::gunFxSys->puffNext + 11) % 12];
        EXPECT_GE(p.x + 1024, e->body.x);
        EXPECT_LE(p.x + 1024, e->body.x + 20 * 256);
    }
    EXPECT_EQ(puffs, 8);
}

}  // namespace
}  // namespace proptest
