// The characters who follow the player on their own legs: the follow brain
// with the astronomer's and Rudodir's constants, the astronomer's modes and
// astral look, and Rudodir with his modes, cloak and parachute.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "actors/npcnowalk.h"
#include "actors/npcs/astronomer.h"
#include "actors/npcs/rudodir.h"
#include "actors/obsidian/obsidian.h"
#include "actors/playerrudodir.h"
#include "drune/systems/camera.h"
#include "korri/block.h"
#include "korri/graphics/gfxnames.h"
#include "npc_fixture.h"
#include "output/levelprocs/links.h"

namespace npctest {
namespace {

namespace gfx = korri::graphics;
namespace follow = actors::npcs::follow;
using namespace actors::npcs;
using actors::prop::animId;

// Returned by reference, so a test can plant a value in a register as well as read one.
uint16_t& reg(uint32_t r) { return korri::reg16(r); }

// One of the two characters the brain serves, as the tests need him.
struct Who {
    const char* name;
    const ActorImpl* impl;
    const follow::Rule* rule;
    int bodyH;
    // The two characters keep their Follower inside different data types. These captureless
    // functions find it, so one test body can serve both.
    follow::Follower& (*walk)(Actor*);
};
const Who kAstronomer = {"astronomer", &AstronomerImpl, &astronomerFollow, 29,
                         [](Actor* a) -> follow::Follower& { return astronomerOf(a).walk; }};
const Who kRudodir = {"Rudodir", &RudodirImpl, &rudodirFollow, 27,
                      [](Actor* a) -> follow::Follower& { return rudodirOf(a).walk; }};

// think() runs a single step of the brain and nothing else of the character, so a test sees one
// decision at a time. Tests of modes, drawing and landing use update() or frame() instead, which
// run the character's own code.
class Followers : public NpcTest {
protected:
    // Opens the level (unless open) and makes him in a mode standing on the
    // floor, his centre on column x, facing right, settled.
    Actor* make(const Who& who, int64_t x = 194, uint32_t mode = 0) {
        // A test that has already opened its level keeps it, and so do later passes of a loop. Map
        // changes made before the first make() are in place when this opens it.
        if (!systems::actors::actorSys) open(40);
        // The creation parameter holds the mode from bit 2 up and the facing in bit 0, which the
        // two read in opposite ways. The astronomer in mode 6 gets 6 << 2 | 1 = 25, Rudodir in
        // mode 5 gets 20, and both face right.
        const bool faceRightBit = who.impl == &AstronomerImpl;  // the astronomer's bit 0 faces him right
        Actor* a = systems::actors::createImpl(who.impl, {px(x), px(standingY(who.bodyH, -13))},
                                               mode << 2 | (faceRightBit ? 1 : 0));
        // Keeps him in the pool wherever a test puts him, such as column 420 in the catch-up test.
        a->flags |= systems::actors::afNeverDespawn;
        for (int i = 0; i < 10; ++i) update(a);
        follow::Follower& f = who.walk(a);
        // The ten updates above ran his brain too, so he may have turned or picked up speed. The
        // tests count on a first step taken from rest and facing right.
        f.facesLeft = f.wantsLeft = false;
        f.vx = f.vy = 0;
        // Throws away the sounds made so far, so that a test's first effects() holds its own
        // sounds alone.
        effects();
        return a;
    }
    // Positions are in 1/256 pixel but sizes in whole pixels, so half a width is w * 128. A body
    // 14 wide at pixel 193 has its centre on 200. The shift drops fractions: a height of 27 counts
    // as 13, not 13.5.
    static drune::types::Vec2i centre(const Actor* a) {
        return {static_cast<int32_t>((a->body.x + a->body.w * 128) >> 8),
                static_cast<int32_t>((a->body.y + a->body.h * 128) >> 8)};
    }
    // The player's centre at an offset from his, moving at vx.
    static drune::types::Vec2i playerAt(const Actor* a, int dx, int32_t vx = 0, int dy = 0) {
        // Writes the centre, the sideways speed and the flip straight into the player's state; the
        // player's body is not moved. The centre is returned so that it can go on to think() as
        // the target.
        auto& p = systems::player::state;
        p.center = {centre(a).x + dx, centre(a).y + dy};
        p.vel.x = vx;
        p.hflip = false;
        return p.center;
    }
    static follow::Step think(const Who& who, Actor* a, drune::types::Vec2i target,
                              follow::Goal goal = follow::Goal::player, bool stickClose = false) {
        return follow::step(a, who.walk(a), *who.rule, goal, target, stickClose);
    }
};

// ---------------------------------------------------------------- the brain

TEST_F(Followers, ChoosesToWaitWalkToOrRunPastThePlayer) {
    struct Case {
        const char* what;
        int offset;       // the player's centre from his, pixels
        int32_t playerVx;
        int dir;
    };
    // The offsets pin the edges of the bands. At 22 pixels he still counts as overlapping and
    // keeps moving, at 23 he waits, and by 41 he walks over. Inside the overlap a moving player
    // sends him the opposite way, and a still one leaves him his own direction, which is right
    // after make().
    const Case cases[] = {
        {"30 px right, still: waits", 30, 0, 0},
        {"30 px left, still: waits", -30, 0, 0},
        {"23 px right: waits", 23, 0, 0},
        {"41 px right: walks to him", 41, 0, 1},
        {"45 px left: walks to him", -45, 0, -1},
        {"overlapping, player walking right: runs left past him", 10, 256, -1},
        {"overlapping, player walking left: runs right past him", -10, -256, 1},
        {"overlapping, player still: keeps his way", 10, 0, 1},
        {"22 px right, still: keeps his way", 22, 0, 1},
    };
    for (const Who* who : {&kAstronomer, &kRudodir}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(who->name) + ": " + c.what);
            // Every case gets a new character, because speed, facing and the stuck direction would
            // otherwise carry over into the next decision.
            Actor* a = make(*who);
            const auto step = think(*who, a, playerAt(a, c.offset, c.playerVx));
            EXPECT_EQ(step.dir, c.dir);
            EXPECT_EQ(who->walk(a).vx, 32 * c.dir) << "speeds up from rest that way (or stays)";
            systems::actors::destroyActor(a);
        }
    }
}

