// Animated background tiles: where each set's frames land, how fast each
// kind steps in unpaused frames, conveyor belts running backwards, forced
// frames, and lookups that see only the level opened last.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "drune/systems.h"
#include "drune/systems/animtiles.h"
#include "game_test.h"
#include "korri/block.h"
#include "tests/support/world_map.h"

namespace {

namespace anim = drune::systems::animtiles;
using systems::levels::AnimTilesetData;

constexpr int kLevel = 20;
constexpr int kFrames = 4;

// A set of `tiles` tiles a frame; every byte of frame f of set s is s * 16 + f + 1.
struct Set {
    // The data record below points into this buffer, so a Set must stay at one address while a
    // level uses it; the levels hold it through unique_ptr for that reason.
    std::vector<uint8_t> bytes;
    AnimTilesetData data{};
    // A byte's value names its set and frame: set 2, frame 3 is filled with 2 * 16 + 3 + 1 = 36. A
    // tile takes 32 bytes.
    Set(int kind, int tiles, int setNo) : bytes(static_cast<size_t>(kFrames * tiles * 32)) {
        for (int f = 0; f < kFrames; ++f)
            std::memset(bytes.data() + f * tiles * 32, setNo * 16 + f + 1, static_cast<size_t>(tiles) * 32);
        data = {static_cast<uint64_t>(kind), bytes.data(), kFrames, static_cast<uint64_t>(tiles) * 32};
    }
};

// Builds levels in memory, registers them in the global level list and opens them, so each test
// only has to name the kinds of its sets.
class AnimTiles : public test::GameTest {
protected:
    // The global list holds raw pointers to maps owned by this fixture, so both used entries are
    // cleared before the fixture's members are destroyed.
    void TearDown() override {
        systems::levels::levelList[kLevel] = nullptr;
        systems::levels::levelList[kLevel + 1] = nullptr;
        test::GameTest::TearDown();
    }
    // Opens level `id` with sets of these kinds, two tiles a frame each.
    void open(std::initializer_list<int> kinds, int id = kLevel) {
        // Levels are kept until the test ends, even after another one is opened, so that pointers
        // into an earlier level stay valid.
        Level& l = *levels.emplace_back(std::make_unique<Level>());
        int n = 0;
        for (int k : kinds) l.sets.push_back(std::make_unique<Set>(k, 2, n++));
        // The pointer table is filled completely before data() is taken, because a later push_back
        // could move it.
        for (auto& s : l.sets) l.pointers.push_back(&s->data);
        l.map.level.animTilesets = l.pointers.data();
        l.map.level.animTilesetCount = static_cast<int64_t>(l.pointers.size());
        systems::levels::levelList[id] = &l.map.level;
        // Closing the local systems and running one update pass first lets a test call this
        // repeatedly; each call starts from a level with no animation running.
        drune::systems::closeLocalSystems();
        drune::systems::updateSystems();
        anim::open(id);
    }
    // The byte the first tile of set i shows: its frame number + 1 (+ 16 * set).
    static int shown(int i) { return anim::state.animStates[i].dest[0]; }
    // Frames step in the draw pass, so tests count time in draws and not in updates.
    static void draw(int n = 1) {
        for (int k = 0; k < n; ++k) drune::systems::drawSystems();
    }

    struct Level {
        worldtest::Map map{4, 4};
        std::vector<std::unique_ptr<Set>> sets;
        std::vector<const AnimTilesetData*> pointers;
    };
    std::vector<std::unique_ptr<Level>> levels;
};

TEST_F(AnimTiles, SetsArePlacedFromTileOneInOrder) {
    // A level without sets leaves the end at tile 1, the place where the first set would have
    // gone.
    open({});
    EXPECT_EQ(anim::state.animTilesEnd, 1);
    EXPECT_EQ(anim::state.numAnims, 0);

    open({0, 2, 5});
    uint8_t* vram = korriGetTileMem();
    EXPECT_EQ(anim::state.numAnims, 3);
    // Three sets of two tiles from tile 1 take tiles 1 to 6, so the next free tile is 7.
    EXPECT_EQ(anim::state.animTilesEnd, 7);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(anim::state.animStates[i].dest, vram + 32 * (1 + 2 * i));
        EXPECT_EQ(shown(i), i * 16 + 1) << "frame 0 of set " << i << " uploaded at opening";
    }
    ASSERT_NE(anim::state.animtileSys, nullptr);
    EXPECT_EQ(anim::state.animtileSys->order, 230);
}

TEST_F(AnimTiles, EachKindStepsAtItsSpeedInUnpausedFrames) {
    struct Case {
        int kind;
        int every;  // 0: never
    };
    // Kind 0 steps every 5 draws: after draw 12 it shows frame 12 / 5 = 2, and after draw 20 it is
    // back at 20 / 5 % 4 = 0.
    const Case cases[] = {{0, 5}, {1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 1}, {6, 9}, {7, 17}, {8, 1}, {9, 1}};
    for (const Case& c : cases) {
        open({c.kind});
        // Forty draws reach the second step of the slowest kind, at draw 34, and take the faster
        // ones round their four frames.
        for (int frame = 1; frame <= 40; ++frame) {
            draw();
            const int expected = c.every ? (frame / c.every) % kFrames : 0;
            ASSERT_EQ(anim::state.animStates[0].frame, expected) << "kind " << c.kind << " frame " << frame;
            ASSERT_EQ(shown(0), expected + 1) << "kind " << c.kind << " frame " << frame;
        }
    }
    // While the engine is paused nothing counts.
    open({0});
    // Four draws stop one short of the step. Had the ten paused draws counted, the set would have
    // stepped during them; the single draw afterwards completes the five.
    draw(4);
    drune::systems::pauseVal = 1;
    draw(10);
    EXPECT_EQ(anim::state.animStates[0].frame, 0);
    drune::systems::pauseVal = 0;
    draw();
    EXPECT_EQ(anim::state.animStates[0].frame, 1);
}

