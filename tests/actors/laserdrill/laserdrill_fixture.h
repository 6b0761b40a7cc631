// A shaft for the laser drill: 32 x 64 cells (512 x 1024 pixels) with walls
// two cells thick, a floor at row 60 and a ledge the tests fill in where a
// case needs one; the player on the floor; drills and mouths made at pixel
// points, and a target kind that records the hits it takes.
#pragma once

#include <vector>

#include "../rides_fixture.h"
#include "actors/laserdrillboss/laserdrillboss.h"
#include "systems/hitinfo.h"

namespace drilltest {

using namespace ridetest;
namespace ld = actors::laserdrillboss;

constexpr int64_t kShaftFloor = 60 * 16;  // top of the floor, pixels

// Every hit a target took: kind and damage.
struct Hit {
    uint8_t kind;
    int64_t damage;
    bool operator==(const Hit&) const = default;
};
inline std::vector<Hit> targetHits;

inline const char* targetName() { return "DrillTarget"; }
inline void targetCreate(Actor* a, uint32_t) {
    a->body.w = 16;
    a->body.h = 16;
}
inline void nothing(Actor*) {}
inline uint32_t targetHit(Actor*, const systems::actors::HitInfo* hit) {
    targetHits.push_back({hit->kind, hit->damage});
    return 0;
}
inline constexpr ActorImpl TargetImpl = {
    .getName = targetName,
    .create = targetCreate,
    .destroy = nothing,
    .update = nothing,
    .draw = nothing,
    .suspend = nothing,
    .resume = nothing,
    .hit = targetHit,
};

class DrillTest : public RideTest {
protected:
    void SetUp() override {
        RideTest::SetUp();
        targetHits.clear();
        map = worldtest::Map(32, 64);
        map.fill(0, 0, 1, 63, 1).fill(30, 0, 31, 63, 1).fill(0, 60, 31, 63, 1);
    }
    // The level with the player standing on the shaft's floor at x.
    void openShaft(int64_t playerX) {
        open(playerX);
        standPlayer(playerX, kShaftFloor);
    }
    // A mouth whose top-left is at (x, y) pixels.
    static Actor* mouthAt(int64_t x, int64_t y) {
        Actor* m = systems::actors::createImpl(&ld::LaserDrillMouthImpl, 0);
        m->body.x = px(x);
        m->body.y = px(y);
        return m;
    }
    static ld::MouthView mv(Actor* m) { return ld::mouthView(m); }
    static void setCell(int64_t cx, int64_t cy, uint8_t kind) { world::cellRef(cx, cy) = kind; }
    static int64_t bottomOf(const Actor* a) { return (a->body.y >> 8) + a->body.h; }
};

}  // namespace drilltest