TEST_F(Followers, ArrivesAtAPointWithinFivePixelsAcrossAndFifteenUp) {
    for (const Who* who : {&kAstronomer, &kRudodir}) {
        SCOPED_TRACE(who->name);
        Actor* a = make(*who);
        follow::Follower& f = who->walk(a);
        f.vx = 200;
        // (His centre lies half a pixel below the row centre() gives.)
        const drune::types::Vec2i c = centre(a);
        // Five pixels is still near enough to arrive. With the half pixel the point lies 14.5
        // above his centre, just inside fifteen. He brakes gradually, 200 - 64 = 136, rather than
        // stopping dead.
        EXPECT_EQ(think(*who, a, {c.x + 5, c.y - 14}, follow::Goal::point).dir, 0);
        EXPECT_EQ(f.vx, 136) << "brakes by 64";
        // Now the point is six pixels behind him, one too many. He is not turned round for it: the
        // direction stays the one he already faces.
        EXPECT_EQ(think(*who, a, {c.x - 6, c.y}, follow::Goal::point).dir, 1) << "runs on his way, even past it";
        systems::actors::destroyActor(a);
    }
}

// Obstacles one to four cells high in front of him (column 13; his centre
// on 194 faces it, his probes at 214), and the jump each gives.
TEST_F(Followers, JumpsEachObstacleByItsHeightAndWalksAwayFromOneTooHigh) {
    // The order must match the jumps array in the test body, which is indexed with these values.
    enum Jump { none, step, wall, high };
    struct Case {
        const char* what;
        int cells;        // the obstacle's height
        bool ledge;       // a one-way cell above him, before the wall
        int playerOffset;
        Jump jump;
        // The direction he is expected to remember after the step, 0 for none.
        int8_t stuckDir;
    };
    const Case cases[] = {
        {"a step", 1, false, 60, step, 0},
        {"two cells", 2, false, 60, wall, 0},
        {"three cells", 3, false, 60, high, 0},
        {"four cells and a ledge", 4, true, 60, high, 0},
        {"four cells, the player far", 4, false, 60, none, 0},
        {"four cells, the player within 22 px", 4, false, 20, none, -1},
    };
    // Opened before the loops because the obstacles are written into the open world's cells, not
    // into the map. make() then finds the level open and leaves it alone.
    open(40);
    for (const Who* who : {&kAstronomer, &kRudodir}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(who->name) + ": " + c.what);
            // All four rows are written for each case, so a taller wall from the case before is
            // cleared. For three cells, rows 9 to 11 become solid and row 8 is emptied.
            for (int row = 8; row < 12; ++row) systems::world::cellRef(13, row) = row >= 12 - c.cells ? 1 : 0;
            systems::world::cellRef(12, 9) = c.ledge ? 2 : 0;
            Actor* a = make(*who);
            follow::Follower& f = who->walk(a);
            const int32_t jumps[] = {0, who->rule->stepJump, who->rule->wallJump, who->rule->highJump};
            think(*who, a, playerAt(a, c.playerOffset));
            // Upward speed is negative. For a case without a jump the entry is 0, so he must stay
            // on the floor.
            EXPECT_EQ(f.vy, -jumps[c.jump]);
            EXPECT_EQ(f.vx, c.jump == none ? 32 : 0) << "a jump starts from a standstill";
            EXPECT_EQ(f.stuckDir, c.stuckDir);
            if (c.stuckDir != 0) {
                // The remembered direction outweighs his facing while the player is close. The
                // step at 23 pixels both gives him his own way back and clears the memory, so
                // these checks depend on their order.
                EXPECT_EQ(think(*who, a, playerAt(a, 20)).dir, -1) << "sent the other way while within 22 px";
                EXPECT_EQ(think(*who, a, playerAt(a, 23)).dir, 1) << "clear of the player: his own way again";
                EXPECT_EQ(f.stuckDir, 0);
            }
            systems::actors::destroyActor(a);
        }
    }
}

