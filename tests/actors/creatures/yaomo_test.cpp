// The yaomo family: the yaomo, its alpha and their small forms.
#include "actors/creatures/yaomo.h"

#include <gtest/gtest.h>

#include <string>

#include "../rides_fixture.h"
#include "actors/chargeshot.h"
#include "actors/creatures/miniyaomo.h"
#include "actors/cutline.h"
#include "actors/shard/counter.h"
#include "actors/shard/shard.h"
#include "drune/audio/groups.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "korri/graphics/gfxnames.h"
#include "korri/kit/obj_tile_manager.h"
#include "systems/capture.h"
#include "systems/dazefx.h"
#include "systems/debris.h"
#include "systems/splatfx.h"
#include "wendle/accolades.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace yaomotest {
namespace {

using namespace ridetest;
namespace yaomo = actors::yaomo;
namespace mini = actors::miniyaomo;
namespace mp = systems::multiplayer;
namespace sa = systems::actors;
using systems::actors::HitInfo;
using yaomo::YaomoData;

constexpr uint16_t kYaomoKind = 6;
constexpr int64_t kCentreY = kFloorY - 11;     // a yaomo's entity point on the floor
constexpr int64_t kMiniCentreY = kFloorY - 5;  // a small form's

// A thing in a charge's way: every hit kept; `answer` is what it returns.
std::vector<HitInfo> gHits;
uint32_t gAnswer = 0;
const char* thingName() { return "Thing"; }
void thingCreate(Actor* a, uint32_t flags) {
    a->body.w = 16;
    a->body.h = 16;
    a->flags = flags;
}
void nothing(Actor*) {}
uint32_t thingHit(Actor*, const HitInfo* h) {
    gHits.push_back(*h);
    return gAnswer;
}
constexpr ActorImpl ThingImpl = {
    .getName = thingName, .create = thingCreate, .destroy = nothing, .update = nothing, .draw = nothing,
    .hit = thingHit};

class Yaomo : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        gHits.clear();
        gAnswer = 0;
    }
    void openLevel(int64_t playerX, bool twoPlayers = false) {
        open(playerX, twoPlayers);
        openCaptureSys();
        openSplatFxSys();
        openDebrisSys();
        openDazeFxSys();
        openShardSys(kLevel);
        tp::reset();
        accolades::state = {};
        effects();
    }
    // Two players standing far off, out of sight: player 0 is moved where
    // a case needs him.
    void openTwo() {
        openLevel(600, true);
        park(0);
        park(1);
    }
    static void park(int p) { tp::rec(p).body = {px(480 + 20 * p), px(20), 14, 27}; }
    static void stand(int p, int64_t centreX, int64_t feet, int32_t w = 14, int32_t h = 27) {
        tp::rec(p).body = {px(centreX - w / 2), px(feet - h), w, h};
    }
    static YaomoData& of(Actor* a) {
        return a->impl == &yaomo::YaomoImpl || a->impl == &yaomo::YaomoAlphaImpl ? yaomo::dataOf(a) : mini::dataOf(a);
    }
    static uint16_t anim(Actor* a) { return actors::prop::animId(of(a).anim); }
    static bool facesRight(Actor* a) { return of(a).words.attr1 & actors::prop::kHFlip; }
    static void face(Actor* a, bool right) {
        if (right)
            of(a).words.attr1 |= actors::prop::kHFlip;
        else
            of(a).words.attr1 &= ~actors::prop::kHFlip;
    }
    static HitInfo hit(uint8_t kind, int64_t damage, Actor* source = nullptr) {
        return {.kind = kind, .source = source, .damage = damage, .player = 0};
    }
    static Actor* yaomoAt(int64_t x, bool right, const ActorImpl* kind = &yaomo::YaomoImpl) {
        return make(kind, x, kindIsSmall(kind) ? kMiniCentreY : kCentreY, right ? 1 : 0);
    }
    static bool kindIsSmall(const ActorImpl* k) { return k == &mini::MiniYaomoImpl || k == &mini::MiniYaomoAlphaImpl; }
    // Frames until the actor is in `state` or gone (at most `limit`).
    static int until(Actor* a, uint8_t state, int limit = 600) {
        int n = 0;
        while (a->impl && of(a).state != state && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    // Runs the yaomo into a fast charge to the right.
    static void charging(Actor* a) {
        yaomo::makeAngry(a);
        for (int f = 0; f < 8; ++f) frame();
    }
};

// The sight span: the cell of the body's front edge and up to five cells
// ahead in the row 6 px above its feet, ended by the first solid cell (that
// cell counting). Looking left the cell next to the body is never tested.
// Only players at its height count; a shrunk player is unseen by the yaomo
// and seen by the alpha and the small forms.
TEST_F(Yaomo, ItSeesAPlayerAheadAtItsHeight) {
    struct Case {
        const char* name;
        const ActorImpl* kind;
        bool right;
        int64_t wall;     // cell column of a wall on the sight row, -1: none
        int64_t player;   // the player's centre x
        int64_t feet;     // the player's bottom row
        bool shrunk;
        bool seen;
    };
    // The body is x 142..178 (cells 8..11), its feet on row 192 (sight row 11).
    const Case cases[] = {
        {"right, five cells on", &yaomo::YaomoImpl, true, -1, 265, kFloorY, false, true},
        {"right, past the sixth", &yaomo::YaomoImpl, true, -1, 282, kFloorY, false, false},
        {"right, the next cell's wall", &yaomo::YaomoImpl, true, 12, 215, kFloorY, false, false},
        {"right, the wall's own cell", &yaomo::YaomoImpl, true, 12, 200, kFloorY, false, true},
        {"left, six cells on", &yaomo::YaomoImpl, false, -1, 40, kFloorY, false, true},
        {"left, the next cell is not tested", &yaomo::YaomoImpl, false, 7, 60, kFloorY, false, true},
        {"left, a wall two cells off", &yaomo::YaomoImpl, false, 6, 60, kFloorY, false, false},
        {"right, above its height", &yaomo::YaomoImpl, true, -1, 220, kFloorY - 27, false, false},
        {"right, behind it", &yaomo::YaomoImpl, true, -1, 120, kFloorY, false, false},
        {"yaomo, a shrunk player", &yaomo::YaomoImpl, true, -1, 220, kFloorY, true, false},
        {"alpha, a shrunk player", &yaomo::YaomoAlphaImpl, true, -1, 220, kFloorY, true, true},
        {"mini, a full-size player", &mini::MiniYaomoImpl, true, -1, 200, kFloorY, false, true},
        {"mini, a shrunk player", &mini::MiniYaomoImpl, true, -1, 200, kFloorY, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.wall >= 0) map.fill(static_cast<int>(c.wall), 11, static_cast<int>(c.wall), 11, 1);
        openTwo();
        Actor* a = yaomoAt(160, c.right, c.kind);
        tp::setShrunk(0, c.shrunk);
        stand(0, c.player, c.feet, c.shrunk ? 8 : 14, c.shrunk ? 10 : 27);
        const bool seen = kindIsSmall(c.kind) ? mini::checkSeenPlayer(a, !c.right) : yaomo::checkSeenPlayer(a, !c.right);
        EXPECT_EQ(seen, c.seen);
    }
}

// A player seen ahead: it stamps for 18 frames, charges, runs into the wall,
// lies dazed under the stars (blinking for their last frames, gone 21
// frames before it gets up), recovers, and turns away from the wall.
TEST_F(Yaomo, AnEncounterFrameByFrame) {
    map.fill(20, 0, 31, 11, 1);
    openTwo();
    Actor* a = yaomoAt(160, true);
    stand(0, 230, kFloorY);
    std::string trace;
    char last = 0;
    int run = 0;
    int starsAt = -1, blinkAt = -1, starsGoneAt = -1;
    int64_t upAt = -1;
    std::vector<int> sounds;
    for (int f = 0; f < 420 && a->impl; ++f) {
        frame();
        if (of(a).state == yaomo::ysCharge) park(0);  // out of the way
        for (int s : effects()) sounds.push_back(s);
        const YaomoData& y = of(a);
        if (y.dazeStars && starsAt < 0) starsAt = f;
        if (y.dazeStars && y.dazeStars->state == systems::dazefx::dsBlinking && blinkAt < 0) blinkAt = f;
        if (starsAt >= 0 && !y.dazeStars && starsGoneAt < 0) starsGoneAt = f;
        if (y.state == yaomo::ysIdle && starsAt >= 0 && upAt < 0) upAt = left(a) + a->body.w;
        const char s = static_cast<char>('0' + y.state);
        if (s != last && last) {
            trace += std::string(1, last) + "x" + std::to_string(run) + " ";
            run = 0;
        }
        last = s;
        ++run;
    }
    trace += std::string(1, last) + "x" + std::to_string(run);
    // alert 18, charge until the wall, stunned 22 + 180 + 9, idle 10, turn 18
    EXPECT_EQ(trace.substr(0, 5), "3x18 ");
    const size_t stun = trace.find("5x");
    ASSERT_NE(stun, std::string::npos) << trace;
    EXPECT_EQ(trace.substr(stun, 22), "5x211 0x10 2x18 0x12 1") << trace;
    EXPECT_FALSE(facesRight(a)) << "turned away from the wall";
    EXPECT_EQ(upAt, 320 - 13) << "thrown back from the wall";
    const std::vector<int> expected = {11, 14, 12};
    EXPECT_EQ(std::vector<int>(sounds.begin(), sounds.begin() + 3), expected) << "alert, charge, crash";
    EXPECT_GT(starsAt, 0);
    EXPECT_EQ(starsGoneAt - blinkAt, 79 - 21) << "blinking from 79 frames left, gone at 21";
}

// At charging speed its hide turns the player's shots: a bullet does
// nothing, a charge shot, a slash, the drill, the beam or a crush still
// hurt. The flag holds through the hurt and the charge after it and goes
// with the next crash.
TEST_F(Yaomo, ShotsGlanceOffAFastCharge) {
    struct Case {
        const char* name;
        uint8_t kind;
        bool chargeShot;
        bool hurts;
    };
    const Case cases[] = {{"a bullet", sa::hkShot, false, false},
                          {"a charge shot", sa::hkShot, true, true},
                          {"a slash", sa::hkSlash, false, true},
                          {"the drill", sa::hkDrill, false, true},
                          {"the beam", sa::hkHyperBeam, false, true},
                          {"a kick", 7, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        map.fill(28, 0, 31, 11, 1);
        openTwo();
        Actor* a = yaomoAt(100, true);
        charging(a);
        ASSERT_TRUE(a->flags & sa::afArmoured);
        Actor* shot = c.chargeShot ? make(&actors::chargeshot::ChargeShotImpl, 400, 100) : nullptr;
        const HitInfo h = hit(c.kind, 6, shot);
        EXPECT_EQ(yaomo::YaomoImpl.hit(a, &h), 0u);
        EXPECT_EQ(of(a).health, c.hurts ? yaomo::kHealth - 6 : yaomo::kHealth);
        EXPECT_EQ(of(a).state, c.hurts ? yaomo::ysHurt : yaomo::ysCharge);
        if (!c.hurts) continue;
        EXPECT_EQ(until(a, yaomo::ysCharge), 20) << "charges again after the hurt";
        EXPECT_TRUE(a->flags & sa::afArmoured);
        until(a, yaomo::ysStunned);
        EXPECT_FALSE(a->flags & sa::afArmoured) << "the crash ends it";
    }
}

// A hit from behind sets it turning when the hurt ends; a hit while it is
// calm from the front makes it charge straight after the hurt.
TEST_F(Yaomo, AHitFromBehindTurnsItAHitFromAheadMakesItCharge) {
    for (const bool behind : {true, false}) {
        SCOPED_TRACE(behind ? "behind" : "ahead");
        nextCase();
        openTwo();
        Actor* a = yaomoAt(200, true);
        stand(0, behind ? 120 : 280, 40);
        const HitInfo h = hit(sa::hkShot, 6);
        yaomo::YaomoImpl.hit(a, &h);
        EXPECT_EQ(of(a).turnPending, behind);
        EXPECT_TRUE(of(a).angry);
        EXPECT_EQ(until(a, behind ? yaomo::ysTurn : yaomo::ysCharge), 20);
        if (behind) {
            EXPECT_FALSE(facesRight(a));
            EXPECT_EQ(anim(a), korri::graphics::animYaomoQuickTurn);
            EXPECT_EQ(until(a, yaomo::ysAlert), 10) << "still angry: it alerts after the quick turn";
        }
    }
}

// The charge hits every actor it runs into that contact attacks reach
// (damage 30, 42 from the alpha); an obstructive one stops it unless the hit
// defeated it, one without the contact bit stops it all the same (another
// yaomo). A charge that starts inside an obstructive actor runs on through it.
TEST_F(Yaomo, ItsChargeHitsWhatItRunsInto) {
    struct Case {
        const char* name;
        const ActorImpl* kind;
        uint32_t flags;
        uint32_t answer;
        int hits;
        int32_t damage;
        bool stops;
    };
    const uint32_t contact = sa::afHitByContact, obstructive = sa::afObstructive;
    const Case cases[] = {
        {"contact", &yaomo::YaomoImpl, contact, 0, 1, 30, false},
        {"contact, from the alpha", &yaomo::YaomoAlphaImpl, contact, 0, 1, 42, false},
        {"obstructive with contact", &yaomo::YaomoImpl, contact | obstructive, 0, 1, 30, true},
        {"obstructive, defeated", &yaomo::YaomoImpl, contact | obstructive, 2, 1, 30, false},
        {"obstructive only", &yaomo::YaomoImpl, obstructive, 0, 0, 0, true},
        {"the small form, defeated", &mini::MiniYaomoImpl, contact | obstructive, 2, 1, 30, false},
        {"the small form, obstructive only", &mini::MiniYaomoImpl, obstructive, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        openTwo();
        gHits.clear();
        gAnswer = c.answer;
        Actor* a = yaomoAt(100, true, c.kind);
        make(&ThingImpl, 200, kFloorY - 16, c.flags);
        of(a).state = yaomo::ysAlert;
        of(a).timer = 1;
        until(a, yaomo::ysStunned, 80);
        ASSERT_EQ(static_cast<int>(gHits.size()) >= c.hits, true);
        if (c.hits) {
            EXPECT_EQ(gHits[0].kind, sa::hkHurts);
            EXPECT_EQ(gHits[0].source, a);
            EXPECT_EQ(gHits[0].damage, c.damage);
        }
        EXPECT_EQ(of(a).state == yaomo::ysStunned && left(a) < 200, c.stops);
    }

    // Another yaomo stops it; one it starts inside does not.
    for (const bool inside : {false, true}) {
        SCOPED_TRACE(inside ? "starting inside" : "running into");
        nextCase();
        map.fill(28, 0, 31, 11, 1);
        openTwo();
        Actor* a = yaomoAt(100, true);
        Actor* other = yaomoAt(inside ? 120 : 260, false);
        YaomoData& o = of(other);
        o.state = yaomo::ysStunned;  // lying still where it is
        o.timer = 1000;
        actors::prop::startAnim(o.anim, korri::graphics::animYaomoDazed);
        of(a).state = yaomo::ysAlert;
        of(a).timer = 1;
        frame();
        EXPECT_EQ(of(a).chargeClear, !inside);
        until(a, yaomo::ysStunned, 120);
        EXPECT_EQ(of(other).health, yaomo::kHealth) << "no contact bit: not hit";
        if (inside)
            EXPECT_GT(left(a), 300) << "through it to the wall";
        else
            EXPECT_LT(left(a), 260 - 18);
    }
}

// A full-size player stepping on it stops it (the mount sound, the mount
// reaction); one with the bucking bit alerts and charges instead. Its touch
// spares the rider and anyone for 20 frames after he gets off or after the
// daze ends; a shrunk rider counts as nobody for the reaction but still
// holds the grace.
TEST_F(Yaomo, RidersStopItOrSetItBucking) {
    for (const bool bucks : {false, true}) {
        SCOPED_TRACE(bucks ? "bucking" : "calm");
        nextCase();
        openTwo();
        Actor* a = make(&yaomo::YaomoImpl, 160, kCentreY, bucks ? yaomo::kBucksParam : 0);
        frames(2);
        of(a).state = yaomo::ysWalk;
        of(a).timer = 200;
        actors::prop::startAnim(of(a).anim, korri::graphics::animYaomoWalk);
        tp::rec(0).ride = sa::ActorRef(a);
        stand(0, 160, top(a) + 1);
        effects();
        frame();
        EXPECT_TRUE(played(133)) << "mounted";
        EXPECT_EQ(of(a).state, bucks ? yaomo::ysAlert : yaomo::ysIdle);
        EXPECT_EQ(anim(a), bucks ? korri::graphics::animYaomoAlert : korri::graphics::animYaomoMount);
        if (bucks) continue;
        const int64_t riderTop = tp::rec(0).body.y;
        frames(60);
        EXPECT_EQ(anim(a), korri::graphics::animYaomoRiddenWalk) << "walks on with him";
        EXPECT_NE(tp::rec(0).body.y, riderTop - 1000);
        EXPECT_EQ(tp::tally().hurts[0], 0);
        // He steps off beside its head: 20 frames of grace.
        tp::rec(0).ride = {};
        int hurtAfter = 0;
        for (int f = 0; f < 40 && tp::tally().hurts[0] == 0; ++f) {
            stand(0, (a->body.x >> 8) + 18, top(a) + 4);
            frame();
            ++hurtAfter;
        }
        EXPECT_EQ(hurtAfter, 20) << "the grace after getting off";
        EXPECT_EQ(anim(a), korri::graphics::animYaomoWalk);
    }

    // A shrunk rider: no reaction, but the grace holds while he is on it.
    nextCase();
    openTwo();
    Actor* a = yaomoAt(160, true);
    frames(2);
    tp::setShrunk(0, true);
    tp::rec(0).ride = sa::ActorRef(a);
    stand(0, 160, top(a) + 1, 8, 10);
    effects();
    frames(5);
    EXPECT_FALSE(played(133));
    EXPECT_EQ(of(a).contactGrace, 20);
    EXPECT_EQ(anim(a), korri::graphics::animYaomoIdle);

    // After the daze: the grace runs from the frame it gets up.
    nextCase();
    openTwo();
    a = yaomoAt(160, true);
    frames(2);
    yaomo::crash(a, of(a));
    until(a, yaomo::ysIdle, 400);
    EXPECT_EQ(of(a).contactGrace, 19);
}

// The alpha carries whoever stands on it and hurts him at once; one that
// cannot be hurt is carried sideways twice its move. A stunned alpha still
// hurts by touch. In liquid it sheds its rider and can no longer be stood on.
TEST_F(Yaomo, TheAlphaHurtsItsRiderAndShedsHimInLiquid) {
    openTwo();
    Actor* a = yaomoAt(160, false, &yaomo::YaomoAlphaImpl);
    frames(2);
    tp::rec(0).ride = sa::ActorRef(a);
    stand(0, 160, top(a) + 1);
    frame();
    EXPECT_EQ(tp::tally().hurts[0], 1);
    EXPECT_EQ(tp::rec(0).knockbackVel.y, -768);

    // Touching it while it lies dazed hurts too.
    nextCase();
    openTwo();
    a = yaomoAt(160, false, &yaomo::YaomoAlphaImpl);
    frames(2);
    yaomo::crash(a, of(a));
    frames(30);
    stand(0, (actors::creature::centreX(a->body) >> 8), top(a) + 4);
    frame();
    EXPECT_EQ(tp::tally().hurts[0], 1);

    // Into the pool: the rider is let go and its ride box is gone.
    nextCase();
    map.fill(12, 12, 19, 15, 0).fill(12, 13, 19, 13, 4);
    openTwo();
    a = yaomoAt(150, true, &yaomo::YaomoAlphaImpl);
    frames(2);
    tp::rec(0).ride = sa::ActorRef(a);
    of(a).vel.x = 200;
    a->body.x = px(190);
    until(a, yaomo::ysSinking, 60);
    EXPECT_EQ(of(a).state, yaomo::ysSinking);
    EXPECT_EQ(tp::rec(0).ride.get(), nullptr);
    EXPECT_FALSE(a->flags & sa::afRideable);
}

// In liquid it sinks with its rider, the sprite cut at the surface row,
// and is lost with its shards; a quick one comes back after 60 frames. A
// hit takes it out of the sinking, and the liquid takes it again.
TEST_F(Yaomo, ItSinksWithItsRiderAndIsLost) {
    map.fill(12, 12, 19, 15, 0).fill(12, 13, 19, 13, 4);
    levels::SpawnInfo& entity = add(kYaomoKind, 256, kCentreY - 40, yaomo::kQuickRespawnParam);
    // Near to the two-player stand-ins' camera, which stays at the origin.
    entity.nearRect = entity.farRect = {-300, -300, 500, 250};
    openLevel(300, true);
    actors::shard::numberShardIndexes(kLevel);
    park(0);
    park(1);
    Actor* a = actorOf(0);
    ASSERT_NE(a, nullptr);
    effects();
    until(a, yaomo::ysSinking, 60);
    ASSERT_EQ(of(a).state, yaomo::ysSinking);
    EXPECT_TRUE(played(8));
    EXPECT_TRUE(drune::audio::jingleSource &&
                drune::audio::currentJingleId ==
                    drune::audio::getData(drune::audio::bgmDrowningEnsis, drune::audio::musicStyleId).module);
    tp::rec(0).ride = sa::ActorRef(a);
    stand(0, 256, top(a) + 1);
    frame();
    EXPECT_EQ(of(a).cutLine, world::getCellHitbox(16, 13, 256, 4).top - 1) << "a row above the surface";
    const int32_t riderY = tp::rec(0).body.y, yaomoY = a->body.y;
    frames(40);
    EXPECT_EQ((tp::rec(0).body.y >> 8) - (riderY >> 8), (a->body.y >> 8) - (yaomoY >> 8)) << "the rider along";

    // Shot while sinking: hurt, then the liquid takes it again.
    const HitInfo h = hit(sa::hkShot, 6);
    yaomo::YaomoImpl.hit(a, &h);
    EXPECT_EQ(of(a).state, yaomo::ysHurt);
    effects();
    EXPECT_LT(until(a, yaomo::ysSinking, 30), 30);
    EXPECT_TRUE(played(8));
    EXPECT_EQ(of(a).timer, 300);

    const int shards = liveOf(&actors::shard::DroppedShardImpl);
    int frames = 0;
    while (a->impl && frames < 400) {
        frame();
        ++frames;
    }
    EXPECT_EQ(a->impl, nullptr);
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl) - shards, 4);
    EXPECT_EQ(accolades::accoladeStats[0].kills, 0);
    EXPECT_EQ(systems::spawners::spawners[0].respawnDelay, 60);
}

// The cut line clears the rows of the uploaded frame from the surface down.
TEST_F(Yaomo, TheCutLineClearsTheSpriteBelowTheSurface) {
    openTwo();
    Actor* a = yaomoAt(160, true);
    YaomoData& y = of(a);
    const uint8_t* tiles = korri::kit::obj_tile_manager::objTileMem(actors::prop::tileOf(y.words));
    const auto rowInk = [tiles](int row) {
        int ink = 0;
        for (int col = 0; col < 8; ++col)
            for (int b = 0; b < 4; ++b) ink += tiles[((row >> 3) * 8 + col) * 32 + (row & 7) * 4 + b] != 0;
        return ink;
    };
    const int64_t spriteTop = (actors::creature::centreY(a->body) >> 8) - 36;
    for (const int64_t cut : {spriteTop + 40, spriteTop, spriteTop + 64}) {
        y.cutLine = cut;
        frame();
        int below = 0, above = 0;
        for (int r = 0; r < 64; ++r) (r >= cut - spriteTop ? below : above) += rowInk(r);
        if (cut == spriteTop + 40) {
            EXPECT_EQ(below, 0) << "nothing below the surface";
            EXPECT_GT(above, 0);
        } else {
            EXPECT_GT(above + below, 0) << "a line on its edges cuts nothing";
        }
    }
}

// ---- the small forms

// The small forms: a full-size rider squashes one in ten updates and is
// carried 8 px down (no kill, no shards); a full-size player touching one is
// knocked back, never hurt, and stops a charging one; a shrunk player is
// hurt; shot dead it counts a kill and drops nothing.
TEST_F(Yaomo, TheSmallForms) {
    for (const ActorImpl* kind : {&mini::MiniYaomoImpl, &mini::MiniYaomoAlphaImpl}) {
        SCOPED_TRACE(kind->getName());
        nextCase();
        openTwo();
        Actor* m = yaomoAt(160, true, kind);
        frames(2);
        tp::rec(0).ride = sa::ActorRef(m);
        stand(0, 160, top(m) + 1);
        const int64_t feet = (tp::rec(0).body.y >> 8) + 27;
        effects();
        int updates = 0;
        while (m->impl && updates < 30) {
            frame();
            ++updates;
        }
        EXPECT_EQ(updates, 10);
        const std::vector<int> sounds = effects();
        EXPECT_EQ(sounds.front(), 133) << "stepped on";
        EXPECT_EQ(sounds.back(), 57) << "gone";
        EXPECT_EQ((tp::rec(0).body.y >> 8) + 27 - feet, 8) << "carried down";
        EXPECT_EQ(accolades::accoladeStats[0].kills, 0);
    }

    struct Touch {
        const char* name;
        bool shrunk;
        bool charging;  // at him, else walking away from him
        int hits;
        uint8_t after;
    };
    for (const Touch& c : {Touch{"full-size, walked away from", false, false, 0, yaomo::ysWalk},
                           Touch{"full-size, charged at", false, true, 0, yaomo::ysStunned},
                           Touch{"shrunk", true, false, 1, yaomo::ysWalk}}) {
        SCOPED_TRACE(c.name);
        nextCase();
        openTwo();
        Actor* m = yaomoAt(160, !c.charging, &mini::MiniYaomoImpl);  // body x 151..169, its box 156..164
        frames(2);
        YaomoData& d = of(m);
        d.state = c.charging ? yaomo::ysCharge : yaomo::ysWalk;
        d.timer = 200;
        tp::setShrunk(0, c.shrunk);
        // Just inside its contact box, left of its centre: at its back, out
        // of its sight, or ahead of its charge to the left.
        const int64_t at = c.charging ? 146 : c.shrunk ? 153 : 152;
        stand(0, at, kFloorY, c.shrunk ? 8 : 14, c.shrunk ? 10 : 27);
        frame();
        EXPECT_EQ(tp::tally().hurts[0], c.hits);
        EXPECT_EQ(tp::rec(0).knockbackVel.x, -384);
        EXPECT_EQ(tp::rec(0).knockbackVel.y, -512);
        EXPECT_EQ(d.state, c.after);
    }

    nextCase();
    openTwo();
    Actor* m = yaomoAt(160, true, &mini::MiniYaomoImpl);
    const int shards = liveOf(&actors::shard::DroppedShardImpl);
    const HitInfo h = hit(sa::hkShot, mini::kHealth);
    EXPECT_EQ(mini::MiniYaomoImpl.hit(m, &h), actors::creature::kHitDefeated);
    EXPECT_EQ(m->impl, nullptr);
    EXPECT_EQ(accolades::accoladeStats[0].kills, 1);
    EXPECT_EQ(liveOf(&actors::shard::DroppedShardImpl), shards);
}

// A mini alpha offers its back only while its nearest player is full-size.
TEST_F(Yaomo, TheMiniAlphaCarriesNoShrunkPlayer) {
    openTwo();
    Actor* m = yaomoAt(160, true, &mini::MiniYaomoAlphaImpl);
    stand(0, 160, 120);
    frame();
    EXPECT_TRUE(m->flags & sa::afRideable);
    tp::setShrunk(0, true);
    frame();
    EXPECT_FALSE(m->flags & sa::afRideable);
}

}  // namespace
}  // namespace yaomotest
