// The hyper beam on a small map: the frames on which it damages what stands
// in it, the margins of its hit test (a diagonal beam must cut into a box,
// a straight one reaches a little beyond it), the eleven segments it draws
// beyond its hit segment, and the camera's shake when it goes before firing.
#include <cstdlib>
#include <vector>

#include "actors/hyperbeam.h"
#include "drune/systems/camera.h"
#include "tests/systems/player/player_fixture.h"

namespace playertest {
namespace {

namespace hb = actors::hyperbeam;
namespace cam = drune::systems::camera;
using drune::types::Vec2f;
using systems::actors::Actor;
using systems::actors::ActorRef;
using systems::actors::HitInfo;

// A target the beam may hit: every hit kept, with the frame it came on.
struct Hit {
    int frame;
    HitInfo info;
};
std::vector<Hit> gHits;
int gFrame = 0;

const char* targetName() { return "BeamTarget"; }
void targetCreate(Actor* a, uint32_t size) { a->body.w = a->body.h = static_cast<int32_t>(size); }
void nothing(Actor*) {}
uint32_t targetHit(Actor*, const HitInfo* h) {
    gHits.push_back({gFrame, *h});
    return 0;
}
constexpr systems::actors::ActorImpl TargetImpl = {
    .getName = targetName, .create = targetCreate, .destroy = nothing, .update = nothing, .draw = nothing,
    .hit = targetHit};

class Hyperbeam : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        gHits.clear();
        gFrame = 0;
        open(40, 192);
        settle();
    }
    // A 16 x 16 target with its top-left at (x, y) pixels, taking shots.
    static Actor* target(int64_t x, int64_t y) {
        Actor* a = systems::actors::createImpl(&TargetImpl, {px(x), px(y)}, 16);
        a->flags = systems::actors::afShootable;
        return a;
    }
    static void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++gFrame;
            frame();
        }
    }
    static hb::Hyperbeam& data(Actor* a) { return systems::actors::dataOf<hb::Hyperbeam>(a); }
};

// Fired for 10 frames, the beam damages a target in it on 9 consecutive
// frames, 12 each (the timer counts down before the test and the beam stops
// once it falls below 1), then fades and finishes.
TEST_F(Hyperbeam, AShortBeamDamagesOnNineFrames) {
    target(200, 100);
    Actor* beam = hb::fireHyperbeam({px(120), px(108)}, 0, false, 10);
    ASSERT_NE(beam, nullptr);
    int firingFrom = 0;
    for (int f = 0; f < 60 && data(beam).state != hb::bsFinished; ++f) {
        step();
        if (!firingFrom && data(beam).state == hb::bsFiring) firingFrom = gFrame;
    }
    EXPECT_EQ(data(beam).state, hb::bsFinished);
    ASSERT_EQ(gHits.size(), 9u);
    for (size_t i = 0; i < gHits.size(); ++i) {
        EXPECT_EQ(gHits[i].frame, firingFrom + 1 + static_cast<int>(i));
        EXPECT_EQ(gHits[i].info.kind, systems::actors::hkHyperBeam);
        EXPECT_EQ(gHits[i].info.damage, 12);
        EXPECT_EQ(gHits[i].info.source, beam);
    }
    EXPECT_TRUE(beam->flags & systems::actors::afNoDraw);
    systems::actors::destroyActor(beam);
}