TEST_F(AnimTiles, ConveyorBeltsRunBackwardsWhileReversed) {
    open({8, 0});
    // Bit 15 of the switch state reverses kind 8. The first step back from frame 0 wraps to frame
    // 3.
    systems::world::state.switchCurr = 1u << 15;
    draw();
    EXPECT_EQ(anim::state.animStates[0].frame, 3);
    draw();
    EXPECT_EQ(anim::state.animStates[0].frame, 2);
    EXPECT_EQ(shown(0), 3);
    draw(3);
    EXPECT_EQ(anim::state.animStates[1].frame, 1);  // other kinds run forwards
    // Five draws backwards went 3, 2, 1, 0, 3, so the first draw forwards wraps from 3 to 0.
    systems::world::state.switchCurr = 0;
    draw();
    EXPECT_EQ(anim::state.animStates[0].frame, 0);
}

TEST_F(AnimTiles, ForcedFramesStopTheSet) {
    open({0, 2, 2, 1});
    anim::forceFrame(&anim::state.animStates[0], 2);
    anim::forceFrame(nullptr, 1);  // nothing
    draw();
    EXPECT_EQ(shown(0), 3);
    // Twenty draws would be four steps of kind 0, yet the forced frame holds.
    draw(20);
    EXPECT_EQ(anim::state.animStates[0].frame, 2);
    EXPECT_EQ(shown(0), 3);

    // Given a kind instead of a state, the call reaches every set of that kind, here sets 1 and 2.
    anim::forceFrame(2, 3);
    EXPECT_EQ(shown(1), 16 + 1);  // uploaded in the draw pass, not at once
    draw();
    EXPECT_EQ(shown(1), 16 + 4);
    EXPECT_EQ(shown(2), 32 + 4);
    EXPECT_EQ(shown(3), 48 + 1);  // the altar set keeps its frame

    // The altar pointer refers to the set of kind 1, which does not step by itself and changes
    // only when forced.
    EXPECT_EQ(anim::state.altarAnimTiles, &anim::state.animStates[3]);
    anim::forceFrame(anim::state.altarAnimTiles, 1);
    draw();
    EXPECT_EQ(shown(3), 48 + 2);
}

TEST_F(AnimTiles, LookupsSeeOnlyTheLevelOpenedLast) {
    open({0, 2, 6});
    EXPECT_EQ(anim::findAnimTileState(6), &anim::state.animStates[2]);
    EXPECT_EQ(anim::findAnimTileState(2), &anim::state.animStates[1]);
    EXPECT_EQ(anim::findAnimTileState(3), nullptr);
    // Closed, the level's states can still be found.
    drune::systems::closeLocalSystems();
    // The count drops to zero on closing while the lookup still answers, so numAnims must not be
    // taken as the lookup's limit.
    EXPECT_EQ(anim::state.numAnims, 0);
    EXPECT_EQ(anim::findAnimTileState(6), &anim::state.animStates[2]);

    open({1}, kLevel + 1);
    // The new level fills only the first state. Kinds 6 and 2 sat in later ones and must no longer
    // match.
    EXPECT_EQ(anim::findAnimTileState(6), nullptr);
    EXPECT_EQ(anim::findAnimTileState(2), nullptr);
    EXPECT_EQ(anim::findAnimTileState(1), &anim::state.animStates[0]);
}

TEST_F(AnimTiles, ResumeUploadsEveryCurrentFrameAgain) {
    open({0, 3});
    anim::forceFrame(3, 2);
    draw(5);
    // Wiping the first eight tiles covers both sets, tiles 1 to 4, so the bytes read below can
    // only come from a new upload.
    std::memset(korriGetTileMem(), 0, 32 * 8);
    drune::systems::suspendSystems();
    drune::systems::resumeSystems();
    // Five draws brought kind 0 to frame 1, hence byte 2; the forced set is still at frame 2,
    // hence 16 + 3.
    EXPECT_EQ(shown(0), 2);
    EXPECT_EQ(shown(1), 16 + 3);
}

TEST_F(AnimTiles, SetsBeyondSixteenAreLeftOutWithALogLine) {
    open({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6});
    EXPECT_EQ(anim::state.numAnims, 16);
    // Sixteen sets of two tiles from tile 1 end at 33. The dropped sets take no tiles, and the
    // kind 6 set, last of the 18, cannot be found.
    EXPECT_EQ(anim::state.animTilesEnd, 33);
    EXPECT_EQ(anim::findAnimTileState(6), nullptr);
    EXPECT_TRUE(host.loggedContaining("Level 20 has 18 animated tile sets")) << "logs";
}

}  // namespace
