// The prison bot on the props' small level: its health by difficulty, what
// it sees, the burst (its timing, its rising pitch, its aims), when it may
// shoot at all, the hit in the back, the kick (a script's and its own), the
// wardens' talk, the docile bot, turning at walls, ledges and obstacles,
// its end (the freeze, the pieces, no shards), the capture and the level
// lines.
#include "actors/robots/prisonbot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../rides_fixture.h"
#include "actors/bullet.h"
#include "actors/captureeffect.h"
#include "actors/chargeshot.h"
#include "actors/playerrudodir.h"
#include "actors/robots/robots.h"
#include "actors/shard/shard.h"
#include "drune/audio/sounds.h"
#include "drune/systems.h"
#include "output/scenes/level_hooks.h"
#include "systems/capture.h"
#include "systems/cutscene.h"
#include "systems/debris.h"
#include "systems/explosions.h"
#include "wendle/accolades.h"
#include "wendle/savedata.h"

namespace prisonbottest {
namespace {

using namespace ridetest;
namespace pb = actors::prisonbot;
namespace mp = systems::multiplayer;
namespace robots = actors::robots;
using pb::PrisonBotImpl;
using systems::actors::HitInfo;

constexpr uint16_t kPrisonBotKind = 36;
constexpr int64_t kBotX = 200;  // its entity point: the body from x 188, 28 px wide (centre 202)
constexpr int64_t kBotY = kFloorY - 31;  // the body's feet on the floor (top 146, 46 tall)
constexpr int64_t kBotCentre = 202;

class PrisonBots : public RideTest {
protected:
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openBulletSys();
        openDebrisSys();
        openExplosionSys();
        openCaptureSys();
        openShardSys(kLevel);
        if (twoPlayers) testsupport::two_players::reset();
    }
    static Actor* bot(uint8_t role = pb::roPatrol) { return make(&PrisonBotImpl, kBotX, kBotY, pb::botParam(role)); }
    static pb::PrisonBot& of(Actor* a) { return pb::dataOf(a); }
    static bool facesLeft(Actor* a) { return of(a).words.attr1 & actors::prop::kHFlip; }
    static void face(Actor* a, bool left) {
        if (left != facesLeft(a)) of(a).words.attr1 ^= actors::prop::kHFlip;
    }
    static std::vector<Actor*> bullets() {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &actors::bullet::BulletImpl) out.push_back(a);
        return out;
    }
    static int debrisOf(uint16_t graphic) {
        int n = 0;
        for (const auto& d : systems::debris::debris) n += d.life > 0 && d.graphic == graphic;
        return n;
    }
    // Frames (at most `limit`) until the bot is in `state`.
    static int until(Actor* a, uint8_t state, int limit = 400) {
        int n = 0;
        for (; a->impl && of(a).state != state && n < limit; ++n) frame();
        return n;
    }
    std::vector<float> rates() {
        std::vector<float> out;
        for (const auto& c : audio->only("rate")) out.push_back(c.value * 1024);
        audio->take();
        return out;
    }
};

TEST_F(PrisonBots, ItIsMadeFacingThePlayerWithItsDifficultysHealth) {
    struct Case {
        uint8_t difficulty;
        int64_t playerX;
        uint8_t role;
        bool docileLine;
        int64_t health, pinch;
        bool left;
    };
    const Case cases[] = {
        {0, 100, pb::roPatrol, false, 36, 18, true},
        {1, 300, pb::roRudodirWarden, true, 66, 36, false},
        {2, 201, pb::roGuard, false, 66, 36, true},  // just left of the point 2 px right of it
        {1, 202, 6, false, 66, 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerX);
        nextCase();
        savedata::opts.difficulty = c.difficulty;
        pb::setPrisonBotsDocile(c.docileLine);
        openLevel(c.playerX);
        Actor* a = bot(c.role);
        EXPECT_STREQ(PrisonBotImpl.getName(), "PrisonBot");
        EXPECT_EQ(a->body, (drune::types::Body{px(188), px(kBotY - 15), 28, 46}));
        EXPECT_EQ(a->flags, 0x140A14u);
        EXPECT_EQ(of(a).health, c.health);
        EXPECT_EQ(pb::PrisonBotMaxHealth(), c.health);
        EXPECT_EQ(pb::PrisonBotPinchHealth(), c.pinch);
        EXPECT_EQ(of(a).role, c.role);
        EXPECT_EQ(of(a).docile, c.docileLine);
        EXPECT_EQ(facesLeft(a), c.left);
        EXPECT_EQ(of(a).words.attr1 & 0xC000u, 0xC000u);
        EXPECT_EQ(of(a).state, pb::bsIdle);
        EXPECT_EQ(of(a).timer, 30);
        EXPECT_EQ(of(a).targetPlayer, -1);
        EXPECT_EQ(pb::canWalkAround(a), c.role == pb::roPatrol);
    }
}

