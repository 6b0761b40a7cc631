#include "actors/creature.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "actors/shrinkeffect.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/palusage.h"
#include "korri/kit/oam.h"
#include "korri/kit/obj_pal_banks.h"
#include "korri/kit/obj_tile_manager.h"
#include "korri/utils.h"
#include "rides_fixture.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace creaturetest {
namespace {

using namespace ridetest;
namespace creature = actors::creature;
namespace capture = systems::capture;
namespace gfx = korri::graphics;
namespace sp = systems::spawners;
using systems::actors::HitInfo;

// A creature that does nothing of its own: every slot is the shared one,
// except an update that bites while its state says so.
extern const ActorImpl TestCreatureImpl;
extern const ActorImpl TestSmallImpl;
extern const creature::Kind kTestCreature;

constexpr uint16_t kGraphic = 96;      // 32 x 32 frames, palette 28
constexpr uint16_t kSmallGraphic = 93;  // 16 x 16
constexpr uint16_t kIdle = 392, kHurtA = 393, kHurtB = 394;
constexpr uint8_t kBiting = 7, kHurt = 5;
constexpr int kSpecies = 3;

struct TestCreature : creature::Creature {
    static constexpr const ActorImpl* kind = &TestCreatureImpl;
    static constexpr const creature::Kind* shape = &kTestCreature;
};

// param bit 0: flipped; bits 8-15: health.
void create(Actor* a, uint32_t param) {
    TestCreature& c = systems::actors::startData<TestCreature>(a);
    a->body.x -= 8 * 256;
    a->body.y -= 8 * 256;
    a->body.w = a->body.h = 16;
    a->flags = systems::actors::afShootable | systems::actors::afShrinkable;
    c.health = param >> 8 & 0xFF;
    creature::start(c, kTestCreature, param & 1, kIdle);
}
void update(Actor* a) {
    TestCreature& c = systems::actors::dataOf<TestCreature>(a);
    if (c.state == kBiting) creature::hurtPlayers(a, a->body);
    drune::anims::update(c.anim);
}

constexpr creature::Kind kTestCreature = {
    .graphic = kGraphic,
    .priority = 2,
    .spriteOffset = {-16, -19},
    .window = {-16, -13, 335, 198},
    .hurtAnims = {kHurtA, kHurtB},
    .hurtState = kHurt,
    .hurtTime = 12,
    .knockback = true,
    .species = kSpecies,
    .captureDy = -2,
    .quickRespawnOnBit16 = true,
    .drop = actors::shard::drop3Shards,
    .shrinking = {.bigGraphic = kGraphic, .smallGraphic = kSmallGraphic, .smallKind = &TestSmallImpl},
    .shrinkDy = -2,
};

constexpr ActorImpl TestCreatureImpl = {
    .getName = [] { return "TestCreature"; },
    .create = create,
    .destroy = creature::destroy<TestCreature>,
    .update = update,
    .draw = creature::draw<TestCreature>,
    .suspend = creature::suspend<TestCreature>,
    .resume = creature::resume<TestCreature>,
    .hit = creature::hit<TestCreature>,
    .canSpawn = creature::canSpawn,
    .shrink = creature::shrink<TestCreature>,
    .capture = creature::capture<TestCreature>,
};

// The small form: what it was made with and how often it ran.
struct SmallSeen {
    uint32_t param = 0;
    int updates = 0;
    drune::types::Vec2f at = {};
};
SmallSeen smallSeen;
constexpr ActorImpl TestSmallImpl = {
    .getName = [] { return "TestSmall"; },
    .create = [](Actor* a, uint32_t param) { smallSeen = {param, 0, {a->body.x, a->body.y}}; },
    .destroy = [](Actor*) {},
    .update = [](Actor*) { ++smallSeen.updates; },
    .draw = [](Actor*) {},
};

// A source of hits that moves: its velocity is the first two words of its
// fields, where every moving kind keeps it.
constexpr ActorImpl TestShotImpl = {
    .getName = [] { return "TestShot"; },
    .create = [](Actor*, uint32_t) {},
    .destroy = [](Actor*) {},
    .update = [](Actor*) {},
    .draw = [](Actor*) {},
};

bool refuse() { return false; }
bool allow() { return true; }

class Creatures : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        smallSeen = {};
    }
    void openLevel(bool twoPlayers = false) {
        open(40, twoPlayers);
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openShardSys(kLevel);
    }
    // A creature made by a spawner record of its own (the entity at x, y).
    sp::Spawner* record(int64_t x, int64_t y, uint32_t param, levels::EntityProc guard = nullptr) {
        levels::SpawnInfo& info = add(0, x, y, param, guard);
        sp::Spawner* s = sp::createSpawner(&info, &TestCreatureImpl);
        sp::doSpawn(s, {0, 0});
        return s;
    }
    static Actor* loose(int64_t x, int64_t y, int health = 18, bool flip = false) {
        return make(&TestCreatureImpl, x, y, static_cast<uint32_t>(health) << 8 | (flip ? 1u : 0u));
    }
    static TestCreature& of(Actor* a) { return systems::actors::dataOf<TestCreature>(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static int palUsers() { return gfx::palUsers(gfx::palUsages[28]); }
    static void readyWarpBolt() {
        openChargeshotSys();
        savedata::setBit(savedata::sav.pickupHave, 9);
        savedata::sav.upgradeBits = 0x3;
        savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    }
    static HitInfo shot(int64_t damage, Actor* source = nullptr) {
        return {.kind = systems::actors::hkShot, .source = source, .damage = damage};
    }
};

// (a) The spawn check asks the entity's guard, or lets it spawn.
TEST_F(Creatures, TheSpawnCheckAsksTheEntitysGuard) {
    openLevel();
    levels::SpawnInfo none{}, yes{}, no{};
    yes.spawnProc = proptest::PropTest::proc(allow);
    no.spawnProc = proptest::PropTest::proc(refuse);
    EXPECT_TRUE(creature::canSpawn(&none));
    EXPECT_TRUE(creature::canSpawn(&yes));
    EXPECT_FALSE(creature::canSpawn(&no));
    sp::Spawner* s = record(120, 100, 18 << 8, proc(refuse));
    EXPECT_EQ(s->actor, nullptr);
    EXPECT_EQ(s->respawnDelay, 1) << "asked again next time";
}

// (b) Tiles and a palette user only while resumed; a capturable creature
// holds the capture bank instead and finds the new one after a subscene.
TEST_F(Creatures, GraphicsAreHeldOnlyWhileResumed) {
    openLevel();
    readyWarpBolt();
    const int baseUsers = palUsers();
    Actor* a = loose(120, 100, 18, true);
    TestCreature& c = of(a);
    EXPECT_EQ(palUsers(), baseUsers + 1);
    EXPECT_EQ(actors::prop::tileOf(c.words) % 16, 0) << "16 tiles at a 16-tile boundary";
    EXPECT_TRUE(c.words.attr1 & actors::prop::kHFlip);
    EXPECT_EQ(c.words.attr1 & 0xC000u, 0x8000u);
    EXPECT_EQ(c.words.attr2 & actors::prop::kPriorityMask, 2u << 11);
    TestCreatureImpl.suspend(a);
    EXPECT_EQ(palUsers(), baseUsers);
    TestCreatureImpl.resume(a);
    EXPECT_EQ(palUsers(), baseUsers + 1);
    EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(actors::prop::tileOf(c.words)),
                          gfx::frameWords(gfx::staticGfxData[kGraphic], creature::frameOf(c)), 512),
              0)
        << "the current frame is copied at once";

    HitInfo h = shot(12);
    ASSERT_EQ(TestCreatureImpl.hit(a, &h), creature::kHitTaken);
    ASSERT_EQ(capture::curCapturable(), a);
    EXPECT_EQ(palUsers(), baseUsers) << "the capture bank stands for its own";
    EXPECT_EQ(actors::prop::bankOf(c.words), capture::captureBank());
    const int64_t bank = capture::captureBank();
    drune::systems::suspendSystems();
    EXPECT_EQ(palUsers(), baseUsers);
    korri::kit::pal_manager::objPals[bank] = 1;  // the subscene's own sprites take the freed bank
    drune::systems::resumeSystems();
    EXPECT_NE(capture::captureBank(), bank);
    EXPECT_EQ(palUsers(), baseUsers);
    EXPECT_EQ(actors::prop::bankOf(c.words), capture::captureBank()) << "keeps flashing, in the new bank";
    systems::actors::destroyActor(a);
    EXPECT_EQ(capture::curCapturable(), nullptr);
    EXPECT_EQ(capture::captureBank(), -1);
    EXPECT_EQ(palUsers(), baseUsers);
}

