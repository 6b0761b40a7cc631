// The story's small props: their lifetimes and phases (the emote bubble's
// grow, show and shrink, the shard's shatter and life, the debris pieces'
// life, the bomb display's pictures by state, the sheet drifting up and
// blinking out), a crash item that bounces, homes in and is picked up, the
// makers with a full actor pool, the affine matrices running out, and every
// kind's frame kept across a suspend and resume.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "actors/brokenship.h"
#include "actors/corefragment.h"
#include "actors/croxcocoreshard.h"
#include "actors/dabomb.h"
#include "actors/emote.h"
#include "actors/heavensgatedebris.h"
#include "drune/objs.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "prop_fixture.h"
#include "savedata.h"

namespace proptest {
namespace {

namespace actorsys = systems::actors;
namespace gfx = korri::graphics;
namespace tiles = korri::kit::obj_tile_manager;
namespace emote = actors::emote;
namespace shard = actors::croxcocoreshard;
namespace debris = actors::heavensgatedebris;
namespace dabomb = actors::dabomb;
namespace crash = actors::brokenship;
namespace fragment = actors::corefragment;

uint64_t pack(int64_t x, int64_t y) { return static_cast<uint64_t>(static_cast<uint32_t>(y)) << 32 | static_cast<uint32_t>(x); }

class StoryProps : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        open(100);
    }
    static Actor* make(const ActorImpl* kind, int64_t x, int64_t y, uint32_t param = 0) {
        return actorsys::createImpl(kind, {px(x), px(y)}, param);
    }
    static bool alive(Actor* a, const ActorImpl* kind) { return a->impl == kind; }
    // Updates until the actor is gone; how many it took (limit + 1: never).
    static int updatesToLive(Actor* a, const ActorImpl* kind, int limit = 400) {
        for (int n = 1; n <= limit; ++n) {
            frame();
            if (!alive(a, kind)) return n;
        }
        return limit + 1;
    }
    static void fillPool() {
        while (actorsys::freeSlots() > 0) actorsys::takeSlot(&emote::EmoteImpl);
    }
};

// The emote bubble grows for 16 updates, is shown 31, shrinks 16 and rises
// 31.5 px meanwhile.
TEST_F(StoryProps, TheEmoteBubbleGrowsShowsAndShrinks) {
    Actor* a = make(&emote::EmoteImpl, 200, 100);
    const int64_t y0 = a->body.y;
    std::string phases;
    int n = 0;
    while (alive(a, &emote::EmoteImpl) && n < 100) {
        a->impl->update(a);
        ++n;
        if (alive(a, &emote::EmoteImpl)) phases += static_cast<char>('0' + emote::emoteOf(a).state);
    }
    EXPECT_EQ(n, 63);
    EXPECT_EQ(phases.find('1'), 15u);  // the 16th update reaches full size
    EXPECT_EQ(phases.find('2'), 46u);
    EXPECT_EQ(y0 - a->body.y, px(31) + 128);
}

