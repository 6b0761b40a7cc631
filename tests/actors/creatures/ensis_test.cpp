#include "actors/creatures/ensis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../rides_fixture.h"
#include "actors/pickup.h"
#include "actors/playerrudodir.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "korri/graphics/gfxdata.h"
#include "korri/graphics/gfxnames.h"
#include "systems/capture.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace ensistest {
namespace {

using namespace ridetest;
namespace ensis = actors::ensis;
namespace mp = systems::multiplayer;
using ensis::EnsisData;
using ensis::EnsisImpl;
using systems::actors::HitInfo;

constexpr uint16_t kEnsisKind = 3;
constexpr uint16_t kAlphaKind = 4;
constexpr uint16_t kEggKind = 5;
constexpr int64_t kFeetY = kFloorY - 13;  // the entity point: the body (11 px above it, 24 tall) stands on the floor

class Ensis : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        ensis::lastEnsisAttackTime = ensis::lastAlphaAttackTime = -1000;
    }
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCreatureSystems();
    }
    static EnsisData& of(Actor* a) { return ensis::dataOf(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static bool facesLeft(Actor* a) { return !(of(a).words.attr1 & actors::prop::kHFlip); }
    static void face(Actor* a, bool left) {
        if (left)
            of(a).words.attr1 &= ~actors::prop::kHFlip;
        else
            of(a).words.attr1 |= actors::prop::kHFlip;
    }
    // Holds the ensis where it stands, walking, without a pause in its sight.
    static void ready(Actor* a) {
        EnsisData& e = of(a);
        e.sightPause = 0;
        e.seen = false;
        e.turnPending = false;
    }
    static HitInfo hit(uint8_t kind, int64_t damage, int64_t player = 0) {
        return {.kind = kind, .source = nullptr, .damage = damage, .player = player};
    }
    // Live debris showing the ensis's frames: the halves of a slashed one.
    static int halves() {
        int n = 0;
        for (const auto& d : systems::debris::debris) n += d.life > 0 && d.graphic == korri::graphics::gfxEnsis;
        return n;
    }
    // Runs frames until the ensis is in `state` (at most `limit`).
    static int until(Actor* a, uint8_t state, int limit = 400) {
        int n = 0;
        while (a->impl && of(a).state != state && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
};

// The floor window: three cells ahead on the right from the cell after the
// body's right edge, on the left the three cells from two past the body's
// cell (the one next to it is never tested); a solid cell ends it, and the
// cell itself still counts. The player is seen where the window reaches.
TEST_F(Ensis, ItSeesThePlayerInAFloorWindowThatAWallEnds) {
    struct Case {
        const char* name;
        bool lookLeft;
        int64_t wallColumn;  // -1: none
        int64_t playerCell;  // the column the player's body is in
        bool seen;
    };
    // The ensis's body is x 152..168 (cells 9 and 10); its top's row is 10.
    const Case cases[] = {
        {"right, reaching three cells", false, -1, 13, true},
        {"right, the fourth cell is out", false, -1, 14, false},
        {"right, a wall ends it", false, 12, 13, false},
        {"right, the wall's own cell counts", false, 12, 12, true},
        {"left, reaching four cells", false, -1, 0, false},
        {"left, reaching to c0 - 4", true, -1, 5, true},
        {"left, beyond", true, -1, 4, false},
        {"left, a wall two cells off ends it", true, 7, 6, false},
        {"left, the untested cell next to it", true, 8, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.wallColumn >= 0) map.fill(static_cast<int>(c.wallColumn), 9, static_cast<int>(c.wallColumn), 11, 1);
        openLevel(400);
        Actor* a = make(&EnsisImpl, 160, kFeetY);
        ASSERT_EQ(left(a), 152);
        player::state.body.x = px(c.playerCell * 16 + 1);
        player::state.body.y = px(kFloorY - player::state.body.h);
        EXPECT_EQ(ensis::checkSeenPlayer(a, c.lookLeft), c.seen);
    }
}

// Seen ahead, an empty-handed ensis crouches for 28 frames and leaps at the
// player; the next frame it is in the air at -3 px a frame and 2 px across.
TEST_F(Ensis, ItCrouchesAndLeapsAtAPlayerItSees) {
    openLevel(400);
    Actor* a = make(&EnsisImpl, 160, kFeetY);
    frames(3);
    face(a, false);
    ready(a);
    placePlayer(210);
    std::string trace;
    int crouched = 0, frameCount = 0;
    while (a->impl && of(a).state != ensis::esLeap && frameCount < 60) {
        frame();
        ++frameCount;
        crouched += of(a).state == ensis::esCrouch;
        if (trace.empty() || trace.back() != static_cast<char>('0' + of(a).state)) trace += static_cast<char>('0' + of(a).state);
    }
    EXPECT_EQ(trace.substr(trace.size() - 3), "045") << "idle, crouch, leap";
    EXPECT_EQ(crouched, 28);
    EXPECT_FALSE(facesLeft(a));
    EXPECT_EQ(of(a).vel.x, 512);
    EXPECT_EQ(anim(a), korri::graphics::animEnsisLeapStart);
    const int64_t y = top(a);
    frame();
    EXPECT_LT(top(a), y);
    EXPECT_LT(until(a, ensis::esIdle, 60), 60) << "lands";
    EXPECT_EQ(anim(a), korri::graphics::animEnsisLand);
    EXPECT_EQ(of(a).sightPause, 20);
}

// Two ensis seeing the player at once: the second, 50 frames of shared
// spacing away from the first's attack, forgets the sighting and starts its
// own crouch only once the spacing has passed; a carrying one waits only
// 30 frames, and it turns away from the player to leap off.
TEST_F(Ensis, TheSharedSpacingHoldsASecondEnsisBack) {
    struct Case {
        const char* name;
        bool carrying;
        int64_t spacing;
        bool towardPlayer;
    };
    const Case cases[] = {{"empty-handed", false, 50, true}, {"carrying", true, 30, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openLevel(400);
        Actor* first = make(&EnsisImpl, 120, kFeetY);
        Actor* second = make(&EnsisImpl, 250, kFeetY, c.carrying ? 2u << 2 : 0u);
        ASSERT_EQ(of(second).pickup.get() != nullptr, c.carrying);
        frames(3);
        face(first, false);
        face(second, true);
        ready(first);
        ready(second);
        of(first).timer = of(second).timer = 400;
        of(second).sightPause = 5;  // the first sees the player first
        placePlayer(184);           // in both windows
        int64_t started[2] = {-1, -1};
        for (int f = 0; f < 120 && started[1] < 0; ++f) {
            frame();
            for (int i = 0; i < 2; ++i) {
                Actor* e = i ? second : first;
                if (started[i] < 0 && e->impl && of(e).state == ensis::esCrouch)
                    started[i] = systems::world::state.globalTimer;
            }
            if (first->impl && of(first).state == ensis::esLeap) of(first).state = ensis::esHurt;  // keep it out of the way
        }
        ASSERT_GE(started[0], 0);
        ASSERT_GE(started[1], 0);
        EXPECT_GT(started[1] - started[0], c.spacing);
        EXPECT_LE(started[1] - started[0], c.spacing + 12);
        EXPECT_EQ(facesLeft(second), c.towardPlayer) << "the player is to its left";
    }
}

// A pickup the player owns is never carried; one it carries sits on its
// back, and touched it is collected while the ensis walks on without it.
TEST_F(Ensis, ItCarriesAPickupThePlayerHasNotGot) {
    openLevel(400);
    savedata::setBit(savedata::sav.pickupHave, 3);
    Actor* owned = make(&EnsisImpl, 100, kFeetY, 4u << 2);
    EXPECT_EQ(of(owned).pickup.get(), nullptr);
    Actor* a = make(&EnsisImpl, 160, kFeetY, 2u << 2);
    Actor* item = of(a).pickup.get();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(systems::actors::dataOf<actors::pickup::PickupItem>(item).pickupKind, 1);
    EXPECT_EQ(anim(a), korri::graphics::animEnsisCarry);
    frame();
    EXPECT_LT(top(item), top(a)) << "on its back";
    // Touched, the pickup is taken; its bite does not hurt a player it cannot
    // damage, and the ensis walks on empty-handed.
    frames(3);
    player::state.invincibilityLock = 1;
    for (int f = 0; f < 10 && of(a).pickup.get(); ++f) {
        player::state.body.x = item->body.x;
        player::state.body.y = item->body.y;
        frame();
    }
    EXPECT_EQ(of(a).pickup.get(), nullptr) << "collected off its back";
    EXPECT_NE(a->impl, nullptr);
}

// A full-size player standing on an ensis stops it; once he has jumped off
// it cannot hurt him for 20 frames. A shrunk rider (a second player in his
// mini form) sits on it while it walks, carried along.
TEST_F(Ensis, RidersStopItOrAreCarried) {
    openLevel(400, true);
    Actor* a = make(&EnsisImpl, 160, kFeetY);
    frames(2);
    of(a).state = ensis::esWalk;
    of(a).timer = 200;
    tp::rec(0).ride = systems::actors::ActorRef(a);
    tp::rec(0).body = {px(154), px(top(a) + 6 - 27), 14, 27};
    tp::rec(1).body = {px(400), px(kFloorY - 27), 14, 27};
    effects();
    frame();
    EXPECT_TRUE(played(133)) << "mounted";
    EXPECT_EQ(of(a).state, ensis::esRidden);
    frames(10);
    EXPECT_EQ(of(a).vel.x, 0);
    EXPECT_EQ(of(a).contactCooldown, 20);
    tp::rec(0).ride = {};
    frame();
    EXPECT_EQ(of(a).state, ensis::esIdle);
    EXPECT_EQ(of(a).contactCooldown, 19);
    int hurtAfter = 0;
    for (int f = 0; f < 30 && tp::tally().hurts[0] == 0; ++f) {
        tp::rec(0).body = {a->body.x, a->body.y, 14, 27};
        frame();
        ++hurtAfter;
    }
    EXPECT_EQ(hurtAfter, 19) << "the grace after jumping off";

    nextCase();
    openLevel(400, true);
    a = make(&EnsisImpl, 160, kFeetY);
    frames(2);
    face(a, true);
    of(a).state = ensis::esWalk;
    of(a).timer = 200;
    of(a).sightPause = 1000;
    tp::setShrunk(0, true);
    tp::rec(0).ride = systems::actors::ActorRef(a);
    tp::rec(0).body = {a->body.x, px(top(a) + ensis::kRiderTops[ensis::esWalk] - 10), 8, 10};
    tp::rec(1).body = {px(400), px(kFloorY - 27), 14, 27};
    const int64_t riderLeft = tp::rec(0).body.x >> 8, ensisLeft = left(a);
    frames(30);
    EXPECT_EQ(of(a).state, ensis::esWalk) << "a shrunk rider does not stop it";
    EXPECT_LT(left(a), ensisLeft) << "walking left";
    EXPECT_EQ((tp::rec(0).body.x >> 8) - riderLeft, left(a) - ensisLeft) << "carried along";
    EXPECT_EQ(tp::tally().hurts[0], 0);
}

// Deaths: liquid counts a kill for player 0 and drops shards; a crush
// counts none; a slash throws two halves of it and a slash splat.
TEST_F(Ensis, ItsDeathsByLiquidCrushAndBlade) {
    struct Case {
        const char* name;
        uint8_t kind;  // 0: drowned
        bool kill;
        bool halves;
    };
    const Case cases[] = {{"liquid", 0, true, false},
                          {"crushed", systems::actors::hkKills, false, false},
                          {"slashed", systems::actors::hkSlash, true, true},
                          {"sawn", 10, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.kind == 0) map.fill(9, 12, 10, 12, 4);  // a pool's surface under it
        add(kEnsisKind, 160, kFeetY);
        openLevel(300);
        actors::shard::numberShardIndexes(kLevel);
        Actor* a = actorOf(0);
        ASSERT_NE(a, nullptr);
        accolades::state = {};
        const int shards = liveOf(&actors::shard::DroppedShardImpl);
        if (c.kind == 0) {
            for (int f = 0; f < 30 && a->impl; ++f) frame();
        } else {
            const HitInfo h = hit(c.kind, ensis::kHealth);
            EXPECT_EQ(EnsisImpl.hit(a, &h), actors::creature::kHitDefeated);
        }
        EXPECT_EQ(a->impl, nullptr);
        EXPECT_EQ(accolades::accoladeStats[0].kills, c.kill ? 1 : 0);
        EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl) - shards, 3);
        EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
        EXPECT_EQ(halves(), c.halves ? 2 : 0);
    }
}

TEST_F(Ensis, ItDoesNotSpawnOverASolidCell) {
    map.fill(10, 10, 10, 10, 1);
    add(kEnsisKind, 160, kFeetY);
    add(kEnsisKind, 240, kFeetY);
    openLevel(400);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_NE(actorOf(1), nullptr);
}

// The egg wakes when a player is near, unless three ensis are about; it
// hatches an ensis that leaps out at once and takes the egg's record.
TEST_F(Ensis, TheEggHatchesOnlyWithFewEnsisAbout) {
    for (int about : {3, 2}) {
        SCOPED_TRACE(about);
        nextCase();
        add(kEggKind, 160, kFloorY - 16);
        openLevel(300);
        for (int i = 0; i < about; ++i) make(&EnsisImpl, 300 + 40 * i, kFeetY);
        Actor* egg = actorOf(0);
        ASSERT_NE(egg, nullptr);
        placePlayer(190);
        int f = 0;
        while (systems::actors::dataOf<ensis::EnsisEgg>(egg).state != ensis::egEmpty && f < 300) {
            frame();
            ++f;
        }
        const bool hatched = systems::actors::dataOf<ensis::EnsisEgg>(egg).state == ensis::egEmpty;
        EXPECT_EQ(hatched, about < 3);
        if (!hatched) continue;
        Actor* young = systems::spawners::spawners[0].actor;
        ASSERT_NE(young, nullptr);
        EXPECT_EQ(young->impl, &EnsisImpl);
        EXPECT_EQ(systems::spawners::spawners[0].disabledCount, 1);
        EXPECT_TRUE(of(young).seen);
        frame();
        EXPECT_EQ(of(young).state, ensis::esLeap);
    }
}

// A slash kills a hatching egg with the ensis inside; any other kill lets
// it jump out.
TEST_F(Ensis, KillingAHatchingEgg) {
    for (uint8_t kind : {systems::actors::hkSlash, systems::actors::hkShot}) {
        SCOPED_TRACE(kind);
        nextCase();
        add(kEggKind, 160, kFloorY - 16);
        openLevel(300);
        Actor* egg = actorOf(0);
        ensis::setState(egg, ensis::egHatching);
        const HitInfo h = hit(kind, 1);
        EXPECT_EQ(ensis::EnsisEggImpl.hit(egg, &h), actors::creature::kHitDefeated);
        EXPECT_EQ(egg->impl, nullptr);
        EXPECT_EQ(liveOf(&EnsisImpl), kind == systems::actors::hkSlash ? 0 : 1);
        EXPECT_EQ(systems::spawners::spawners[0].disabledCount, 1);
    }
}

// The alpha's differences from the ensis.
TEST_F(Ensis, TheAlphaDiffers) {
    openLevel(400);
    Actor* alpha = make(&ensis::EnsisAlphaImpl, 160, kFeetY, 2u << 2 | 2u << 10);
    Actor* plain = make(&EnsisImpl, 240, kFeetY, 2u << 10);
    EXPECT_STREQ(ensis::EnsisAlphaImpl.getName(), "EnsisAlpha");
    EXPECT_EQ(of(alpha).health, 30);
    EXPECT_EQ(of(alpha).pickup.get(), nullptr) << "never a pickup";
    EXPECT_EQ(alpha->flags, ensis::kAlphaFlags);
    EXPECT_FALSE(alpha->flags & systems::actors::afRideable);
    EXPECT_TRUE(ensis::isDocile(alpha)) << "any temper bit";
    EXPECT_FALSE(ensis::isDocile(plain)) << "only 1 is docile";
    EXPECT_EQ(korri::graphics::staticGfxData[ensis::kEnsisAlpha.graphic].paletteId, 30);
}

// What the alpha does where the ensis does not, side by side: it sees the
// cloaked second form, and it dies in a liquid cell it leaps up through.
TEST_F(Ensis, TheAlphaSeesTheCloakedAndDrownsRising) {
    for (const ActorImpl* kind : {&EnsisImpl, &ensis::EnsisAlphaImpl}) {
        const bool alpha = kind == &ensis::EnsisAlphaImpl;
        SCOPED_TRACE(kind->getName());
        nextCase();
        map.fill(9, 8, 10, 8, 4);  // a pool's surface in the air above it
        openLevel(400);
        player::links::rudodirise();
        ASSERT_NE(actors::playerrudodir::current(), nullptr);
        systems::actors::dataOf<actors::playerrudodir::PlayerRudodir>(actors::playerrudodir::current()).visibility = 0;
        ASSERT_TRUE(player::isInvisible());
        Actor* a = make(kind, 160, kFeetY);
        player::state.body.x = px(200);
        player::state.body.y = px(kFloorY - player::state.body.h);
        EXPECT_EQ(ensis::checkSeenPlayer(a, false), alpha) << "the cloaked player ahead";

        of(a).state = ensis::esLeap;
        a->body.y = px(136);
        of(a).vel.y = -768;
        frame();
        EXPECT_EQ(a->impl == nullptr, alpha) << "rising through the surface";
    }
}

}  // namespace
}  // namespace ensistest