// (c) One sprite at the centre plus the kind's offset, drawn only while
// the centre lies in the kind's window; the frame goes up as it starts.
TEST_F(Creatures, TheSpriteIsDrawnWhileTheCentreIsInItsWindow) {
    openLevel();
    Actor* a = loose(120, 100);
    const auto camera = drune::systems::camera::cameraOffset;
    struct Case {
        int32_t x, y;  // the centre on screen
        bool drawn;
    };
    const Case cases[] = {{100, 80, true},  {-16, 80, true},  {-17, 80, false}, {335, 80, true},
                          {336, 80, false}, {100, -13, true}, {100, -14, false}, {100, 198, true},
                          {100, 199, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        a->body.x = (camera.x + c.x - 8) * 256;
        a->body.y = (camera.y + c.y - 8) * 256;
        drune::objs::objNum = 256;
        TestCreatureImpl.draw(a);
        ASSERT_EQ(drune::objs::objNum, c.drawn ? 255 : 256);
        if (!c.drawn) continue;
        const OBJ_ATTR& e = korri::kit::oamMem()[255];
        EXPECT_EQ(static_cast<int16_t>(e.attr0 >> 16), c.y - 19);
        EXPECT_EQ(static_cast<int16_t>(e.attr1 >> 16), c.x - 16);
        EXPECT_EQ(e.attr2, of(a).words.attr2);
    }
    drune::objs::objNum = 0;
    a->body.x = (camera.x + 100) * 256;
    TestCreatureImpl.draw(a);
    EXPECT_EQ(drune::objs::objNum, 0) << "no entry left: not drawn";
}

uint32_t xorshift(uint32_t s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

// (d) The hurt animations alternate, or one is drawn by the low bit of the
// next random value; the hit sends the creature into its hurt state.
TEST_F(Creatures, HurtAnimationsAlternate) {
    openLevel();
    Actor* a = loose(120, 100, 100);
    struct Case {
        uint16_t before;
        uint32_t seed;
        uint16_t after;
    };
    uint32_t even = 1, odd = 1;
    // The impact sound draws first, then the animation.
    while (xorshift(xorshift(even)) & 1) ++even;
    while (!(xorshift(xorshift(odd)) & 1)) ++odd;
    const Case cases[] = {{kHurtA, 0, kHurtB}, {kHurtB, 0, kHurtA}, {kIdle, even, kHurtA}, {kIdle, odd, kHurtB}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        frames(3);  // past the sound's repeat guard
        actors::prop::startAnim(of(a).anim, c.before);
        if (c.seed) korri::utils::prngState = c.seed;
        of(a).state = 0;
        HitInfo h = shot(1);
        effects();
        EXPECT_EQ(TestCreatureImpl.hit(a, &h), creature::kHitTaken);
        EXPECT_EQ(anim(a), c.after);
        EXPECT_EQ(of(a).anim.frame, 0);
        EXPECT_EQ(of(a).state, kHurt);
        EXPECT_EQ(of(a).timer, 12);
        const std::vector<int> e = effects();
        ASSERT_EQ(e.size(), 1u);
        EXPECT_TRUE(e[0] >= 26 && e[0] <= 28) << e[0];
    }
}

// (d) The knockback: from a moving source, from a close attack, or away
// from where it faces; half as far sideways while a player rides it.
TEST_F(Creatures, KnockbackFollowsTheHit) {
    openLevel();
    Actor* bullet = make(&TestShotImpl, 300, 100);
    struct Case {
        const char* name;
        Vec2f sourceVel;  // with no source when both are 0 and useSource is false
        bool useSource;
        uint8_t kind;
        int64_t playerX;  // centre
        bool flipped, ridden;
        Vec2f push;
        bool flippedAfter;
    };
    const Case cases[] = {
        {"shot moving right", {1536, 512}, true, systems::actors::hkShot, 40, true, false, {512, 128 - 256}, false},
        {"shot moving left", {-1536, 0}, true, systems::actors::hkShot, 40, false, false, {-512, -256}, true},
        {"shot moving left, ridden", {-1536, 0}, true, systems::actors::hkShot, 40, false, true, {-256, -256}, true},
        {"slash from the left", {}, false, systems::actors::hkSlash, 100, false, false, {768, 0}, false},
        {"drill from the right", {}, false, systems::actors::hkDrill, 140, true, false, {-768, 0}, true},
        {"still source, facing left", {0, 1024}, true, systems::actors::hkShot, 40, false, false, {-512, 0}, false},
        {"no source, flipped", {}, false, systems::actors::hkHyperBeam, 40, true, false, {512, -256}, true},
        {"no source, flipped, ridden", {}, false, systems::actors::hkHyperBeam, 40, true, true, {256, -256}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Actor* a = loose(120, 100, 100, c.flipped);
        of(a).vel = {100, 0};
        __builtin_memcpy(bullet->data, &c.sourceVel, sizeof c.sourceVel);
        placePlayer(c.playerX);
        player::state.ride = {};
        if (c.ridden) player::state.ride = systems::actors::ActorRef(a);
        HitInfo h{.kind = c.kind, .source = c.useSource ? bullet : nullptr, .damage = 1};
        TestCreatureImpl.hit(a, &h);
        const bool closeAttack = !c.useSource && (c.kind == systems::actors::hkSlash || c.kind == systems::actors::hkDrill);
        EXPECT_EQ(of(a).vel.x, (closeAttack ? 0 : 100) + c.push.x);
        EXPECT_EQ(of(a).vel.y, c.push.y);
        EXPECT_EQ(creature::flipped(of(a)), c.flippedAfter);
        player::state.ride = {};
        systems::actors::destroyActor(a);
    }
}

// (e) A kill counts for the player only with the player's own weapons;
// shards drop once per entity; the record waits 600 frames (1 with
// parameter bit 16).
TEST_F(Creatures, ADefeatCountsTheKillAndDropsShardsOncePerEntity) {
    struct Case {
        uint8_t kind;
        bool counts;
    };
    const Case cases[] = {{systems::actors::hkShot, true},       {systems::actors::hkSlash, true},
                          {systems::actors::hkDrill, true},      {systems::actors::hkHyperBeam, false},
                          {systems::actors::hkHurts, false},     {systems::actors::hkOwnerlessShot, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        nextCase();
        openLevel();
        Actor* a = loose(120, 100, 10);
        HitInfo h{.kind = c.kind, .damage = 10, .player = 1};
        EXPECT_EQ(TestCreatureImpl.hit(a, &h), creature::kHitDefeated);
        EXPECT_EQ(a->impl, nullptr);
        EXPECT_EQ(accolades::accoladeStats[1].kills, c.counts ? 1 : 0);
        EXPECT_TRUE(played(57));
    }

    for (const uint32_t bit16 : {0u, 1u << 16}) {
        SCOPED_TRACE(bit16);
        nextCase();
        openLevel();
        actors::shard::numberShardIndexes(kLevel);
        sp::Spawner* s = record(120, 100, bit16 | 6u << 8);
        for (int round = 0; round < 2; ++round) {
            Actor* a = s->actor;
            ASSERT_NE(a, nullptr);
            const int before = liveOf(&actors::shard::DroppedShardImpl);
            HitInfo h = shot(6);
            EXPECT_EQ(TestCreatureImpl.hit(a, &h), creature::kHitDefeated);
            EXPECT_EQ(s->actor, nullptr);
            EXPECT_EQ(s->respawnDelay, bit16 ? 1 : 600);
            EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl) - before, round == 0 ? 3 : 0) << round;
            sp::doSpawn(s, {0, 0});
        }
    }
}

// (f) Capturable at the kind's health and below, with the warp bolt held,
// the gun, the charge shot up and the warp bolt selected.
TEST_F(Creatures, AWeakCreatureBecomesCapturableWithTheWarpBoltReady) {
    struct Case {
        const char* name;
        int64_t healthAfter;
        bool held, gun, selected;
        bool capturable;
    };
    const Case cases[] = {
        {"at 6", 6, true, true, true, true},       {"at 1", 1, true, true, true, true},
        {"at 7", 7, true, true, true, false},      {"no warp bolt", 6, false, true, true, false},
        {"no gun", 6, true, false, true, false},   {"power shot selected", 6, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel();
        readyWarpBolt();
        if (!c.held) std::memset(savedata::sav.pickupHave, 0, sizeof savedata::sav.pickupHave);
        if (!c.gun) player::setStateNoGun();
        if (!c.selected) savedata::sav.chargeShotMode = actors::chargeshot::cmPowerShot;
        Actor* a = loose(120, 100, static_cast<int>(c.healthAfter + 15));
        const int users = palUsers();
        HitInfo h = shot(15);
        EXPECT_EQ(TestCreatureImpl.hit(a, &h), creature::kHitTaken);
        EXPECT_EQ(capture::curCapturable() == a, c.capturable);
        EXPECT_EQ(palUsers(), c.capturable ? users - 1 : users);
        if (c.capturable) {
            EXPECT_EQ(actors::prop::bankOf(of(a).words), capture::captureBank());
        }
    }
}

// With two weakened creatures only the first flashes; the second becomes
// capturable on a later hit once the first is gone.
TEST_F(Creatures, OnlyOneCreatureFlashesAtATime) {
    openLevel();
    readyWarpBolt();
    Actor* first = loose(100, 100, 20);
    Actor* second = loose(160, 100, 20);
    HitInfo h = shot(15);
    TestCreatureImpl.hit(first, &h);
    TestCreatureImpl.hit(second, &h);
    EXPECT_EQ(capture::curCapturable(), first);
    EXPECT_EQ(actors::prop::bankOf(of(second).words), gfx::palBank(gfx::palUsages[28]));
    systems::actors::destroyActor(first);
    HitInfo tap = shot(1);
    TestCreatureImpl.hit(second, &tap);
    EXPECT_EQ(capture::curCapturable(), second);
    EXPECT_EQ(actors::prop::bankOf(of(second).words), capture::captureBank());
}

// (g) The capture: the record waits, the creature goes, its silhouette
// rises from where it stood and its species is recorded.
TEST_F(Creatures, ACaptureLeavesTheEffectAndRecordsTheSpecies) {
    for (const uint32_t bit16 : {0u, 1u << 16}) {
        SCOPED_TRACE(bit16);
        nextCase();
        openLevel();
        sp::Spawner* s = record(120, 100, bit16 | 18u << 8 | 1u);
        Actor* a = s->actor;
        ASSERT_NE(a, nullptr);
        actors::prop::startAnim(of(a).anim, kHurtB);
        const Vec2f centre = creature::centreOf(a);
        TestCreatureImpl.capture(a);
        EXPECT_EQ(a->impl, nullptr);
        EXPECT_EQ(s->respawnDelay, bit16 ? 1 : 600);
        EXPECT_TRUE(savedata::sav.capturedSpecies & (1u << kSpecies));
        Actor* e = nthOf(&actors::captureeffect::CaptureEffectImpl, 0);
        ASSERT_NE(e, nullptr);
        const auto& fx = systems::actors::dataOf<actors::captureeffect::CaptureEffect>(e);
        EXPECT_EQ(fx.graphic, kGraphic);
        EXPECT_EQ(fx.frame, 32) << "the frame it showed";
        EXPECT_TRUE(fx.words.attr1 & actors::prop::kHFlip);
        EXPECT_EQ(e->body.x + 16 * 256, centre.x);
        EXPECT_EQ(e->body.y + 16 * 256, centre.y - 2 * 256);
    }
}

// (h) The shrink: the effect takes the record, then the small form, which
// is made flipped as the creature was and runs its first update at once.
TEST_F(Creatures, AShrinkHandsTheRecordToTheSmallForm) {
    openLevel();
    sp::Spawner* s = record(120, 100, 18u << 8 | 1u);
    Actor* a = s->actor;
    const Vec2f centre = creature::centreOf(a);
    effects();
    TestCreatureImpl.shrink(a);
    EXPECT_TRUE(played(123));
    ASSERT_NE(s->actor, nullptr);
    EXPECT_EQ(s->actor->impl, &actors::shrinkeffect::ShrinkEffectImpl);
    int updates = 0;
    while (s->actor && s->actor->impl == &actors::shrinkeffect::ShrinkEffectImpl && updates < 40) {
        frame();
        ++updates;
    }
    ASSERT_NE(s->actor, nullptr);
    EXPECT_EQ(s->actor->impl, &TestSmallImpl);
    EXPECT_EQ(smallSeen.param, 1u);
    EXPECT_EQ(smallSeen.updates, 1);
    EXPECT_EQ(smallSeen.at.x, centre.x);
    EXPECT_EQ(smallSeen.at.y, centre.y - 2 * 256);
    EXPECT_EQ(*s->actor->backRef, s->actor);
}

// (i) Contact damage hurts every player it touches, both in the same frame
// in two-player play, and throws them away and up.
TEST_F(Creatures, ContactHurtsEveryPlayerItTouches) {
    openLevel(true);
    namespace mp = systems::multiplayer;
    tp::reset();
    Actor* a = loose(120, kFloorY - 8);
    tp::rec(0).body = {px(108), px(kFloorY - 27), 14, 27};  // centre 115: to the left
    tp::rec(1).body = {px(120), px(kFloorY - 27), 14, 27};  // centre 127: to the right
    creature::hurtPlayers(a, a->body);
    EXPECT_EQ(tp::tally().hurts[0], 1);
    EXPECT_EQ(tp::tally().hurts[1], 1);
    EXPECT_EQ(tp::rec(0).knockbackVel, (Vec2f{-512, -768}));
    EXPECT_EQ(tp::rec(1).knockbackVel, (Vec2f{512, -768}));
    tp::rec(1).body.x = px(128);  // touching edges do not overlap
    tp::rec(0).invulnTimer = tp::rec(1).invulnTimer = 0;  // the first hurt's invulnerability over
    creature::hurtPlayers(a, a->body);
    EXPECT_EQ(tp::tally().hurts[0], 2);
    EXPECT_EQ(tp::tally().hurts[1], 1);
}

TEST_F(Creatures, ContactHurtsTheSinglePlayerWhenDamageable) {
    openLevel();
    frames(3);  // the player lands
    Actor* a = loose(playerCentreX() + 3, kFloorY - 8);
    player::state.hasShield = true;
    player::state.shieldRegenTimer = player::state.invulnTimer = 0;
    creature::hurtPlayers(a, a->body);
    EXPECT_GT(player::state.shieldRegenTimer, 0) << "the shield took the bite";
    EXPECT_GT(player::state.invulnTimer, 0);
    EXPECT_EQ(player::state.mode, player::pmNormal);
    EXPECT_EQ(player::state.knockbackVel, (Vec2f{-512, -768}));
    player::state.knockbackVel = {};
    creature::hurtPlayers(a, a->body);
    EXPECT_EQ(player::state.knockbackVel, (Vec2f{})) << "not damageable while invulnerable";
}

}  // namespace
}  // namespace creaturetest