// Drawn through an affine matrix; none left, it is skipped that frame.
TEST_F(StoryProps, AffinePropsNeedAFreeMatrix) {
    struct Case {
        const char* name;
        std::function<Actor*()> make;
    };
    const Case cases[] = {
        {"emote", [] {
             Actor* a = make(&emote::EmoteImpl, 200, 100);
             for (int i = 0; i < 20; ++i) a->impl->update(a);
             return a;
         }},
        {"gate piece", [] { return debris::createHeavensGateDebris(pack(px(200), px(100)), 0, 0); }},
        {"fragment", [] { return make(&fragment::CoreFragmentImpl, 200, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor* a = c.make();
        ASSERT_NE(a, nullptr);
        drune::objs::objNum = drune::objs::kObjCount;
        drune::objs::objAffCount = drune::objs::kFreeAffines;
        a->impl->draw(a);
        EXPECT_EQ(drune::objs::objNum, drune::objs::kObjCount);
        drune::objs::objAffCount = 0;
        a->impl->draw(a);
        EXPECT_EQ(drune::objs::objNum, drune::objs::kObjCount - 1);
        EXPECT_EQ(drune::objs::objAffCount, 1);
        actorsys::destroyActor(a);
    }
}

// A gate piece flies from its first update and is gone after its 200th; a
// prison-door piece stands 5 updates, then flies 200. The fall never stops;
// under 5/256 px a frame sideways stops after one update.
TEST_F(StoryProps, DebrisPiecesLiveTheirFramesAndFall) {
    struct Case {
        const char* name;
        Actor* (*make)(uint64_t, uint64_t, uint8_t);
        int still;
    };
    for (const Case c : {Case{"gate", debris::createHeavensGateDebris, 0},
                         Case{"prison door", debris::createPrisonDoorDebris, 5}}) {
        SCOPED_TRACE(c.name);
        Actor* a = c.make(pack(px(200), px(100)), pack(4, -512), 1);
        ASSERT_NE(a, nullptr);
        const drune::types::Body start = a->body;
        for (int i = 0; i < c.still; ++i) a->impl->update(a);
        EXPECT_EQ(a->body, start);
        a->impl->update(a);
        EXPECT_EQ(debris::debrisOf(a).vx, 0);
        const int64_t x = a->body.x;
        int64_t lastVy = debris::debrisOf(a).vy;
        for (int i = 2; i < 200; ++i) {
            a->impl->update(a);
            EXPECT_GT(debris::debrisOf(a).vy, lastVy);
            lastVy = debris::debrisOf(a).vy;
        }
        EXPECT_EQ(a->body.x, x);
        EXPECT_TRUE(alive(a, &debris::HeavensGateDebrisImpl));
        a->impl->update(a);
        EXPECT_FALSE(alive(a, &debris::HeavensGateDebrisImpl));
    }
}

// A flipped piece is mirrored through its matrix; its entry never carries
// the flip bit.
TEST_F(StoryProps, AFlippedPieceIsMirroredByItsMatrix) {
    Actor* plain = debris::createHeavensGateDebris(pack(px(200), px(100)), 0, 0);
    Actor* flipped = debris::createHeavensGateDebris(pack(px(200), px(100)), 0, 1);
    drune::objs::objNum = drune::objs::kObjCount;
    drune::objs::objAffCount = 0;
    plain->impl->draw(plain);
    flipped->impl->draw(flipped);
    const OBJ_AFFINE& a = korri::kit::affineMem()[0];
    const OBJ_AFFINE& b = korri::kit::affineMem()[1];
    EXPECT_EQ(b.pa, -a.pa);
    EXPECT_EQ(b.pd, a.pd);
    EXPECT_EQ(korri::kit::oamMem()[254].attr1 & 0x1000, 0u);
}

TEST_F(StoryProps, MakersWithAFullPoolMakeNothing) {
    fillPool();
    EXPECT_EQ(debris::createHeavensGateDebris(pack(px(10), px(10)), 0, 0), nullptr);
    EXPECT_EQ(debris::createPrisonDoorDebris(pack(px(10), px(10)), 0, 1), nullptr);
    EXPECT_EQ(make(&emote::EmoteImpl, 10, 10), nullptr);
}

// Behind for 30 frames after the burst, in front afterwards, gone 150
// frames after it; spinning ever slower all the while.
TEST_F(StoryProps, AShatteredShardComesForwardAndVanishes) {
    Actor* a = make(&shard::CroxcoCoreShardImpl, 200, kFloorY);
    shard::shatter(a);
    EXPECT_EQ(drune::systems::camera::freezeTimer, 10);
    EXPECT_EQ(drune::systems::camera::shakeAmount, 768);
    int64_t lastSpin = shard::shardOf(a).spin;
    for (int n = 1; n <= 150; ++n) {
        a->impl->update(a);
        if (n == 150) {
            EXPECT_FALSE(alive(a, &shard::CroxcoCoreShardImpl));
            break;
        }
        EXPECT_LT(shard::shardOf(a).spin, lastSpin);
        lastSpin = shard::shardOf(a).spin;
        const uint32_t prio = shard::shardOf(a).words.attr2 >> 11 & 3;
        EXPECT_EQ(prio, n < 30 ? 3u : 2u) << n;
    }
}

// Left to turn out, the shard spins seven and a quarter turns and comes to
// rest lying a quarter turn back.
TEST_F(StoryProps, AShatteredShardComesToRestAQuarterTurnBack) {
    Actor* a = make(&shard::CroxcoCoreShardImpl, 200, kFloorY);
    shard::shatter(a);
    for (int n = 0; n < 2000; ++n) {
        shard::shardOf(a).countdown = 100;  // kept alive to watch it settle
        a->impl->update(a);
        EXPECT_GE(shard::shardOf(a).angle, -16384);
    }
    EXPECT_EQ(shard::shardOf(a).angle, -16384);
}

// The display's picture by state: hidden (an entry still taken) at 0, stage
// n's animation from its start otherwise.
TEST_F(StoryProps, TheBombDisplayShowsItsState) {
    for (uint32_t s = 0; s <= 7; ++s) {
        SCOPED_TRACE(s);
        dabomb::daBombState = s;
        Actor* a = make(&dabomb::DaBombImpl, 200, 150);
        dabomb::DaBomb& b = dabomb::bombOf(a);
        EXPECT_EQ((b.words.attr0 & dabomb::kHidden) != 0, s == 0);
        EXPECT_EQ(actors::prop::animId(b.anim), s == 0 ? 0 : 1086 + s);
        EXPECT_EQ(b.anim.frame, 0);
        drune::objs::objNum = drune::objs::kObjCount;
        a->impl->draw(a);
        EXPECT_EQ(drune::objs::objNum, drune::objs::kObjCount - 1);
        actorsys::destroyActor(a);
    }
}

// The sheet lives 48 frames, drifting up half a pixel a frame, and blinks in
// two-frame steps through its last 30.
TEST_F(StoryProps, TheSheetDriftsUpAndBlinksOut) {
    Actor* a = make(&dabomb::DaBombSheetImpl, 200, 120);
    const int64_t y0 = a->body.y;
    std::string shown;
    for (int n = 1; n <= 48; ++n) {
        a->impl->update(a);
        if (!alive(a, &dabomb::DaBombSheetImpl)) {
            EXPECT_EQ(n, 48);
            break;
        }
        drune::objs::objNum = drune::objs::kObjCount;
        a->impl->draw(a);
        shown += drune::objs::objNum < drune::objs::kObjCount ? '#' : '.';
        EXPECT_EQ(y0 - a->body.y, 128 * n);
    }
    std::string blinking;
    for (int i = 0; i < 7; ++i) blinking += "..##";
    EXPECT_EQ(shown, std::string(18, '#') + blinking + ".");
}

// Dropped on the floor a tossed item bounces with about 0.6 of its fall and
// stops turning once nearly still; in collect mode it waits while the player
// is 30 px or more away, then homes in and is picked up: pickup kind 2,
// ability set 3, sound 39.
TEST_F(StoryProps, ATossedItemBouncesHomesInAndIsPickedUp) {
    Actor* a = make(&crash::TossedItemImpl, 300, 100);
    actors::prop::startAnim(crash::itemOf(a).anim, gfx::animCrashedHero);
    crash::itemOf(a).vx = 300;
    int32_t fall = 0, rebound = 0;
    for (int n = 0; n < 300; ++n) {
        const int32_t vy = crash::itemOf(a).vy;
        a->impl->update(a);
        if (!rebound && crash::itemOf(a).vy < 0) {
            fall = vy + 32;
            rebound = -crash::itemOf(a).vy;
        }
    }
    EXPECT_NEAR(static_cast<double>(rebound) / fall, 0.6, 0.02);
    const int64_t frameAtRest = crash::itemOf(a).anim.frame;
    frames(30);
    EXPECT_EQ(crash::itemOf(a).anim.frame, frameAtRest);

    crash::itemOf(a).collect = 1;
    placePlayer((a->body.x >> 8) + 4 + 40);
    const drune::types::Body waiting = a->body;
    frames(5);
    EXPECT_EQ(a->body, waiting) << "30 px or more away it waits";
    placePlayer((a->body.x >> 8) + 4 + 25);
    frame();
    EXPECT_EQ(crash::itemOf(a).homing, 1);
    placePlayer((a->body.x >> 8) + 4 + 60);  // once homing it keeps homing
    int n = 0;
    while (alive(a, &crash::TossedItemImpl) && n++ < 200) frame();
    EXPECT_FALSE(alive(a, &crash::TossedItemImpl));
    EXPECT_EQ(savedata::sav.pickupHave[0] >> 2 & 1, 1);
    bool sound = false;
    for (int e : effects()) sound |= e == 39;
    EXPECT_TRUE(sound);
}

// The wrecked ship's four sprites go together: with three free entries none.
TEST_F(StoryProps, TheWreckNeedsFourEntries) {
    Actor* a = make(&crash::BrokenShipImpl, 200, 150);
    drune::objs::objNum = 3;
    a->impl->draw(a);
    EXPECT_EQ(drune::objs::objNum, 3);
    drune::objs::objNum = 4;
    a->impl->draw(a);
    EXPECT_EQ(drune::objs::objNum, 0);
}

// Each kind shows the same picture after a suspend and resume in the middle
// of its animation, in its new tiles.
TEST_F(StoryProps, EveryKindShowsTheSameFrameAfterASuspendAndResume) {
    struct Case {
        const char* name;
        Actor* (*make)();
        uint16_t graphic;
        uint16_t (*frame)(Actor*);
        int (*tile)(Actor*);
    };
    static const Case cases[] = {
        {"wing", [] { return make(&crash::BrokenWingImpl, 200, 100); }, gfx::gfxBrokenWing,
         [](Actor* a) { return actors::prop::graphicFrame(crash::wingOf(a).anim); },
         [](Actor* a) { return actors::prop::tileOf(crash::wingOf(a).words); }},
        {"crashed hero", [] { return make(&crash::CrashedMaxImpl, 200, 100); }, gfx::gfxCrashedHero,
         [](Actor* a) { return actors::prop::graphicFrame(crash::crashedOf(a).anim); },
         [](Actor* a) { return actors::prop::tileOf(crash::crashedOf(a).words); }},
        {"bomb", [] { dabomb::daBombState = 7; return make(&dabomb::DaBombImpl, 200, 100); }, gfx::gfxDaBomb,
         [](Actor* a) { return actors::prop::graphicFrame(dabomb::bombOf(a).anim); },
         [](Actor* a) { return actors::prop::tileOf(dabomb::bombOf(a).words); }},
        {"sheet", [] { return make(&dabomb::DaBombSheetImpl, 200, 100); }, gfx::gfxDaBombSheet,
         [](Actor* a) { return actors::prop::graphicFrame(dabomb::sheetOf(a).anim); },
         [](Actor* a) { return actors::prop::tileOf(dabomb::sheetOf(a).words); }},
        {"emote", [] { return make(&emote::EmoteImpl, 200, 100); }, gfx::gfxEmote, [](Actor*) -> uint16_t { return 0; },
         [](Actor* a) { return actors::prop::tileOf(emote::emoteOf(a).words); }},
        {"fragment", [] { return make(&fragment::CoreFragmentImpl, 200, 100); }, gfx::gfxCoreFragment,
         [](Actor* a) { return actors::prop::graphicFrame(fragment::fragmentOf(a).anim); },
         [](Actor* a) { return actors::prop::tileOf(fragment::fragmentOf(a).words); }},
        {"shard", [] { return make(&shard::CroxcoCoreShardImpl, 200, 100); }, gfx::gfxCoreShard,
         [](Actor* a) { return actors::prop::graphicFrame(shard::shardOf(a).anim); },
         [](Actor* a) { return actors::prop::tileOf(shard::shardOf(a).words); }},
        {"gate piece", [] { return debris::createHeavensGateDebris(pack(px(200), px(100)), 0, 0); }, gfx::gfxGateDebris,
         [](Actor*) -> uint16_t { return 0; }, [](Actor* a) { return actors::prop::tileOf(debris::debrisOf(a).words); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor* a = c.make();
        ASSERT_NE(a, nullptr);
        frames(7);
        a->impl->draw(a);
        const uint16_t shown = c.frame(a);
        a->impl->suspend(a);
        const int other = tiles::allocObjTiles(64, 6);
        std::memset(tiles::objTileMem(0), 0x55, 32 * 64);
        a->impl->resume(a);
        a->impl->draw(a);
        const gfx::GfxData& g = gfx::staticGfxData[c.graphic];
        EXPECT_EQ(c.frame(a), shown);
        EXPECT_EQ(std::memcmp(tiles::objTileMem(c.tile(a)), gfx::frameWords(g, shown), g.frameSize * 4), 0);
        tiles::freeObjTiles(other);
        actorsys::destroyActor(a);
    }
}

}  // namespace
}  // namespace proptest