// After a jump the next waits 30 frames; Rudodir may jump in the frame his
// cooldown runs out, the astronomer one frame later.
TEST_F(Followers, WaitsOutTheJumpCooldown) {
    map.fill(13, 11, 13, 11, 1);
    for (const Who* who : {&kAstronomer, &kRudodir}) {
        SCOPED_TRACE(who->name);
        Actor* a = make(*who);
        follow::Follower& f = who->walk(a);
        const drune::types::Vec2i target = playerAt(a, 60);
        think(*who, a, target);
        ASSERT_LT(f.vy, 0);
        EXPECT_EQ(f.jumpCooldown, 30);
        int waited = 0;
        do {
            // Puts him back on the floor by hand after each step, so the cooldown is the one thing
            // left that can hold back the next jump. The limit of 40 ends the loop if he never
            // jumps again.
            f.vy = 0;
            f.onFloor = true;
            think(*who, a, target);
            ++waited;
        } while (f.vy == 0 && waited < 40);
        EXPECT_EQ(waited, who == &kAstronomer ? 31 : 30);
        systems::actors::destroyActor(a);
    }
}

TEST_F(Followers, IsPutOnHisTargetJustPastTheCatchUpDistanceAndBlinks) {
    for (const Who* who : {&kAstronomer, &kRudodir}) {
        SCOPED_TRACE(who->name);
        Actor* a = make(*who, 420);
        follow::Follower& f = who->walk(a);
        const int32_t far = static_cast<int32_t>(who->rule->catchUpX);
        const drune::types::Vec2i target = {centre(a).x - far, centre(a).y};
        // centre() drops fractions, so the target was worked out in whole pixels. Placing him
        // exactly on 420 makes the distance equal to catchUpX, and one more unit is then enough to
        // cross it.
        a->body.x = px(420) - a->body.w * 128;  // his centre exactly on 420
        const int32_t x0 = a->body.x;
        think(*who, a, target, follow::Goal::point);
        EXPECT_EQ(f.blink, 0) << "exactly at the distance: no";
        // Starts again from the saved position with no speed, because the step before may have
        // changed both.
        a->body.x = x0 + 1;  // 1/256 pixel further
        f.vx = 0;
        think(*who, a, target, follow::Goal::point);
        EXPECT_EQ(a->body.x + a->body.w * 128, px(target.x)) << "his centre on the target";
        EXPECT_EQ(f.vx, 0);
        EXPECT_EQ(f.blink, 127) << "128 frames of blinking, one gone";
        // The counter reads 127, 126, 125, 124 and 123 over these five samples. He is hidden at
        // 127, 126 and 123, which follows bit 1 of the counter.
        std::vector<bool> hidden = {follow::blinkedOut(f)};
        for (int i = 0; i < 4; ++i) {
            think(*who, a, target, follow::Goal::point);
            hidden.push_back(follow::blinkedOut(f));
        }
        EXPECT_EQ(hidden, (std::vector<bool>{true, true, false, false, true})) << "two frames off, two on";
        systems::actors::destroyActor(a);
    }
}

