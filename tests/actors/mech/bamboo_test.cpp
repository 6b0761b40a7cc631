#include "actors/mech/bamboo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../prop_fixture.h"
#include "korri/graphics/gfxnames.h"
#include "systems/debris.h"
#include "systems/hitinfo.h"

namespace proptest {
namespace {

namespace bam = actors::bamboo;
namespace gfx = korri::graphics;
using systems::actors::HitInfo;

constexpr uint16_t kBambooKind = 56;
constexpr int kSfxGrow = 24, kSfxCut = 25, kSfxBreak = 124;
constexpr uint8_t kStored = 5;  // a kind the level stores under some clumps (not solid)

// Clumps standing on the floor: clump c covers cells c, c + 1 of rows 10, 11.
constexpr int64_t entityX(int64_t cell) { return cell * 16 + 16; }
constexpr int64_t kEntityY = 176;

class Bamboos : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        for (int c = 0; c < 32; c += 3) map.set(c, 10, kStored).set(c, 11, kStored);
    }
    void openLevel(int64_t playerX) {
        openDebrisSys();
        open(playerX);
    }
    void clump(int64_t cell) { add(kBambooKind, entityX(cell), kEntityY); }
    static Actor* clumpAt(int64_t cell) {
        for (Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
            if (a->impl == &bam::BambooImpl && a->body.x == cell * 16 * 256) return a;
        return nullptr;
    }
    static std::vector<uint8_t> live() {
        const auto n = static_cast<size_t>(world::state.width * world::state.height);
        return {world::state.cells, world::state.cells + n};
    }
    std::vector<uint8_t> expected(std::initializer_list<int64_t> solid) const {
        std::vector<uint8_t> cells = map.cells;
        for (int64_t c : solid)
            for (int64_t y : {10, 11})
                for (int64_t x : {c, c + 1}) cells[static_cast<size_t>(y * 32 + x)] = 1;
        return cells;
    }
    static void hitWith(Actor* a, uint8_t kind) {
        const HitInfo info{.kind = kind, .source = nullptr, .damage = 12, .player = 0};
        bam::BambooImpl.hit(a, &info);
    }
    static int64_t stateOf(Actor* a) { return bam::clumpOf(a).state; }
};

// The slash and the hyper beam cut; a shot, a shot without a player and the
// drill make the clump wobble and leave its cells.
TEST_F(Bamboos, TheSlashAndTheBeamCutTheRestWobble) {
    struct Case {
        uint8_t kind;
        bool cuts;
    };
    const Case cases[] = {{systems::actors::hkSlash, true},
                          {systems::actors::hkHyperBeam, true},
                          {systems::actors::hkShot, false},
                          {systems::actors::hkOwnerlessShot, false},
                          {systems::actors::hkDrill, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        restartModules();
        entities.clear();
        replaced.clear();
        clump(8);
        openLevel(40);
        Actor* a = clumpAt(8);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(live(), expected({8}));
        hitWith(a, c.kind);
        EXPECT_EQ(stateOf(a), c.cuts ? bam::csBroken : bam::csStanding);
        EXPECT_EQ(bam::clumpOf(a).anim, c.cuts ? gfx::animBambooBreak : gfx::animBambooWobble);
        EXPECT_EQ(live(), c.cuts ? expected({}) : expected({8}));
        EXPECT_EQ(a->flags & 0x14u, c.cuts ? 0u : 0x14u);
        if (c.cuts) {
            frame();  // the cut's effect on its first frame: the pieces, the shake, the freeze, the flash
            const std::vector<int> sfx = effects();
            EXPECT_EQ(std::ranges::count(sfx, kSfxCut), 1);
            EXPECT_EQ(std::ranges::count(sfx, kSfxBreak), 1);
            EXPECT_EQ(drune::systems::camera::shakeAmount > 0, true);
            EXPECT_GE(drune::systems::camera::freezeTimer, 1);
        }
    }
}

// A cut clump's place: the level's cells for 50 frames (longer while the
// freeze holds the world), then solid from the frame it starts growing;
// standing again once grown.
TEST_F(Bamboos, ACutClumpGrowsBackAndTakesItsCellsAgain) {
    clump(8);
    openLevel(40);
    Actor* a = clumpAt(8);
    hitWith(a, systems::actors::hkSlash);
    int frames = 0;
    while (stateOf(a) == bam::csBroken && frames < 200) {
        EXPECT_EQ(live(), expected({}));
        frame();
        ++frames;
    }
    EXPECT_EQ(stateOf(a), bam::csGrowing);
    EXPECT_GE(frames, 50);
    EXPECT_LE(frames, 57);  // the freeze of 6 frames
    EXPECT_EQ(live(), expected({8}));
    EXPECT_EQ(std::ranges::count(effects(), kSfxGrow), 1);
    PropTest::frames(16);
    EXPECT_EQ(stateOf(a), bam::csStanding);
    EXPECT_EQ(bam::clumpOf(a).anim, gfx::animBambooStand);
    EXPECT_EQ(a->flags & 0x14u, 0x14u);
}

// One slash that reaches two clumps cuts only the one nearer the player,
// whichever is told first; a clump cut less than ten frames ago turns a
// second cut away; a player standing in a cut clump's place keeps it down.
TEST_F(Bamboos, OneSlashCutsTheNearestClumpAndAnOccupiedPlaceWaits) {
    clump(4);
    clump(6);
    openLevel(100);
    Actor* near = clumpAt(6);  // centre 112, the player's 100
    Actor* far = clumpAt(4);
    near->flags |= systems::actors::afSlashed;
    far->flags |= systems::actors::afSlashed;
    hitWith(far, systems::actors::hkSlash);
    EXPECT_EQ(stateOf(near), bam::csBroken);
    EXPECT_EQ(stateOf(far), bam::csStanding);
    hitWith(far, systems::actors::hkSlash);  // the cut is fresh: turned away
    EXPECT_EQ(stateOf(far), bam::csStanding);
    EXPECT_EQ(live(), expected({4}));
    placePlayer(112);  // in the cut clump's place
    PropTest::frames(200);
    EXPECT_EQ(stateOf(near), bam::csBroken);
    EXPECT_LE(bam::clumpOf(near).timer, 24);
    placePlayer(300);
    PropTest::frames(26);
    EXPECT_EQ(stateOf(near), bam::csGrowing);
    EXPECT_EQ(live(), expected({4, 6}));
}

}  // namespace
}  // namespace proptest