// Its sight: a level line 10 px above its feet from its centre, `range` px
// the way it faces; the player's body (and 10 px below it) must cross it.
TEST_F(PrisonBots, WhatItSees) {
    struct Case {
        const char* what;
        int64_t playerCentreX, playerFeet;
        bool left;
        bool cloaked = false;
        bool seen;
    };
    const Case cases[] = {
        {"ahead, on the floor", 260, kFloorY, false, false, true},
        {"at the range's end (his near edge 70 px ahead)", kBotCentre + 70 + 7, kFloorY, false, false, true},
        {"just past it", kBotCentre + 71 + 7, kFloorY, false, false, false},
        {"behind", 150, kFloorY, false, false, false},
        {"ahead facing left", 150, kFloorY, true, false, true},
        {"his feet 10 px above the sight line", 240, kFloorY - 20, false, false, true},
        {"his feet 11 px above it", 240, kFloorY - 21, false, false, false},
        {"above its head", 240, kFloorY - 50, false, false, false},
        {"cloaked", 240, kFloorY, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        openLevel(400);
        Actor* a = bot();
        face(a, c.left);
        standPlayer(c.playerCentreX, c.playerFeet);
        if (c.cloaked) {
            player::links::rudodirise();
            systems::actors::dataOf<actors::playerrudodir::PlayerRudodir>(actors::playerrudodir::current()).visibility = 0;
            ASSERT_TRUE(player::isInvisible());
        }
        EXPECT_EQ(pb::playerInRange(a, 0, 70), c.seen);
        EXPECT_EQ(pb::anyPlayerInRange(a, 70), c.seen);
    }
    // A dead player is never seen.
    nextCase();
    openLevel(400);
    Actor* a = bot();
    face(a, false);
    standPlayer(240, kFloorY);
    player::state.mode = player::pmDead;
    EXPECT_FALSE(pb::playerInRange(a, 0, 70));
}

// With shoot-on-sight a bot that sees the player stops and fires five
// bullets: the first as the long aiming picture ends, then one every third
// picture, sweeping down and back up, the pitch rising to twice the rate.
TEST_F(PrisonBots, ShootOnSightFiresABurstOfFive) {
    for (const bool left : {false, true}) {
        SCOPED_TRACE(left ? "facing left" : "facing right");
        nextCase();
        pb::setPrisonBotsShootOnSight(true);
        openLevel(left ? 150 : 255);
        Actor* a = bot();
        face(a, left);
        audio->take();
        frame();
        ASSERT_EQ(of(a).state, pb::bsShooting);
        EXPECT_EQ(effects(), (std::vector<int>{75}));
        std::vector<int> at;
        std::vector<Vec2f> velocities;
        std::vector<systems::actors::ActorRef> seen;  // a spent bullet's slot may come back as a new one
        for (int f = 1; f <= 80 && of(a).state == pb::bsShooting; ++f) {
            player::state.invulnTimer = 60;
            drune::audio::soundState.soundCooldown = 0;  // every request heard
            audio->take();
            frame();
            bool fired = false;
            for (Actor* b : bullets()) {
                if (std::any_of(seen.begin(), seen.end(), [b](const auto& r) { return r.get() == b; })) continue;
                seen.emplace_back(b);
                velocities.push_back(systems::actors::dataOf<actors::bullet::Bullet>(b).vel);
                EXPECT_TRUE(systems::actors::dataOf<actors::bullet::Bullet>(b).hostile);
                fired = true;
            }
            if (fired) {
                at.push_back(f);
                EXPECT_EQ(effects(), (std::vector<int>{21}));
            }
        }
        ASSERT_EQ(at.size(), 5u);
        // Pictures 0-2 show 2 frames each, picture 3 twelve: its last at 6 + 12.
        EXPECT_EQ(at[0], 2 + 2 + 2 + 12);
        for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 6) << i;
        const int d = left ? -1 : 1;
        const Vec2i vel[5] = {{6, 0}, {5, 1}, {4, 2}, {5, 1}, {6, 0}};
        for (size_t i = 0; i < velocities.size() && i < 5; ++i)
            EXPECT_EQ(velocities[i], (Vec2f{d * vel[i].x * 256, vel[i].y * 256})) << i;
        EXPECT_EQ(of(a).state, pb::bsIdle);
        EXPECT_EQ(of(a).timer, 12);
        EXPECT_EQ(of(a).alerted, 0);
    }
    // The rates of the five shots: 1228 rising to 2048.
    nextCase();
    pb::setPrisonBotsShootOnSight(true);
    openLevel(255);
    Actor* a = bot();
    face(a, false);
    rates();
    std::vector<float> all;
    for (int f = 0; f < 80; ++f) {
        player::state.invulnTimer = 60;
        drune::audio::soundState.soundCooldown = 0;
        frame();
        for (float r : rates()) all.push_back(r);
    }
    ASSERT_GE(all.size(), 6u);
    EXPECT_EQ(all[0], 1536) << "the burst's sound";
    EXPECT_EQ(std::vector<float>(all.begin() + 1, all.begin() + 6), (std::vector<float>{1228, 1432, 1636, 1840, 2048}));
}