TEST_F(Followers, ANoWalkBoxAheadOfHisCentreStopsHimOneBehindDoesNot) {
    map.fill(13, 11, 13, 11, 1);  // a step he would jump
    for (const Who* who : {&kAstronomer, &kRudodir}) {
        for (const int side : {+1, -1}) {
            SCOPED_TRACE(std::string(who->name) + (side > 0 ? ": ahead" : ": behind"));
            Actor* a = make(*who);
            Actor* box = systems::actors::createImpl(&actors::npcnowalk::NpcNoWalkImpl,
                                                     {px(194 + side * 8), px(kFloorY - 32)}, 16u | 64u << 16);
            follow::Follower& f = who->walk(a);
            f.vx = 128;
            think(*who, a, playerAt(a, 60));
            // He ends with no sideways speed in both cases, first because the box stops him, then
            // because a jump starts from a standstill. The upward speed is what tells them apart.
            if (side > 0) {
                EXPECT_EQ(f.vx, 0);
                EXPECT_EQ(f.vy, 0) << "and he may not jump";
            } else {
                EXPECT_EQ(f.vx, 0) << "the step's jump starts from a standstill";
                EXPECT_EQ(f.vy, -who->rule->stepJump);
            }
            systems::actors::destroyActor(box);
            systems::actors::destroyActor(a);
        }
    }
}

// ---------------------------------------------------------------- the astronomer

// Walking to a point beyond a wall, he turns about at it and walks away
// (keeping close to the player is for following him, not for his own walks).
TEST_F(Followers, AstronomerWalkingToAPointTurnsBackAtAWall) {
    // A wall four cells high, one more than his highest jump clears, with no ledge to help him. It
    // begins at pixel 224, well short of the target at 400.
    map.fill(14, 8, 14, 11, 1);
    Actor* a = make(kAstronomer);
    astronomerOf(a).walkTarget = {400, 170};
    astronomer::setMode(a, 8);
    bool turned = false;
    for (int i = 0; i < 120 && !turned; ++i) {
        update(a);
        turned = astronomerOf(a).walk.facesLeft;
    }
    ASSERT_TRUE(turned);
    // Thirty more updates show that he keeps going away from the wall instead of turning back to
    // it at once.
    for (int i = 0; i < 30; ++i) update(a);
    EXPECT_LT(astronomerOf(a).walk.vx, 0) << "running back the way he came";
    EXPECT_TRUE(astronomerOf(a).walk.facesLeft);
}

TEST_F(Followers, AstronomerAstralFormBlendsAndFlickers) {
    Actor* a = make(kAstronomer, 194, 6);
    EXPECT_EQ(animId(astronomerOf(a).anim), gfx::animNpcAstronomerAstralHover);
    std::vector<int> weights;
    for (int i = 0; i < 20; ++i) {
        drawOnly();
        const OBJ_ATTR* e = spriteOf(a);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->attr0 & 0xC00, 0x400u) << "the entry is semi-transparent";
        // Bits 6 and 7 select alpha blending, and the high byte makes the four backgrounds and the
        // backdrop second targets. No first target is named, since a semi-transparent sprite is
        // one by itself.
        EXPECT_EQ(reg(hw::reg::BLDCNT), 0x2F40);
        // The low five bits weigh the sprite and the high byte what lies behind it. The two add up
        // to 16, so a weight of 10 reads as 0x060A.
        const int w = reg(hw::reg::BLDALPHA) & 0x1F;
        EXPECT_EQ(reg(hw::reg::BLDALPHA) >> 8, 16 - w);
        EXPECT_TRUE(w >= 7 && w <= 14) << w;
        weights.push_back(w);
    }
    // The semi-transparent bits go into the drawn entry, not into the attribute words he keeps
    // between frames.
    EXPECT_EQ(astronomerOf(a).obj.attr0 & 0xC00, 0u) << "his own words stay opaque";
    EXPECT_NE(std::count(weights.begin(), weights.end(), weights[0]), 20) << "it flickers";
    astronomer::astralDisappear(a);
    // The blend is given up as soon as he starts to vanish, while his sprite goes only when the
    // animation has run out.
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0);
    EXPECT_EQ(effects(), std::vector<int>{102});
    for (int i = 0; i < 40; ++i) update(a);
    drawOnly();
    EXPECT_EQ(spriteOf(a), nullptr) << "gone once the thinning is over";
}

