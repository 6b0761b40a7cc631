#include "actors/shardrock/shardrock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/shard/shard.h"
#include "drune/systems/camera.h"
#include "korri/graphics/gfxnames.h"
#include "systems/lunarmine.h"
#include "tests/actors/rides_fixture.h"

namespace ridetest {
namespace {

namespace sr = actors::shardrock;
namespace cam = drune::systems::camera;
using sr::ShardrockImpl;
using systems::actors::HitInfo;

constexpr uint16_t kKind = 57;
constexpr int kSfxBurst = 101;

// The cells of rows r0..r1 from column c0 to c1, a string a row: '#' solid,
// '.' empty, otherwise the kind's number in brackets.
std::vector<std::string> dump(int64_t c0, int64_t r0, int64_t c1, int64_t r1) {
    std::vector<std::string> rows;
    for (int64_t r = r0; r <= r1; ++r) {
        std::string row;
        for (int64_t c = c0; c <= c1; ++c) {
            const auto k = world::cellAt(c, r);
            row += k == 0 ? "." : k == 1 ? "#" : "[" + std::to_string(k) + "]";
        }
        rows.push_back(row);
    }
    return rows;
}

class Shardrocks : public RideTest {
protected:
    Actor source{};

    void enter(int64_t playerX = 40) {
        openShardrockSys(0);
        open(playerX);
    }
    // A rock centred on (x, y) pixels.
    Actor* rockAt(int64_t x, int64_t y, uint32_t param = 0) {
        add(kKind, x, y, param);
        enter();
        return actorOf(static_cast<int>(entities.size()) - 1);
    }
    Actor* movingSource(int32_t vx, int32_t vy) {
        source = {};
        __builtin_memcpy(source.data, &vx, 4);
        __builtin_memcpy(source.data + 4, &vy, 4);
        return &source;
    }
    // Where a shard cluster was dropped: 4 px into its 7 x 7 body.
    static Vec2f centre(const Actor* a) { return {a->body.x + 4 * 256, a->body.y + 4 * 256}; }
    static int clusters() { return liveOf(&actors::shard::ShardClusterImpl); }
    static uint32_t hit(Actor* rock, uint8_t kind, int64_t damage, Actor* from = nullptr) {
        const HitInfo h{.kind = kind, .source = from, .damage = damage};
        return ShardrockImpl.hit(rock, &h);
    }
};

// Made at level open by the spawner's hook before any actor, a rock far from
// the camera already stands in the map; one whose entity's procedure refuses
// it gives its cells back when the camera comes near.
TEST_F(Shardrocks, TheHookMakesTheCellsSolidBeforeAnyRockAndARefusedRockGivesThemBack) {
    static bool allowed;
    allowed = false;
    add(kKind, 400, 176, sr::variantParam(1)).nearRect = {384, 160, 416, 192};  // far: cells (24, 10)
    add(kKind, 176, 176, 0, proc(+[] { return allowed; }));                     // near, refused: (10, 10)
    add(kKind, 240, 176, sr::variantParam(2));                                  // near: (14, 10)
    openShardrockSys(0);
    open(40);
    EXPECT_EQ(actorOf(0), nullptr);
    EXPECT_EQ(actorOf(1), nullptr);
    ASSERT_NE(actorOf(2), nullptr);
    EXPECT_EQ(dump(9, 10, 25, 11), (std::vector<std::string>{".....##........##", ".....##........##"}))
        << "the refused rock's cells given back, the far rock's standing";
    EXPECT_EQ(actorOf(2)->body, (drune::types::Body{px(224), px(160), 32, 32}));
    EXPECT_EQ(actorOf(2)->flags, systems::actors::afDrillable);
    EXPECT_EQ(sr::viewOf(actorOf(2)).variant, 2);
}

// Every hit by kind, value and variant: the drill resting shakes the rock,
// boring cracks it, coming out bursts it; the beam and a crush wear it down,
// cracking it at 10 and bursting a cracked rock at 0. A burst gives the cells
// back, retires the record, shakes, sounds, stops the game a moment (longer
// with shards, which also flash) and throws out shards by the variant.
TEST_F(Shardrocks, EachHitByKindValueAndVariant) {
    struct Case {
        const char* what;
        uint8_t kind;
        std::vector<int64_t> values;  // one hit each, in turn
        uint8_t variant;
        uint32_t lastResult;
        uint8_t state;
        uint16_t jitter;
        int freeze;
        int clusters;
    };
    const Case cases[] = {
        {"drill resting", systems::actors::hkDrill, {0}, 1, 0, 0, 2, 0, 0},
        {"drill boring", systems::actors::hkDrill, {1}, 1, 0, 1, 2, 0, 0},
        {"drill boring twice", systems::actors::hkDrill, {1, 1}, 1, 0, 1, 2, 0, 0},
        {"drilled through, plain", systems::actors::hkDrill, {1, 2}, 0, 2, 2, 2, 4, 0},
        {"drilled through, a pair", systems::actors::hkDrill, {1, 2}, 1, 2, 2, 2, 5, 1},
        {"drilled through, four", systems::actors::hkDrill, {1, 2}, 2, 2, 2, 2, 5, 2},
        {"drilled through at first touch", systems::actors::hkDrill, {4}, 2, 2, 2, 0, 5, 2},
        {"drilled through twice", systems::actors::hkDrill, {2, 2}, 1, 0, 2, 0, 5, 1},
        {"beam to 10", systems::actors::hkHyperBeam, {10}, 1, 0, 1, 0, 0, 0},
        {"beam to 11", systems::actors::hkHyperBeam, {9}, 1, 0, 0, 0, 0, 0},
        {"beam from 20 past 0 only cracks", systems::actors::hkHyperBeam, {25}, 2, 0, 1, 0, 0, 0},
        {"beam, then again", systems::actors::hkHyperBeam, {12, 12}, 2, 2, 2, 0, 0, 2},
        {"crush, then again", systems::actors::hkKills, {12, 12}, 1, 2, 2, 0, 0, 1},
        {"crushed, not yet 0", systems::actors::hkKills, {12, 4}, 1, 0, 1, 0, 0, 0},
        {"a slash", systems::actors::hkSlash, {12}, 1, 0, 0, 0, 0, 0},
        {"a bullet", systems::actors::hkShot, {1}, 1, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nextCase();
        Actor* r = rockAt(176, 176, sr::variantParam(c.variant));  // cells (10, 10) to (11, 11)
        ASSERT_NE(r, nullptr);
        effects();
        cam::freezeTimer = 0;
        uint32_t result = 0;
        for (int64_t v : c.values) result = hit(r, c.kind, v);
        const bool burst = c.state == 2;
        EXPECT_EQ(result, c.lastResult);
        EXPECT_EQ(sr::viewOf(r).state, c.state);
        EXPECT_EQ(sr::viewOf(r).jitterTimer, c.jitter);
        EXPECT_EQ(cam::freezeTimer, c.freeze);
        EXPECT_EQ(clusters(), c.clusters);
        EXPECT_EQ(dump(10, 10, 11, 11), (std::vector<std::string>(2, burst ? ".." : "##")));
        EXPECT_EQ(systems::spawners::spawners[0].disabledCount, burst ? 1 : 0) << "retired once, however often hit";
        const std::vector<int> e = effects();
        EXPECT_EQ(std::count(e.begin(), e.end(), kSfxBurst), burst ? 1 : 0);
        EXPECT_EQ(cam::shakeAmount, burst ? 768 : 0);
        EXPECT_EQ(r->flags, burst ? 0u : systems::actors::afDrillable) << "the drill lets go of a bursting rock";
        if (c.state >= 1) {
            EXPECT_GE(sr::viewOf(r).drillTiles, 0);
        }
        EXPECT_EQ(sr::viewOf(r).overlayTiles >= 0, c.state == 1) << "the drill's glow only while cracked";
    }
}

// The shards fly back the way the drill came, from four steps behind the
// rock's centre at half its speed; from a beam, out of the rock away from
// the beam's source at 2 px a frame. The burst plays out, then the rock is gone.
TEST_F(Shardrocks, ShardsFlyAlongTheHitAndTheBurstPlaysOut) {
    Actor* r = rockAt(176, 176, sr::variantParam(1));  // centre (176, 176)
    hit(r, systems::actors::hkDrill, 1);
    hit(r, systems::actors::hkDrill, 2, movingSource(512, -256));
    Actor* c = nthOf(&actors::shard::ShardClusterImpl, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(centre(c), (Vec2f{px(176) - 4 * 512, px(176) + 4 * 256}));
    EXPECT_EQ(sr::viewOf(r).anim, korri::graphics::animShardrockBreak);
    int n = 0;
    while (actorOf(0) && n < 20) {
        frame();
        ++n;
    }
    EXPECT_EQ(actorOf(0), nullptr) << "gone once the burst has played";
    EXPECT_EQ(n, 18) << "the hit-stop's five frames, then the burst's six pictures";
    frames(30);
    EXPECT_EQ(actorOf(0), nullptr) << "its record stays retired";

    // A beam from a source left of the rock throws them right, from the far side.
    nextCase();
    r = rockAt(176, 176, sr::variantParam(1));
    source = {};
    source.body = {px(96), px(168), 16, 16};  // centre (104, 176): 72 px to the left
    hit(r, systems::actors::hkHyperBeam, 12, &source);
    hit(r, systems::actors::hkHyperBeam, 12, &source);
    c = nthOf(&actors::shard::ShardClusterImpl, 0);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(centre(c), (Vec2f{px(176) + 4 * 512, px(176)}));
}

// The sparkle steps five frames after the system opens, then every four;
// the shared looks follow it (full sparkle 0-7, short 8-11, plain 12).
TEST_F(Shardrocks, TheSharedLooksSparkleInStep) {
    enter();
    const sr::ShardrockSys* s = sr::state.shardrockSys;
    ASSERT_NE(s, nullptr);
    std::vector<int64_t> steps;
    int64_t last = s->sparkleFrame;
    for (int f = 1; f <= 14; ++f) {
        frame();
        if (s->sparkleFrame != last) steps.push_back(f);
        last = s->sparkleFrame;
    }
    EXPECT_EQ(steps, (std::vector<int64_t>{5, 9, 13}));
    for (int16_t t : {s->shardTiles0, s->shardTiles1, s->shardTiles2, s->hardTilesStill, s->hardTilesUp,
                      s->hardTilesDown, s->hardTilesSide})
        EXPECT_EQ(t % 16, 0) << "a 16-tile block on a 16-tile boundary";
    EXPECT_EQ(sr::shardLookTile(0), s->shardTiles0);
    EXPECT_EQ(sr::shardLookTile(2), s->shardTiles2);

    // Hard rocks only: no drillable looks.
    drune::systems::closeLocalSystems();
    openShardrockSys(1);
    EXPECT_EQ(sr::state.shardrockSys->shardTiles0, -1);
    EXPECT_EQ(sr::shardLookTile(1), -1);
}

// The lunar mine's own rocks: one leaving unbroken leaves the marker of its
// variant; one drilled leaves its top-left cell empty. The cells the hard
// rocks' restore puts back turn the mine's markers to empty.
TEST_F(Shardrocks, TheMinesRocksLeaveTheirMarkerUnlessDrilled) {
    for (bool drilled : {false, true}) {
        SCOPED_TRACE(drilled);
        nextCase();
        enter();
        Actor* r = make(&ShardrockImpl, 160, 128, sr::kLunarRock | sr::variantParam(2));  // top-left cell (10, 8)
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(dump(10, 8, 11, 9), (std::vector<std::string>{"[129]#", "##"}));
        if (drilled) {
            hit(r, systems::actors::hkDrill, 1);
            hit(r, systems::actors::hkDrill, 2);
            EXPECT_EQ(dump(10, 8, 11, 9), (std::vector<std::string>{"..", ".."}));
            EXPECT_FALSE(sr::viewOf(r).lunarRock);
        }
        systems::actors::destroyActor(r);
        const std::vector<std::string> left = drilled ? std::vector<std::string>{"..", ".."}
                                                      : std::vector<std::string>{"[128]#", "##"};
        EXPECT_EQ(dump(10, 8, 11, 9), left);
    }
}

// A rock pushed behind the backgrounds draws at priority 3.
TEST_F(Shardrocks, PushedToTheBackItDrawsBehindTheBackgrounds) {
    Actor* r = rockAt(176, 176);
    EXPECT_EQ(sr::viewOf(r).tileWord & 0x1800, 0x1000u);
    sr::pushToBack(r);
    EXPECT_EQ(sr::viewOf(r).tileWord & 0x1800, 0x1800u);
}

}  // namespace
}  // namespace ridetest