// Whether a bot that sees the player shoots: only with shoot-on-sight, or at
// its pinch health; never while docile above it.
TEST_F(PrisonBots, ItShootsOnlyWithLeaveOrWhenPinched) {
    struct Case {
        const char* what;
        uint8_t difficulty;
        bool shootOnSight, docile;
        int64_t health;
        bool shoots;
    };
    const Case cases[] = {
        {"full health, no leave", 1, false, false, 66, false},
        {"with leave", 1, true, false, 66, true},
        {"docile with leave", 1, true, true, 66, false},
        {"pinched on normal", 1, false, false, 36, true},
        {"above the pinch on normal", 1, false, false, 37, false},
        {"pinched on easy", 0, false, false, 18, true},
        {"above the pinch on easy", 0, false, false, 19, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        savedata::opts.difficulty = c.difficulty;
        pb::setPrisonBotsShootOnSight(c.shootOnSight);
        openLevel(255);
        Actor* a = bot(pb::roGuard);
        face(a, false);
        of(a).docile = c.docile;
        of(a).health = c.health;
        EXPECT_EQ(pb::shouldStopToShoot(a), c.shoots);
        frame();
        EXPECT_EQ(of(a).state == pb::bsShooting, c.shoots);
    }
}

// A shot in the back: it flinches, turns to the shooter and, hunting him,
// shoots; a docile bot only turns to look.
TEST_F(PrisonBots, ShotInTheBackItTurnsAndShoots) {
    for (const bool docile : {false, true}) {
        SCOPED_TRACE(docile ? "docile" : "patrolling");
        nextCase();
        openLevel(100);
        Actor* a = bot();
        face(a, false);  // the player behind it
        of(a).docile = docile;
        Actor* shot = actors::bullet::fire({px(150), px(170)}, {px(6), 0}, -1, false, 0, 0);
        HitInfo h{.kind = systems::actors::hkShot, .source = shot, .damage = 2, .player = 0};
        EXPECT_EQ(PrisonBotImpl.hit(a, &h), robots::kHitTaken);
        systems::actors::destroyActor(shot);  // spent on it
        EXPECT_EQ(of(a).state, pb::bsHurt);
        EXPECT_EQ(of(a).timer, 18);
        EXPECT_EQ(of(a).turnPending, 1);
        EXPECT_EQ(of(a).alerted, docile ? 0 : 1);
        EXPECT_EQ(of(a).docile, docile ? 1 : 0);
        const uint16_t hurt = actors::prop::animId(of(a).anim);
        EXPECT_TRUE(hurt == 525 || hurt == 526) << hurt;
        EXPECT_EQ(until(a, pb::bsTurning), 18);
        EXPECT_TRUE(facesLeft(a)) << "turned at once, as the turn starts";
        const uint8_t next = docile ? pb::bsIdle : pb::bsShooting;
        EXPECT_LE(until(a, next, 12), 11);
        EXPECT_EQ(of(a).state, next);
    }
    // The hurt pictures take turns.
    nextCase();
    openLevel(100);
    Actor* a = bot();
    HitInfo h{.kind = systems::actors::hkShot, .damage = 1};
    PrisonBotImpl.hit(a, &h);
    const uint16_t first = actors::prop::animId(of(a).anim);
    PrisonBotImpl.hit(a, &h);
    EXPECT_EQ(actors::prop::animId(of(a).anim), first == 525 ? 526 : 525);
}

// A slash makes it go for that player; the drill also throws him off.
TEST_F(PrisonBots, MeleeHitsMarkTheirPlayer) {
    openLevel(180);
    Actor* a = bot();
    face(a, false);
    player::state.knockbackVel = {};
    HitInfo drill{.kind = systems::actors::hkDrill, .damage = 4, .player = 0};
    PrisonBotImpl.hit(a, &drill);
    EXPECT_EQ(of(a).targetPlayer, 0);
    EXPECT_EQ(of(a).turnPending, 1) << "he is behind it";
    EXPECT_EQ(of(a).timer, 5);
    EXPECT_EQ(player::state.knockbackVel, (Vec2f{-512, -512}));
    EXPECT_EQ(pb::getPlayerCenterX(a), playerCentreX());
}

// The kick lands as its fourth picture begins, on a player within 34 px
// ahead: 4 px a frame away and 3 up (2 and 2 from a docile bot), damage
// only while no script runs.
TEST_F(PrisonBots, KicksKnockBackAndHurtOnlyOutsideScripts) {
    struct Case {
        const char* what;
        bool script, docile;
        Vec2f knock;
        bool hurt;
    };
    const Case cases[] = {
        {"a script's kick", true, false, {1024, -768}, false},
        {"a script's kick, docile", true, true, {512, -512}, false},
        {"its own kick", false, false, {1024, -768}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        openLevel(kBotCentre + 25);
        Actor* a = bot();
        face(a, false);
        of(a).docile = c.docile;
        if (c.script) systems::cutscene::startScript(waitForever);
        pb::kick(a);
        EXPECT_EQ(of(a).state, pb::bsKicking);
        EXPECT_EQ(of(a).kickCooldown, 40);
        const int64_t invulnBefore = player::state.invulnTimer;
        player::state.vel = player::state.knockbackVel = {};
        audio->take();
        // The bot's own updates: the knockback is read before the player's.
        bool knocked = false;
        for (int f = 0; f < 40 && !knocked; ++f) {
            PrisonBotImpl.update(a);
            knocked = played(82);
        }
        ASSERT_TRUE(knocked);
        // Thrown (a living player curls up and rolls, taking the throw as his speed).
        const Vec2f thrown = {player::state.vel.x + player::state.knockbackVel.x,
                              player::state.vel.y + player::state.knockbackVel.y};
        EXPECT_EQ(thrown, c.knock);
        EXPECT_EQ(player::state.mode, c.hurt ? player::pmDead : player::pmRolling);
        // Without a shield a hurt is the end of him.
        EXPECT_EQ(player::state.invulnTimer > invulnBefore || player::state.mode == player::pmDead, c.hurt);
    }
    // Its own: a patroller kicks a player standing close ahead while it idles.
    nextCase();
    openLevel(kBotCentre + 25);
    Actor* a = bot();
    face(a, false);
    frame();
    EXPECT_EQ(of(a).state, pb::bsKicking);
    // A docile one does not.
    nextCase();
    pb::setPrisonBotsDocile(true);
    openLevel(kBotCentre + 25);
    a = bot();
    face(a, false);
    frames(40);
    EXPECT_NE(of(a).state, pb::bsKicking);
}

// A docile warden is talked to by a player within 30 px of it: its role's
// dialogue starts; a guard (role 5), a patroller and a warden that is not
// docile never become the player's interactor.
TEST_F(PrisonBots, DocileWardensTalkByTheirRole) {
    struct Case {
        uint8_t role;
        bool docile;
        const char* script;  // none: no talk
    };
    const Case cases[] = {
        {pb::roMineshaftEntranceWarden, true, "LunarPen_TalkToMineshaftEntranceWarden"},
        {pb::roMineshaftExitWarden, true, "LunarPen_TalkToMineshaftExitWarden"},
        {pb::roRudodirWarden, true, "LunarPen_TalkToRudodirWarden"},
        {pb::roBarrierWarden, true, "LunarPen_TalkToPrisonBarrierWarden"},
        {6, true, "LunarPen_TalkToMineshaftExitWarden"},
        {pb::roGuard, true, nullptr},
        {pb::roPatrol, true, nullptr},
        {pb::roRudodirWarden, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.role));
        nextCase();
        pb::setPrisonBotsDocile(c.docile);
        openLevel(kBotCentre + 14 + 30 + 7 - 1);  // his left edge 29 px right of its body
        Actor* a = bot(c.role);
        frames(5);  // he lands, then may talk
        const bool talks = c.script != nullptr;
        EXPECT_EQ(player::state.interactor.get() == a, talks);
        EXPECT_EQ(pb::canInteract(a), talks);
        host.clearLog();
        if (talks) {
            // The written script starts (it says its first line once the
            // dialogue box is up).
            PrisonBotImpl.interact(a);
            EXPECT_TRUE(systems::cutscene::scriptInProgress()) << c.script;
        }
    }
    // Out of the zone the slot is given back; destroyed, it is let go.
    nextCase();
    pb::setPrisonBotsDocile(true);
    openLevel(kBotCentre + 40);
    Actor* a = bot(pb::roBarrierWarden);
    frames(5);
    ASSERT_EQ(player::state.interactor.get(), a);
    placePlayer(kBotCentre + 14 + 30 + 7 + 2);
    frame();
    EXPECT_EQ(player::state.interactor.get(), nullptr);
    placePlayer(kBotCentre + 40);
    frame();
    ASSERT_EQ(player::state.interactor.get(), a);
    systems::actors::destroyActor(a);
    EXPECT_EQ(player::state.interactor.get(), nullptr);
}

// A docile bot keeps its peace under hits down to its pinch health, then
// hunts; the level lines reach live bots and those made later.
TEST_F(PrisonBots, TheLevelLinesAndTheDocileBot) {
    savedata::opts.difficulty = 1;
    openLevel(255);
    Actor* a = bot();
    Actor* b = make(&PrisonBotImpl, 80, kBotY, 0);
    output::scenes::hooks::setPrisonBotsDocile(true);
    EXPECT_EQ(of(a).docile, 1);
    EXPECT_EQ(of(b).docile, 1);
    EXPECT_EQ(of(bot()).docile, 1) << "made later";
    output::scenes::hooks::setPrisonBotsShootOnSight(true);
    EXPECT_TRUE(pb::prisonBotsShootOnSight());
    HitInfo h{.kind = systems::actors::hkShot, .damage = 29};
    PrisonBotImpl.hit(a, &h);
    EXPECT_EQ(of(a).docile, 1) << "37 left, above the pinch";
    h.damage = 1;
    PrisonBotImpl.hit(a, &h);
    EXPECT_EQ(of(a).docile, 0) << "36: pinched";
    EXPECT_EQ(of(a).alerted, 1);
    output::scenes::hooks::setPrisonBotsDocile(false);
    EXPECT_EQ(of(b).docile, 0);
    output::scenes::hooks::setPrisonBotsShootOnSight(false);
    EXPECT_FALSE(pb::prisonBotsShootOnSight());
}

// Where a patroller turns: a wall, a ledge, an obstructive actor ahead; a
// hunting one also with the player behind it.
TEST_F(PrisonBots, WhereItTurns) {
    struct Case {
        const char* what;
        int wallColumn = -1;     // a solid column of cells from row 8 down
        int gapColumn = -1;      // a hole in the floor
        bool obstacle = false;   // another bot 30 px ahead
        bool alerted = false;
        bool lifted = false;
        bool turns;
    };
    const Case cases[] = {
        {"open floor", -1, -1, false, false, false, false},
        {"a wall 15 px ahead", 13, -1, false, false, false, true},
        {"a hole ahead", -1, 14, false, false, false, true},
        {"a hole ahead while carried", -1, 14, false, false, true, false},
        {"a bot ahead", -1, -1, true, false, false, true},
        {"hunting, the player behind", -1, -1, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        if (c.wallColumn >= 0) map.fill(c.wallColumn, 0, c.wallColumn, 11, 1);
        if (c.gapColumn >= 0) map.fill(c.gapColumn, 12, c.gapColumn, 15, 0);
        openLevel(60);
        Actor* a = bot();
        face(a, false);
        if (c.obstacle) make(&PrisonBotImpl, kBotX + 30, kBotY, pb::botParam(pb::roGuard));
        of(a).alerted = c.alerted;
        if (c.lifted) a->flags |= systems::actors::afCarried;
        EXPECT_EQ(pb::shouldTurn(a), c.turns);
    }
}

// Beaten: the kill, the blast that freezes the game 3 then 7 frames, the
// record's wait; 6 frames later five large pieces and a small one fly off,
// and no shard falls.
TEST_F(PrisonBots, BeatenItBlowsUpIntoPiecesAndDropsNoShards) {
    add(kPrisonBotKind, kBotX, kBotY);
    openLevel(60);
    actors::shard::numberShardIndexes(kLevel);
    accolades::resetAccolades();
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->impl, &PrisonBotImpl);
    audio->take();
    HitInfo h{.kind = systems::actors::hkSlash, .damage = 100, .player = 0};
    EXPECT_EQ(PrisonBotImpl.hit(a, &h), robots::kHitDestroyed);
    EXPECT_EQ(of(a).state, pb::bsExploding);
    EXPECT_TRUE(played(59));
    EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 600);
    EXPECT_EQ(PrisonBotImpl.hit(a, &h), robots::kHitTaken) << "hits while it explodes do nothing";
    EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
    int f = 0;
    while (a->impl && f < 60) {
        frame();
        ++f;
    }
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_EQ(debrisOf(297), 5);
    EXPECT_EQ(debrisOf(298), 1);
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl), 0);
    EXPECT_EQ(liveOf(&actors::shard::DroppedBigShardImpl), 0);
}