// Where the hit segment meets a 16 x 16 box: a diagonal beam misses a box it
// grazes by up to 3 pixels and hits one it cuts deeper; a straight beam
// reaches 4 pixels beyond a box; nothing past its 192-pixel hit segment.
TEST_F(Hyperbeam, TheHitSegmentsMargins) {
    struct Case {
        const char* what;
        uint8_t dir;
        int64_t x, y;  // the box's top-left, relative to the beam's start
        bool hit;
    };
    // A down-right beam from (0, 0) runs along x = y; the box at (40, y)
    // meets it over 56 - max(40, y) .. min(56, y + 16) - 40 pixels of x: a
    // corner clipped by y - 24 pixels.
    const Case cases[] = {
        {"diagonal, a corner clipped by 1", 7, 40, 25, false},
        {"diagonal, a corner clipped by 5", 7, 40, 29, false},
        {"diagonal, a corner clipped by 9", 7, 40, 33, true},
        {"diagonal, straight through", 7, 40, 40, true},
        {"right, 3 below the box", 0, 60, -19, true},
        {"right, 5 below the box", 0, 60, -21, false},
        {"right, the box at 180", 0, 180, -8, true},
        {"right, the box beyond 196", 0, 197, -8, false},
        {"up, the box across", 2, -8, -100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gHits.clear();
        constexpr int64_t sx = 200, sy = 60;
        target(sx + c.x, sy + c.y);
        Actor* beam = hb::fireHyperbeam({px(sx), px(sy)}, c.dir, false, 10);
        for (int f = 0; f < 60 && data(beam).state != hb::bsFinished; ++f) step();
        EXPECT_EQ(!gHits.empty(), c.hit);
        nextCase();
    }
}

// Drawn, the beam lays out eleven 32 x 32 segments a step of its direction
// apart, the first half a step on from its start: farther than it hits.
TEST_F(Hyperbeam, ElevenSegmentsReachBeyondTheHitSegment) {
    cam::cameraOffset = {0, 0};
    Actor* beam = hb::fireHyperbeam({px(-8), px(60)}, 0, false, 10);
    const int before = static_cast<int>(drune::objs::objNum);
    beam->impl->draw(beam);
    const int drawn = before - static_cast<int>(drune::objs::objNum);
    ASSERT_EQ(drawn, hb::kSegments);
    std::vector<int32_t> xs;
    for (int i = 0; i < drawn; ++i) {
        const OBJ_ATTR& e = korri::kit::oamMem()[before - 1 - i];
        xs.push_back(static_cast<int16_t>(e.attr1 >> 16));
        EXPECT_EQ(static_cast<int16_t>(e.attr0 >> 16), 60 - 16);
    }
    for (size_t i = 0; i < xs.size(); ++i) EXPECT_EQ(xs[i], -8 + 16 - 16 + 32 * static_cast<int32_t>(i));
    EXPECT_GT(xs.back() + 32 + 8, 192) << "the drawn beam reaches past the hit segment";
}

// The opening's growing shake never exceeds the firing shake, and a beam
// destroyed before it fires leaves no shake behind; a beam that fires
// shakes the camera as its stages say.
TEST_F(Hyperbeam, ABeamGoneBeforeFiringLeavesNoShake) {
    Actor* beam = hb::fireHyperbeam({px(120), px(100)}, 0, false, 10);
    while (data(beam).state == hb::bsWindUp) step();
    EXPECT_EQ(data(beam).state, hb::bsOpening);
    EXPECT_GT(cam::shakeAmount, 0);
    hb::requestDestroy(beam);
    const ActorRef ref(beam);
    step();
    EXPECT_EQ(ref.get(), nullptr);
    int32_t most = 0;
    for (int f = 0; f < 400; ++f) {
        step();
        most = std::max(most, cam::shakeAmount);
    }
    EXPECT_LE(most, hb::kFiringShake);
    EXPECT_EQ(cam::shakeAmount, 0);

    Actor* fired = hb::fireHyperbeam({px(120), px(100)}, 0, false, 10);
    while (data(fired).state != hb::bsFiring) {
        step();
        EXPECT_LE(cam::shakeAmount, hb::kFiringShake);
    }
    EXPECT_EQ(cam::shakeDecay, 4);
    EXPECT_GT(cam::shakeAmount, hb::kFiringShake - 8) << "the firing shake, less a frame's decay";
    while (data(fired).state != hb::bsFinished) step();
    systems::actors::destroyActor(fired);
    step(200);
    EXPECT_EQ(cam::shakeAmount, 0);
}

}  // namespace
}  // namespace playertest