TEST_F(Followers, AstronomerDisappearingWithoutTheBlendLeavesItAlone) {
    Actor* a = make(kAstronomer, 194, 0);
    // A planted value that is not his blend. In mode 0 he has not set the register up, so
    // vanishing must not clear it.
    reg(hw::reg::BLDCNT) = 0x1234;
    astronomer::astralDisappear(a);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x1234);
    EXPECT_EQ(astronomerOf(a).mode, 6);
    EXPECT_EQ(animId(astronomerOf(a).anim), gfx::animNpcAstronomerAstralDisappear);
}

TEST_F(Followers, AstronomerMadeUnseenWaitsForHisAppearance) {
    open(40);
    // Planted after the level is open and before he is made, so the value checked next cannot be a
    // leftover.
    reg(hw::reg::BLDCNT) = 0x3FFF;
    Actor* a = make(kAstronomer, 194, 4);
    EXPECT_EQ(reg(hw::reg::BLDCNT), 0x2FC0) << "second targets the backgrounds and backdrop, no first";
    for (int i = 0; i < 60; ++i) {
        update(a);
        drawOnly();
        ASSERT_EQ(spriteOf(a), nullptr);
    }
    astronomer::astralAppear(a);
    EXPECT_EQ(effects(), std::vector<int>{102});
    // The mode changes at once and the next draw already shows him; the hovering animation follows
    // when the appearing one has finished.
    EXPECT_EQ(astronomerOf(a).mode, 6);
    drawOnly();
    EXPECT_NE(spriteOf(a), nullptr);
    for (int i = 0; i < 40; ++i) update(a);
    EXPECT_EQ(animId(astronomerOf(a).anim), gfx::animNpcAstronomerAstralHover);
    EXPECT_EQ(levelprocs::links::placeOf(a), 6) << "his place byte is his mode";
}

TEST_F(Followers, AstronomerTalksOnlyInModeFive) {
    for (const uint32_t mode : {5u, 0u}) {
        SCOPED_TRACE(mode);
        // Both modes use the same place and the same player, so the mode alone decides whether he
        // offers himself for talking.
        Actor* a = make(kAstronomer, 60, mode);
        putPlayer(40, kFloorY - systems::player::kBodyHeight);
        update(a);
        EXPECT_EQ(actors::prop::interactorOf(0), mode == 5 ? a : nullptr);
        systems::actors::destroyActor(a);
    }
}

// ---------------------------------------------------------------- Rudodir

TEST_F(Followers, RudodirLivesOnlyOnce) {
    add(44, 200, kFloorY - 20);
    add(44, 260, kFloorY - 20);
    open(200);
    frames(3);
    ASSERT_NE(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(1), nullptr) << "a second one does not spawn";
    EXPECT_EQ(curRudodir(), actorOf(0));
    systems::actors::destroyActor(actorOf(0));
    // Destroying him also clears the shared pointer. The parachute test relies on this to tell one
    // landing from the next.
    EXPECT_EQ(curRudodir(), nullptr);
}

TEST_F(Followers, RudodirWaitsInModeFiveWhileAnyObsidianBlockExists) {
    for (const uint16_t blocks : {1, 0}) {
        SCOPED_TRACE(blocks);
        Actor* r = make(kRudodir, 194, 5);
        actors::obsidian::state.obsidianCount = blocks;
        putPlayer(220, kFloorY - systems::player::kBodyHeight);
        systems::player::state.center = {230, kFloorY - 14};
        for (int i = 0; i < 5; ++i) update(r);
        // One block is enough to hold him in mode 5. With none left, five updates are enough for
        // him to go over to mode 0.
        EXPECT_EQ(rudodirOf(r).mode, blocks ? 5 : 0);
        systems::actors::destroyActor(r);
    }
    actors::obsidian::state.obsidianCount = 0;
}

TEST_F(Followers, RudodirCloakShimmersThroughTheBlend) {
    Actor* r = make(kRudodir);
    rudodirOf(r).cloak = 8;
    for (int i = 0; i < 20; ++i) {
        drawOnly();
        const OBJ_ATTR* e = spriteOf(r);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->attr0 & 0xC00, 0x400u);
        EXPECT_EQ(reg(hw::reg::BLDCNT), 0x2F40);
        const int w = reg(hw::reg::BLDALPHA) & 0x1F;
        // The weight shimmers within two of the cloak value, so 8 gives 6 to 10.
        EXPECT_TRUE(w >= 6 && w <= 10) << w;
        EXPECT_EQ(reg(hw::reg::BLDALPHA) >> 8, 16 - w);
    }
}

