#include "actors/zootel/zoo_bawa.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "korri/graphics/gfxdata.h"
#include "korri/kit/obj_tile_manager.h"

#include "korri/graphics/gfxnames.h"
#include "systems/cutscene.h"
#include "zoo_fixture.h"

namespace zoobawatest {
namespace {

using namespace zootest;
namespace zb = actors::zoo_bawa;
namespace dazefx = systems::dazefx;
using zb::ZooBawaAlphaImpl;
using zb::ZooBawaImpl;
namespace creature = actors::creature;

// The entity point: the body is 152..167 x 89..112, its centre (160, 101).
constexpr int64_t kX = 160, kY = 100;

class ZooBawas : public ZooTest {
protected:
    static zb::ZooBawaData& of(Actor* a) { return zb::dataOf(a); }
    // A bawa hovering at the entity point, facing right (player 0 to its
    // right, away from it), in two-player play.
    Actor* hoveringBawa(const ActorImpl* kind = &ZooBawaImpl) {
        openZoo(400, true);
        standAt(0, 400, kFloorY);
        return make(kind, kX, kY);
    }
};

// Spotting: only a living player whose centre lies 20 to 99 px below the
// bawa's centre and within 16 px left or 15 px right of it, while no script runs.
TEST_F(ZooBawas, SpotWindow) {
    struct Case {
        int64_t dx, dy;
        bool spotted;
        bool dead = false, script = false;
    };
    const Case cases[] = {
        {0, 50, true},    {0, 20, true},    {0, 19, false},  {0, 99, true},  {0, 100, false},
        {-16, 50, true},  {-17, 50, false}, {15, 50, true},  {16, 50, false}, {0, -30, false},
        {0, 50, false, true}, {0, 50, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy) + (c.dead ? " dead" : "") + (c.script ? " script" : ""));
        nextCase();
        Actor* a = hoveringBawa();
        centreAt(0, kX + c.dx, kY + 1 + c.dy);
        if (c.dead) mp::playerModes[0] = systems::player::pmDead;
        if (c.script) systems::cutscene::startScript(waitForever);
        effects();
        frame();
        EXPECT_EQ(of(a).state, c.spotted ? zb::zbSpotted : zb::zbHover);
        EXPECT_EQ(played(11), c.spotted);
    }
}

// The whole cycle, alike for both kinds: spotted for 13 frames, the drop
// gaining 128 a frame through the drop-start animation (to 1280) and then
// held at 1024, dazed on landing for 132 frames under stars that blink from
// 79 frames left and go at 21, the rise, and the hover again at home height.
TEST_F(ZooBawas, SpotDropDazeRise) {
    for (const ActorImpl* kind : {&ZooBawaImpl, &ZooBawaAlphaImpl}) {
        SCOPED_TRACE(kind->getName());
        nextCase();
        Actor* a = hoveringBawa(kind);
        EXPECT_EQ(a->flags, kind == &ZooBawaImpl ? zb::kFlags : zb::kAlphaFlags);
        EXPECT_EQ(of(a).homeY, 101);
        centreAt(0, kX, kY + 60);
        frame();
        ASSERT_EQ(of(a).state, zb::zbSpotted);
        standAt(0, 400, kFloorY);
        int spotted = 1;
        for (; of(a).state == zb::zbSpotted && spotted < 40; ++spotted) frame();
        EXPECT_EQ(spotted, 14) << "13 frames counted down after the spotting one";
        ASSERT_EQ(of(a).state, zb::zbDrop);
        EXPECT_TRUE(played(13));

        std::vector<int32_t> speeds;
        for (int f = 0; f < 60 && of(a).state == zb::zbDrop; ++f) {
            speeds.push_back(of(a).vel.y);
            frame();
        }
        std::vector<int32_t> expected;
        for (int i = 1; i <= 10; ++i) expected.push_back(128 * i);
        ASSERT_GT(speeds.size(), 12u);
        // speeds[0] is the drop's first frame before its update; the update's speeds follow.
        EXPECT_EQ(std::vector<int32_t>(speeds.begin() + 1, speeds.begin() + 11), expected);
        for (size_t i = 11; i < speeds.size(); ++i) EXPECT_EQ(speeds[i], 1024) << "frame " << i;

        ASSERT_EQ(of(a).state, zb::zbDazed);
        EXPECT_TRUE(played(12));
        EXPECT_EQ((a->body.y >> 8) + a->body.h, kFloorY);
        ASSERT_NE(of(a).daze, nullptr);
        EXPECT_EQ(of(a).timer, zb::kDazeTime);
        std::vector<std::pair<int64_t, uint8_t>> stars;  // timer, star state (0: none)
        while (of(a).state == zb::zbDazed && stars.size() < 200) {
            frame();
            stars.emplace_back(of(a).timer, of(a).daze ? of(a).daze->state : 0);
        }
        for (const auto& [timer, star] : stars) {
            const uint8_t want = timer <= 21 ? 0 : timer <= 79 ? dazefx::dsBlinking : dazefx::dsShown;
            EXPECT_EQ(star, want) << "timer " << timer;
        }
        EXPECT_EQ(stars.size(), 133u) << "132 frames counted down, then the rise";
        EXPECT_EQ(of(a).state, zb::zbRise);
        for (int f = 0; f < 200 && of(a).state == zb::zbRise; ++f) frame();
        EXPECT_EQ(of(a).state, zb::zbHover);
        EXPECT_GT(centreYOf(a), 101 - 2);
        EXPECT_LT(centreYOf(a), 101 + 3);
    }
}

// A landing on a one-way platform dazes it there (its fall stopped on the
// frame that crosses the platform's top) and it rises again from there.
TEST_F(ZooBawas, DazedOnAOneWayPlatform) {
    map.fill(8, 10, 12, 10, 2);  // top at 160
    Actor* a = hoveringBawa();
    of(a).state = zb::zbDrop;
    prop::startAnim(of(a).anim, korri::graphics::animBawaFall);
    for (int f = 0; f < 60 && of(a).state == zb::zbDrop; ++f) frame();
    ASSERT_EQ(of(a).state, zb::zbDazed);
    const int64_t bottom = (a->body.y >> 8) + a->body.h;
    EXPECT_GE(bottom, 160);
    EXPECT_LT(bottom, 165);
    frames(20);
    EXPECT_EQ((a->body.y >> 8) + a->body.h, bottom) << "it lies where it landed";
    for (int f = 0; f < 300 && of(a).state != zb::zbHover; ++f) frame();
    EXPECT_EQ(of(a).state, zb::zbHover);
}

// Rising into a ceiling below its home height, it hovers from there.
TEST_F(ZooBawas, CeilingEndsTheRise) {
    map.fill(8, 8, 12, 8, 1);  // a ceiling whose underside is at 144
    openZoo(400, true);
    standAt(0, 400, kFloorY);
    Actor* a = make(&ZooBawaImpl, kX, kFloorY - 13);
    of(a).homeY = 101;
    of(a).state = zb::zbRise;
    prop::startAnim(of(a).anim, korri::graphics::animBawaRise);
    for (int f = 0; f < 100 && of(a).state == zb::zbRise; ++f) frame();
    EXPECT_EQ(of(a).state, zb::zbHover);
    EXPECT_GE(a->body.y >> 8, 144);
    EXPECT_LT(a->body.y >> 8, 144 + 6 + 4);
}

// The hover turns in front of any non-empty cell within 16 px ahead, and in
// front of an obstructive actor at the look-ahead of the animation's entry
// (12 px ahead of its centre on the first).
TEST_F(ZooBawas, HoverTurnsAtCellsAndActors) {
    struct Case {
        const char* name;
        int64_t cx;
        uint8_t cell;
        int64_t blockerX = -1;  // a 4 x 4 obstructive actor at the centre's height
        bool turns;
    };
    const Case cases[] = {
        {"a wall within 16 px", 11, 1, -1, true},
        {"a zoo wall within 16 px", 11, 125, -1, true},
        {"a one-way platform within 16 px", 11, 2, -1, true},
        {"a slope within 16 px", 11, 16, -1, true},
        {"a wall 17 px ahead", 12, 1, -1, false},
        {"an obstructive actor 12 px ahead of its centre", 12, 0, 171, true},
        {"an obstructive actor 20 px ahead of its centre", 12, 0, 178, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        if (c.cell) map.set(c.cx, 6, c.cell);
        Actor* a = hoveringBawa();
        if (c.blockerX >= 0) {
            Actor* b = make(&ZooBawaImpl, 0, 0);
            b->body = {px(c.blockerX), px(99), 4, 4};
        }
        ASSERT_TRUE(of(a).words.attr1 & prop::kHFlip) << "facing right";
        frame();
        EXPECT_EQ((of(a).words.attr1 & prop::kHFlip) == 0, c.turns);
    }
}

// A creature the capture system has taken as its capturable one keeps the
// capture bank over a suspend and finds it again on resume; its destroy
// hands the mark back.
TEST_F(ZooBawas, CapturableKeepsTheCaptureBank) {
    Actor* a = hoveringBawa();
    const int64_t bank = systems::capture::makeCapturable(a);
    ASSERT_GE(bank, 0);
    prop::setBank(of(a).words, static_cast<int>(bank));
    drune::systems::suspendSystems();
    drune::systems::resumeSystems();
    EXPECT_EQ(prop::bankOf(of(a).words), systems::capture::captureBank());
    systems::actors::destroyActor(a);
    frame();
    EXPECT_EQ(systems::capture::curCapturable(), nullptr);
}

// A script starting during the drop sends the bawa up again.
TEST_F(ZooBawas, ScriptDuringTheDropSendsItUp) {
    Actor* a = hoveringBawa();
    of(a).state = zb::zbDrop;
    prop::startAnim(of(a).anim, korri::graphics::animBawaDrop);
    frame();
    systems::cutscene::startScript(waitForever);
    frame();
    EXPECT_EQ(of(a).state, zb::zbRise);
}

// No twin is rideable, but a bawa keeps what it would do with a rider: one
// landing on it makes it buck for 30 frames (the zoo bawa ignores a shrunk
// rider, the alpha does not), then fall with a rider still on it and lie
// dazed, or fly up again without; one landing on a dazed bawa presses it
// flat until he steps off.
TEST_F(ZooBawas, RiderReactions) {
    struct Case {
        const char* name;
        const ActorImpl* kind;
        bool shrunk;
        bool staysOn;
        uint8_t first, after;
    };
    const Case cases[] = {
        {"a rider who stays on", &ZooBawaImpl, false, true, zb::zbBuck, zb::zbCarry},
        {"a rider who steps off", &ZooBawaImpl, false, false, zb::zbBuck, zb::zbRise},
        {"a shrunk rider on the bawa", &ZooBawaImpl, true, true, zb::zbHover, zb::zbHover},
        {"a shrunk rider on the alpha", &ZooBawaAlphaImpl, true, true, zb::zbBuck, zb::zbCarry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nextCase();
        Actor* a = hoveringBawa(c.kind);
        EXPECT_FALSE(a->flags & af::afRideable) << "never offered to a rider";
        frame();
        effects();
        mp::playerMiniForms[0] = c.shrunk;
        mp::playerRides[0] = systems::actors::ActorRef(a);
        frame();
        EXPECT_EQ(of(a).state, c.first);
        EXPECT_EQ(played(133), c.first == zb::zbBuck);
        if (!c.staysOn) mp::playerRides[0] = {};
        frames(29);
        EXPECT_EQ(of(a).state, c.after);
        if (c.after != zb::zbCarry) continue;
        for (int f = 0; f < 80 && of(a).state == zb::zbCarry; ++f) frame();
        EXPECT_EQ(of(a).state, zb::zbDazed) << "it lands with its rider";
    }
}

// Sat on while dazed: pressed flat (the ride box 5 px lower) while the
// daze runs on, the mount sound only late in the daze; when the rider
// steps off it lies dazed again for at least 18 frames.
TEST_F(ZooBawas, SatOnWhileDazed) {
    for (int64_t left : {120, 100, 5}) {
        SCOPED_TRACE(left);
        nextCase();
        Actor* a = hoveringBawa();
        of(a).state = zb::zbDrop;
        prop::startAnim(of(a).anim, korri::graphics::animBawaFall);
        for (int f = 0; f < 60 && of(a).state == zb::zbDrop; ++f) frame();
        ASSERT_EQ(of(a).state, zb::zbDazed);
        of(a).timer = left;
        effects();
        mp::playerRides[0] = systems::actors::ActorRef(a);
        frame();
        EXPECT_EQ(of(a).state, zb::zbSquashed);
        EXPECT_EQ(played(133), left <= 109);
        int64_t box[5];
        a->impl->getRideHitbox(a, box);
        EXPECT_EQ(box[1], (a->body.y >> 8) + 6);
        mp::playerRides[0] = {};
        frame();
        EXPECT_EQ(of(a).state, zb::zbDazed);
        EXPECT_GE(of(a).timer, 17);
    }
}

// The alpha's graphic ends before the pictures of being pressed flat: it
// shows its last picture instead of reading past its end.
TEST_F(ZooBawas, SquashedAlphaShowsItsLastPicture) {
    Actor* a = hoveringBawa(&ZooBawaAlphaImpl);
    of(a).state = zb::zbDazed;
    of(a).timer = 60;
    mp::playerRides[0] = systems::actors::ActorRef(a);
    frame();
    ASSERT_EQ(of(a).state, zb::zbSquashed);
    const korri::graphics::GfxData& g = korri::graphics::staticGfxData[korri::graphics::gfxBawaAlpha];
    const uint32_t last = g.imageSize / g.frameSize - 1;
    EXPECT_GT(creature::frameOf(of(a)), last) << "the animation steps past the graphic";
    EXPECT_EQ(zb::shownFrame(a), last);
    drune::systems::suspendSystems();
    drune::systems::resumeSystems();
    EXPECT_EQ(std::memcmp(korri::kit::obj_tile_manager::objTileMem(prop::tileOf(of(a).words)),
                          korri::graphics::frameWords(g, static_cast<uint16_t>(last)), g.frameSize * 4),
              0);
    // The zoo bawa's own graphic has them.
    nextCase();
    Actor* b = hoveringBawa(&ZooBawaImpl);
    of(b).state = zb::zbDazed;
    mp::playerRides[0] = systems::actors::ActorRef(b);
    frame();
    EXPECT_EQ(zb::shownFrame(b), creature::frameOf(of(b)));
}

}  // namespace
}  // namespace zoobawatest
