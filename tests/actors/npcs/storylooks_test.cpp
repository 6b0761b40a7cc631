// Characters whose look follows the story (Bones, Crox and his stab, Nuyu,
// Wilbo, Teeko), Caspen's cactus stacking, and the mechanic's body.
#include <gtest/gtest.h>

#include <algorithm>

#include "actors/npcs/caspencactus.h"
#include "actors/npcs/mechanic.h"
#include "actors/npcs/storylooks.h"
#include "drune/audio/sounds.h"
#include "korri/graphics/gfxnames.h"
#include "korri/utils.h"
#include "npc_fixture.h"
#include "systems/hitinfo.h"
#include "wendle/savedata.h"

namespace npctest {
namespace {

namespace gfx = korri::graphics;
using namespace actors::npcs;
using savedata::sav;

// The position is in whole pixels. px turns it into the 1/256 pixel units that bodies use, so
// `body.x >> 8` gives pixels again. Where the body lies round the point is the kind's own matter:
// Wilbo's is centred on it.
Actor* make(const ActorImpl* kind, int64_t x, int64_t y, uint32_t param = 0) {
    return systems::actors::createImpl(kind, {px(x), px(y)}, param);
}
uint16_t animOf(const Actor* a) { return actors::prop::animId(npcFieldsOf(a).anim); }
// Flag n lives in byte n >> 3 at bit n & 7: pickup 33 is byte 4, bit 1. It can only set a bit, so
// tests that loop over cases clear the arrays themselves.
void setBit(uint8_t* bits, unsigned n) { bits[n >> 3] = static_cast<uint8_t>(bits[n >> 3] | 1u << (n & 7)); }

class Looks : public NpcTest {
protected:
    void SetUp() override {
        NpcTest::SetUp();
        open(40);
        frames(3);
    }
};

// ---------------------------------------------------------------- Bones

TEST_F(Looks, BonesChargedAtCreateStandsTwelvePixelsFurtherRight) {
    // He has to be made before quest 20 is marked done. The look is settled at creation, and he
    // keeps the flat one even after the bit is set, which gives the comparison below its two
    // looks.
    Actor* flat = make(&BonesImpl, 200, 100);
    setBit(sav.questDone, 20);
    Actor* charged = make(&BonesImpl, 200, 100);
    EXPECT_EQ(charged->body.x - flat->body.x, px(12));
    EXPECT_EQ(charged->body.y, flat->body.y);
    EXPECT_EQ(bones::fieldsOf(charged).state, 1);
    EXPECT_EQ(animOf(charged), gfx::animNpcBonesChargedStill);
    EXPECT_EQ(animOf(flat), gfx::animNpcBones);
    // Bits 14 and 15 of attr1 are the sprite's size. With a square shape, 0xC000 is 64x64 and
    // 0x8000 is 32x32, so the charged sprite is twice as wide and high.
    EXPECT_EQ(npcFieldsOf(charged).obj.attr1 & 0xC000u, 0xC000u);
    EXPECT_EQ(npcFieldsOf(flat).obj.attr1 & 0xC000u, 0x8000u);
}

TEST_F(Looks, BonesGrowsUpwardsAndBothWaysWithoutMovingHisBody) {
    Actor* b = make(&BonesImpl, 200, kFloorY - 16);
    const drune::types::Body body = b->body;
    auto& cam = drune::systems::camera::cameraOffset;
    cam = {100, 50};
    // oamUpdate starts a new sprite list, so the entry found afterwards comes from this one draw.
    // The -999 pair marks a sprite that was not drawn and would fail the comparisons below
    // clearly. Both positions use the same camera, so it cancels out of their differences.
    auto spriteAt = [&] {
        drune::objs::oamUpdate();
        b->impl->draw(b);
        const OBJ_ATTR* e = spriteOf(b);
        return e ? positionOf(*e) : Vec2i{-999, -999};
    };
    const Vec2i small = spriteAt();
    // Charging him during play differs from making him charged: the body must not get the 12 pixel
    // shift, and the larger sprite is placed by its offset alone. Going from 32 to 64 pixels wide
    // adds 16 on each side, while the extra 32 in height all goes above him.
    bones::becomeCharged(b);
    EXPECT_EQ(b->body, body);
    EXPECT_EQ(animOf(b), gfx::animNpcBonesCharging);
    const Vec2i big = spriteAt();
    EXPECT_EQ(big.x, small.x - 16) << "16 px more to the left";
    EXPECT_EQ(big.y, small.y - 32) << "32 px taller, standing on the same line";
    // A zero shape field in attr0 means square. The size bits name 64x64 only together with that
    // shape.
    EXPECT_EQ(npcFieldsOf(b).obj.attr0 & 0xC000u, 0u);
}

// ---------------------------------------------------------------- Crox and the stab

TEST_F(Looks, CroxShowsWhatHeWasHandedAndTalksByMode) {
    struct Case {
        bool gloves, jacket;
        uint16_t anim;
    };
    for (const Case c : {Case{false, false, gfx::animNpcCrox}, Case{true, false, gfx::animNpcCroxGloves},
                         Case{false, true, gfx::animNpcCroxJacket}, Case{true, true, gfx::animNpcCroxJacket}}) {
        // The save outlives each case, so the pickup bits are wiped first. Otherwise the gloves of
        // the second case would still be there in the third, which is meant to have the jacket
        // alone.
        std::fill(std::begin(sav.pickupUsed), std::end(sav.pickupUsed), 0);
        // Pickup 23 is the gloves and 33 the jacket. With both set the jacket's look is expected,
        // so the jacket has to be tested first or override the gloves.
        if (c.gloves) setBit(sav.pickupUsed, 23);
        if (c.jacket) setBit(sav.pickupUsed, 33);
        Actor* x = make(&CroxImpl, 200, kFloorY - 16);
        EXPECT_EQ(animOf(x), c.anim);
        // Choosing the idle look again must agree with what creation chose, since both read the
        // same pickup bits.
        crox::chooseIdleAnim(x);
        EXPECT_EQ(animOf(x), c.anim);
        systems::actors::destroyActor(x);
    }
}

// Crox in his yard talks his own talk; where he waits after the drill fight
// (variant 1) talking to him is his finding, whose first line is the hero's
// (his yard's talk would walk the hero back to the yard).
TEST_F(NpcTest, CroxAndTheMechanicTalkTheirTwoPlayerTalksInTwoPlayerPlay) {
    // The parameter holds the variant from bit 2 up, so `1u << 2` is variant 1. `pair` opens the
    // level for two players, and `script` is the single talk expected from the interaction.
    struct Case {
        uint16_t kind;
        uint32_t param;
        bool pair;
        const char* script;
    };
    // One player: Crox's own talk, whose first line is his greeting.
    for (const Case c : {Case{18, 0, false, "says 1083"}, Case{18, 1u << 2, false, "says 1126"},
                         Case{18, 1u << 2, true, "says 224"}, Case{81, 0, true, "says 234"}}) {
        SCOPED_TRACE(c.script);
        // Each case starts from fresh modules and an empty entity list, so entity 0 is always the
        // character just added.
        restartModules();
        entities.clear();
        setBit(sav.questDone, 29);  // the drill fight is over: Crox waits to be found
        add(c.kind, 200, 100, c.param);
        open(60, c.pair);
        // Reading the talks also empties the record. This call discards what opening the level may
        // have said, so the check below sees the interaction's talk and nothing else.
        talks();
        actorOf(0)->impl->interact(actorOf(0));
        EXPECT_EQ(talks(), std::vector<std::string>{c.script});
    }
}

TEST_F(Looks, TheStabCyclesItsFourPicturesEveryFourUpdatesAfterTheFirstFive) {
    Actor* s = crox::createStab({px(200), px(kFloorY)});
    // The stab's body starts 64 pixels above the point it is given, so that point is its foot.
    EXPECT_EQ(s->body.y, px(kFloorY - 64));
    std::vector<std::pair<int, int64_t>> changes;
    int64_t was = 0;
    // The loop runs just far enough to see the wrap: picture 1 comes on update 5, then 2 and 3 on
    // updates 9 and 13, and picture 0 returns on update 17. Each change is stored with its update
    // number, so a shift of one update fails the test.
    for (int i = 1; i <= 17; ++i) {
        s->impl->update(s);
        if (crox::stabOf(s).frameIndex != was) changes.push_back({i, crox::stabOf(s).frameIndex});
        was = crox::stabOf(s).frameIndex;
    }
    EXPECT_EQ(changes, (std::vector<std::pair<int, int64_t>>{{5, 1}, {9, 2}, {13, 3}, {17, 0}}));
}

// ---------------------------------------------------------------- Nuyu, Wilbo, Teeko

TEST_F(Looks, NuyuSparksDrawFourValuesEachAndNoneForNothing) {
    Actor* n = make(&NuyuImpl, 200, 100);
    EXPECT_EQ(animOf(n), gfx::animNpcNuyuLowBattery) << "her battery is low until the quest";
    // A negative count has to behave like zero. It is tried beside it because a loop that only
    // stopped on exactly zero would run away with -2.
    for (int64_t count : {0, -2, 3}) {
        SCOPED_TRACE(count);
        // The generator is put back to a known value for every count, so any difference afterwards
        // was caused by this one call.
        korri::utils::state.prngState = 12345;
        // The debris takes values of its own after each spark's four: at
        // least four steps a spark, none for no sparks.
        nuyu::spark(n, count);
        if (count <= 0) {
            EXPECT_EQ(korri::utils::state.prngState, 12345u);
        } else {
            EXPECT_NE(korri::utils::state.prngState, 12345u);
        }
    }
    nuyu::setOverheat(n);
    EXPECT_EQ(animOf(n), gfx::animNpcNuyuOverheat);
}

TEST_F(Looks, WilboVariantsPlaceTheBodyAndAnUnknownVariantStandsGuard) {
    struct Case {
        uint32_t param;
        int64_t w, dx;
        uint16_t anim;
        bool mirrored;
    };
    // Bit 0 of the parameter mirrors him and the bits from 2 up are the variant. So 5 (binary 101)
    // is variant 1 mirrored, and 9 (binary 1001) is variant 2 mirrored, which has no look of its
    // own and takes the guard's. `dx` is half the width because the point given is the body's
    // centre.
    const Case cases[] = {{0, 32, 16, gfx::animNpcWilbo, false},
                          {5, 64, 32, gfx::animNpcWilboOffDuty, true},
                          {9, 32, 16, gfx::animNpcWilbo, true}};
    for (const Case c : cases) {
        SCOPED_TRACE(c.param);
        Actor* w = make(&WilboImpl, 200, 100, c.param);
        EXPECT_EQ(w->body.w, c.w);
        EXPECT_EQ(w->body.h, 64);
        EXPECT_EQ(w->body.x, px(200 - c.dx));
        EXPECT_EQ(w->body.y, px(100 - 32));
        EXPECT_EQ(animOf(w), c.anim);
        EXPECT_EQ((npcFieldsOf(w).obj.attr1 & actors::prop::kHFlip) != 0, c.mirrored);
    }
    // The fallback is logged once, for the 9 case. The known variants must not add a line.
    EXPECT_EQ(std::count_if(host.logs.begin(), host.logs.end(),
                            [](const std::string& l) { return l.find("Wilbo: variant 2 has no look") != std::string::npos; }),
              1);
}

// ---------------------------------------------------------------- the mechanic's body

TEST_F(Looks, TheMechanicsZoneReachesThirtyPixelsInFrontAndTenBehind) {
    for (bool facesRight : {false, true}) {
        SCOPED_TRACE(facesRight);
        Actor* m = make(&MechanicImpl, 200, kFloorY - 24, facesRight ? 1 : 0);
        // The zone is in whole pixels while the body's position is in 1/256 pixels, hence the
        // shift before the edges are compared.
        const Zone z = mechanic::talkZone(m);
        const int64_t left = m->body.x >> 8, right = left + m->body.w;
        EXPECT_EQ(left - z.left, facesRight ? 10 : 30);
        EXPECT_EQ(z.right - right, facesRight ? 30 : 10);
        EXPECT_EQ(z.bottom - z.top, 40);
        // A player 25 px in front of him claims him; 25 px behind, not.
        for (int side : {1, -1}) {
            // The 25 pixels lie between the two reaches of 10 and 30, so the same distance counts
            // in front and not behind. `facesRight` turns `side` into a direction on the map:
            // facing left, in front is towards smaller x.
            const int64_t cx = (m->body.x >> 8) + 8 + (facesRight ? side : -side) * 25;
            putPlayer(cx - systems::player::state.body.w / 2, kFloorY - systems::player::kBodyHeight);
            // The near side comes first and the same actor is used for both, so the second round
            // also checks that he gives up a claim he already holds.
            for (int i = 0; i < 3; ++i) m->impl->update(m);
            EXPECT_EQ(actors::prop::interactorOf(0) == m, side == 1) << side;
        }
        // He must go before the next one is made on the same spot, or two mechanics would compete
        // for the player's single interaction slot.
        systems::actors::destroyActor(m);
    }
}

TEST_F(NpcTest, TheMechanicStandsOnTheFloorAndDriftsWithABeltToTheWall) {
    // Tiles are 16 pixels wide, so the wall in column 21 has its left edge at x 336, where his
    // right edge must stop.
    map.fill(4, 12, 20, 12, 38).fill(21, 8, 21, 11, 1);  // a belt running right, a wall at its end
    open(40);
    systems::world::state.conveyorMode = 1;
    // He starts in the air above the belt, so the test covers the fall as well as the drift. The
    // 400 updates leave time for both and for pressing against the wall afterwards.
    Actor* m = make(&MechanicImpl, 120, kFloorY - 60);
    for (int i = 0; i < 400; ++i) m->impl->update(m);
    EXPECT_EQ((m->body.y >> 8) + m->body.h, kFloorY) << "on the belt";
    EXPECT_EQ((m->body.x >> 8) + m->body.w, 21 * 16) << "stopped by the wall";
}

// ---------------------------------------------------------------- cactus stacking

class Cacti : public NpcTest {
protected:
    // Rebuilt for every test. One test destroys it and makes another, after which this pointer
    // must not be used.
    Actor* stack = nullptr;
    void SetUp() override {
        NpcTest::SetUp();
        open(40);
        frames(3);
        stack = make(&CaspenCactusStackImpl, 600, kFloorY - 8);
    }
    // The index sits from bit 2 up in the parameter, so cactus 4, the fifth, has parameter 16.
    Actor* cactus(int index, int64_t x) { return make(&CaspenCactusImpl, x, kFloorY - 8, static_cast<uint32_t>(index) << 2); }
    // Stacked as from a touch; the sound's repeat guard cleared first, as
    // the frames between two touches would.
    void stackNow(int index) {
        drune::audio::soundState.soundCooldown = 0;
        // The cactus is made 120 pixels from the stack, so it joins through this direct call and
        // not by touching.
        caspencactus::stack(cactus(index, 480));
    }
};

TEST_F(Cacti, AStackedCactusNeverSpawnsAgainAndParameterSixteenIsTheFifth) {
    systems::levels::SpawnInfo info{};
    for (uint32_t param : {0u, 4u, 8u, 12u, 16u}) {
        sav.cactusBits = 0;
        info.spawnParam = param;
        EXPECT_TRUE(CaspenCactusImpl.canSpawn(&info)) << param;
        // Its own bit alone is set, at the index the parameter holds: 16 >> 2 is 4, which gives
        // 0x10.
        sav.cactusBits = static_cast<uint8_t>(1u << (param >> 2));
        EXPECT_FALSE(CaspenCactusImpl.canSpawn(&info)) << param;
    }
}

TEST_F(Cacti, TheFifthInAnyOrderEarnsTheAchievementWithRisingPitch) {
    // Upwards, downwards and mixed, so a result tied to a cactus's index and not to how many are
    // stacked would differ between the runs.
    const std::vector<std::vector<int>> orders = {{0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}, {2, 4, 0, 3, 1}};
    for (const auto& order : orders) {
        sav.cactusBits = 0;
        // Both quest arrays are cleared for each order. Bits left from the previous one would let
        // the checks below pass without any work being done.
        std::fill(std::begin(sav.questDone), std::end(sav.questDone), 0);
        std::fill(std::begin(sav.questActive), std::end(sav.questActive), 0);
        host.storefront.clear();
        audio->take();
        for (int i : order) stackNow(i);
        EXPECT_EQ(sav.cactusBits, 0x1F);
        // The order counts: the achievement is reported before the count of five.
        EXPECT_EQ(host.storefront, (std::vector<std::string>{"STA_CACTUSSTACKED=1", "STA_CACTUSSTACKED=2",
                                                             "STA_CACTUSSTACKED=3", "STA_CACTUSSTACKED=4",
                                                             "ACH_MISC_ALLCACTI", "STA_CACTUSSTACKED=5"}));
        // The first at the plain rate (nothing to set), each next one higher.
        std::vector<float> rates;
        for (const auto& c : audio->only("rate")) rates.push_back(c.value);
        // Each step adds 102 to a plain rate of 1024: 1024 + 102 = 1126 for the second cactus, up
        // to 1024 + 408 = 1432 for the fifth. The rate follows the number already stacked, so it
        // is the same for all three orders.
        EXPECT_EQ(rates, (std::vector<float>{1126 / 1024.0f, 1228 / 1024.0f, 1330 / 1024.0f, 1432 / 1024.0f}));
        for (unsigned q : {99u, 100u, 101u}) EXPECT_TRUE(savedata::testBit(sav.questDone, q)) << q;
        EXPECT_TRUE(savedata::testBit(sav.questActive, 188));
    }
}

TEST_F(Cacti, TheQuestBitsFollowWhichCactiAreStacked) {
    struct Case {
        std::vector<int> stacked;
        std::vector<unsigned> quests;
    };
    // Quest 99 needs cacti 0, 1 and 2 together, while 100 and 101 each need a single one, 3 and 4.
    // The last case leaves 99 open with two of its three, stacked out of order.
    const Case cases[] = {{{0, 1}, {}}, {{0, 1, 2}, {99}}, {{3}, {100}}, {{4}, {101}}, {{2, 0}, {}}};
    for (const Case& c : cases) {
        sav.cactusBits = 0;
        std::fill(std::begin(sav.questDone), std::end(sav.questDone), 0);
        for (int i : c.stacked) stackNow(i);
        std::vector<unsigned> got;
        for (unsigned q : {99u, 100u, 101u})
            if (savedata::testBit(sav.questDone, q)) got.push_back(q);
        EXPECT_EQ(got, c.quests);
    }
}

TEST_F(Cacti, TheStackGrowsFourteenPixelsALevelAboveItsFixedBottom) {
    const int32_t bottom = stack->body.y + stack->body.h * 256;
    EXPECT_EQ(stack->body.h, 16);
    for (int i = 0; i < 4; ++i) {
        stackNow(i);
        // The growth is checked after the stack's own update. Its height is in pixels and its y in
        // 1/256 pixels, so the bottom edge is y + h * 256, and y has to move up by exactly as much
        // as h grows.
        stack->impl->update(stack);
        EXPECT_EQ(stack->body.h, 16 + 14 * (i + 1));
        EXPECT_EQ(stack->body.y + stack->body.h * 256, bottom);
        EXPECT_EQ(actors::prop::animId(caspencactus::stackOf(stack).topAnim), gfx::animNpcCactusLanding);
    }
    // Three stacked when it is made: 58 px high.
    systems::actors::destroyActor(stack);
    // Three bits set make 16 + 3 * 14 = 58. A new stack must take its height from the save at
    // creation, as no update runs before the check.
    sav.cactusBits = 0x07;
    Actor* again = make(&CaspenCactusStackImpl, 600, kFloorY - 8);
    EXPECT_EQ(again->body.h, 58);
    EXPECT_EQ(curCactusStack(), again);
}

TEST_F(Cacti, AShotCactusHopsAlongTheShotAndCannotBeHitInTheAir) {
    Actor* c = cactus(0, 460);
    Actor* shot = make(&CaspenCactusImpl, 300, 50);  // any actor whose first word is its x speed
    // The speed is positive, so the hop goes right: the target moves 32 pixels that way.
    caspencactus::cactusOf(shot).vx = 700;
    const systems::actors::HitInfo hit{.source = shot};
    const int32_t target = caspencactus::cactusOf(c).targetX;
    EXPECT_TRUE(c->flags & systems::actors::afShootable);
    c->impl->hit(c, &hit);
    // The hit moves the target, not the body; the cactus travels there in its updates. It must not
    // despawn on the way, and its shootable flag stays off until it stands again.
    EXPECT_EQ(caspencactus::cactusOf(c).targetX, target + px(32));
    EXPECT_FALSE(c->flags & systems::actors::afShootable) << "hopping: not hit";
    EXPECT_TRUE(c->flags & systems::actors::afNeverDespawn);
    // A hit without a source pushes it nowhere.
    Actor* d = cactus(1, 500);
    // The source is null here, so the hit code must not read a speed through it.
    const systems::actors::HitInfo bare{};
    const int32_t dTarget = caspencactus::cactusOf(d).targetX;
    d->impl->hit(d, &bare);
    EXPECT_EQ(caspencactus::cactusOf(d).vx, 0);
    EXPECT_EQ(caspencactus::cactusOf(d).targetX, dTarget);
    // It lands and stands, shootable again.
    for (int i = 0; i < 120; ++i) c->impl->update(c);
    EXPECT_EQ(caspencactus::cactusOf(c).state, csStanding);
    EXPECT_TRUE(c->flags & systems::actors::afShootable);
}

TEST_F(Cacti, ACactusLandingOffThePlateauGoesHomeWithTwoPuffs) {
    Actor* c = cactus(0, 447);  // its centre at x 447 when it lands
    const drune::types::Vec2f home = caspencactus::cactusOf(c).home;
    // The body is 32 pixels wide, so a left edge at 431 puts the centre at 447, just off the
    // plateau.
    c->body.x = px(447 - 16);
    audio->take();
    caspencactus::setState(c, csLanding);
    EXPECT_EQ(c->body.x, home.x);
    EXPECT_EQ(c->body.y, home.y);
    EXPECT_EQ(effects(), (std::vector<int>{102, 83}));
    Actor* in = cactus(1, 460);
    // Moved 8 pixels from its home first, so that staying put and being sent home give different
    // positions.
    in->body.x += px(8);
    const int32_t x = in->body.x;
    caspencactus::setState(in, csLanding);
    EXPECT_EQ(in->body.x, x) << "on the plateau it stays";
}

TEST_F(Cacti, ACactusTouchingTheStackJoinsIt) {
    Actor* c = cactus(2, 560);
    // With a 32 pixel wide cactus, 31 pixels to the left leaves the two bodies overlapping by one
    // pixel.
    c->body.x = stack->body.x - px(31);
    c->body.y = stack->body.y - px(4);
    // The target has to follow the moved body. Otherwise the update would still have the old
    // target to steer for.
    caspencactus::cactusOf(c).targetX = c->body.x;
    c->impl->update(c);
    EXPECT_EQ(sav.cactusBits, 1 << 2);
    EXPECT_EQ(c->impl, nullptr) << "gone into the stack";
}

}  // namespace
}  // namespace npctest