// His leaving animation hops, thuds as he goes through and then removes him.
TEST_F(Followers, RudodirLeavesAfterHisLastSpecialAnimation) {
    Actor* r = make(kRudodir);
    actors::prop::startAnim(rudodirOf(r).anim, gfx::animSecondDoor);
    int lowest = 0;
    std::vector<int> sounds;
    for (int i = 0; i < 120 && curRudodir(); ++i) {
        frame();
        // Rows grow downwards, so the smallest offset is the top of the hop: -16 is sixteen pixels
        // up. The offset lives in shared state, not in the actor, and can still be read in the
        // frame that removes him.
        lowest = std::min(lowest, rudodirState.drawOffset.y);
        // Other sounds of these frames are ignored; what counts is that these two play once each
        // and in this order.
        for (int s : effects())
            if (s == 130 || s == 133) sounds.push_back(s);
    }
    EXPECT_EQ(curRudodir(), nullptr);
    EXPECT_EQ(lowest, -16);
    EXPECT_EQ(sounds, (std::vector<int>{130, 133}));
}

// The parachute lands on a one-way platform: a standing Rudodir facing as
// it did, and the canopy thrown off above him.
TEST_F(Followers, RudodirParachuteLandsIntoAStandingRudodirAndACanopy) {
    map.fill(8, 8, 16, 8, 2);  // a one-way platform, its top at 128
    open(40);
    auto canopies = [] {
        std::vector<Actor*> out;
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &actors::playerrudodir::DiscardedParachuteImpl) out.push_back(a);
        return out;
    };
    for (const uint32_t left : {0u, 1u}) {
        SCOPED_TRACE(left);
        Actor* p = systems::actors::createImpl(&RudodirParachuteImpl, {px(200), px(40)}, left);
        p->flags |= systems::actors::afNeverDespawn;
        // Rudodir does not exist until the parachute lands, so his appearance marks the landing.
        // The limit stops a parachute that never comes down from hanging the test.
        for (int i = 0; i < 200 && !curRudodir(); ++i) frame();
        Actor* r = curRudodir();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ((r->body.y >> 8) + r->body.h, 128) << "standing on the platform";
        // The parachute was made at column 200. He is set down 7 pixels to the left of that, and
        // the canopy below 5 pixels to the left.
        EXPECT_EQ(r->body.x, px(193));
        EXPECT_EQ(rudodirOf(r).mode, 0);
        EXPECT_EQ((rudodirOf(r).obj.attr1 & actors::prop::kHFlip) != 0, left == 1);
        const auto thrown = canopies();
        ASSERT_EQ(thrown.size(), 1u);
        EXPECT_EQ(thrown[0]->body.x, px(195));
        frames(5);
        EXPECT_TRUE(rudodirOf(r).walk.onFloor);
        EXPECT_EQ(animId(rudodirOf(r).anim), gfx::animSecondIdle);
        // He must be gone before the second pass, or its wait for a landing would end at once on
        // the old Rudodir.
        systems::actors::destroyActor(r);
        for (Actor* c : thrown) systems::actors::destroyActor(c);
        frame();
    }
}

TEST_F(Followers, RudodirParachuteLandingWithThePoolFullMakesNothing) {
    open(40);
    // Made before the pool is filled, as it needs a slot of its own.
    Actor* p = systems::actors::createImpl(&RudodirParachuteImpl, {px(200), px(kFloorY - 20)}, 0);
    // createImpl returns null once no slot is free, which ends the loop; the body has nothing to
    // do.
    while (systems::actors::createImpl(&actors::npcnowalk::NpcNoWalkImpl, {0, 0}, 0)) {
    }
    // Updating the parachute alone keeps the other slots taken. Its impl turns null when it is
    // removed, and the pool slot can still be read afterwards.
    for (int i = 0; i < 20 && p->impl; ++i) update(p);
    EXPECT_EQ(p->impl, nullptr) << "landed";
    EXPECT_EQ(curRudodir(), nullptr);
    for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        EXPECT_EQ(a->impl == &RudodirImpl || a->impl == &actors::playerrudodir::DiscardedParachuteImpl, false);
}

}  // namespace
}  // namespace npctest