// The pieces: at their places from the top-left, flying, mirrored in even
// ring records, on their animations.
TEST_F(PrisonBots, ThePiecesFlyFromTheirPlaces) {
    openLevel(60);
    systems::debris::debrisNext = 4;
    pb::doPrisonBotExplosion({px(100), px(50)});
    const struct {
        Vec2i at;
        uint16_t anim;
    } large[5] = {{{19, 15}, 515}, {{3, 21}, 516}, {{25, 36}, 517}, {{7, 36}, 517}, {{27, 21}, 516}};
    for (int i = 0; i < 5; ++i) {
        const auto& d = systems::debris::debris[4 + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(d.graphic, 297);
        EXPECT_EQ(d.motion, systems::debris::dmFlying);
        EXPECT_EQ(d.life, 200);
        EXPECT_EQ(actors::prop::animId(d.anim), large[i].anim);
        EXPECT_EQ((d.attr1 & actors::prop::kHFlip) != 0, (4 + i) % 2 == 0);
    }
    const auto& small = systems::debris::debris[9];
    EXPECT_EQ(small.graphic, 298);
    EXPECT_EQ(small.motion, systems::debris::dmBouncing);
    EXPECT_EQ(small.vel, (systems::debris::Vec2s{-512, -512}));
}

// Weakened while the warp bolt is ready it flashes; captured, species 12
// joins the zoo with its picture as the silhouette.
TEST_F(PrisonBots, AWeakenedBotIsCaptured) {
    openLevel(60);
    openChargeshotSys();
    savedata::setBit(savedata::sav.pickupHave, robots::kWarpBoltPickup);
    savedata::sav.upgradeBits = 0x3;
    savedata::sav.chargeShotMode = actors::chargeshot::cmWarpBolt;
    Actor* a = bot();
    of(a).health = 8;
    HitInfo h{.kind = systems::actors::hkShot, .damage = 1};
    PrisonBotImpl.hit(a, &h);
    EXPECT_NE(systems::capture::curCapturable(), a) << "7 left";
    PrisonBotImpl.hit(a, &h);
    ASSERT_EQ(systems::capture::curCapturable(), a);
    frame();
    EXPECT_EQ(PrisonBotImpl.capture(a), 0u);
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_TRUE(savedata::sav.capturedSpecies & (1u << pb::kSpecies));
    Actor* e = nthOf(&actors::captureeffect::CaptureEffectImpl, 0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(systems::actors::dataOf<actors::captureeffect::CaptureEffect>(e).graphic, 295);
}

}  // namespace
}  // namespace prisonbottest
