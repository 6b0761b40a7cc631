/*
 * Puts one checkpoint pad in a small level and checks what touching it does to the save data, the
 * storefront reports, the animation and the save file. The first test goes through openAt, which
 * resets the save, adds the pad, opens the level and then drops what was recorded while opening,
 * so the counts start at zero. The other two set savedata::sav between the reset and the opening,
 * because they check what the pad takes from the save as it is created.
 */
#include "actors/checkpoint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actors/prop.h"
#include "korri/graphics/gfxnames.h"
#include "prop_fixture.h"
#include "savedata.h"
#include "toasts.h"

namespace proptest {
namespace {

namespace cp = actors::checkpoint;
using cp::Checkpoint;

constexpr uint16_t kKind = 126;
constexpr int64_t kPadX = 200, kPadY = kFloorY - 16;  // the pad's bottom on the floor
constexpr uint32_t kPoint = 281;

// Packs the pad's parameter: mirroring in bit 0, the save point from bit 2, the checkpoint index
// from bit 18. param(281, 4) is 1124 + 1048576 = 1049700. A point of 65536 or more would run into
// the index bits.
uint32_t param(uint32_t point, uint32_t index, bool flip = false) {
    return (flip ? 1u : 0u) | point << 2 | index << 18;
}

// Kept at namespace scope because touched takes no arguments and has no way to reach the test
// object.
int gCallbacks = 0;
void touched() { ++gCallbacks; }

class CheckpointTest : public PropTest {
protected:
    void SetUp() override {
        PropTest::SetUp();
        gCallbacks = 0;
    }
    // A new game in save file `file`, then the level with the pad and the
    // player standing `playerDx` pixels right of it.
    Actor* openAt(int file, uint32_t p, int64_t playerDx, levels::EntityProc proc = nullptr) {
        savedata::activeSavFileIndex = file;
        savedata::reset(file == 4);
        add(kKind, kPadX, kPadY, p, proc);
        open(kPadX + playerDx);
        // The asserts compare exact counts and lists, so whatever the opening itself wrote or
        // reported must not be in them.
        host.writes.clear();
        host.storefront.clear();
        return actorOf(0);
    }
    static Checkpoint& c(Actor* a) { return systems::actors::dataOf<Checkpoint>(a); }
    static uint16_t anim(Actor* a) { return actors::prop::animId(c(a).anim); }
    int savesWritten() const { return static_cast<int>(std::count(host.writes.begin(), host.writes.end(), "wendle.sav")); }
};

TEST_F(CheckpointTest, SteppingOnItLightsItSavesAndReportsAsTheSaveFileAllows) {
    struct Case {
        const char* what;
        int file;
        uint32_t index;
        uint64_t before;  // checkpointsActivated before
        uint64_t after;
        std::vector<std::string> reported;
    };
    // Bits 0 to 37 without bit 10, which makes 37 checkpoints; touching index 10 completes the 38.
    constexpr uint64_t kAllButTen = ((uint64_t{1} << 38) - 1) & ~(uint64_t{1} << 10);
    // The number reported is the count of bits set afterwards: 0b110011 gives 4, and index 38
    // leaves 0b11 as it was and gives 2. Files 3 and 4 still record their bit but report nothing.
    const Case cases[] = {
        {"the first in a main file", 0, 4, 0, 1u << 4, {"STA_CHECKPOINTS=1"}},
        {"the last recorded index", 2, 37, 0, uint64_t{1} << 37, {"STA_CHECKPOINTS=1"}},
        {"an index past the recorded ones", 1, 38, 0b11, 0b11, {"STA_CHECKPOINTS=2"}},
        {"an index far past them", 0, 8000, 0, 0, {"STA_CHECKPOINTS=0"}},
        {"one already counted", 0, 4, 0b110011, 0b110011, {"STA_CHECKPOINTS=4"}},
        {"the 38th distinct", 0, 10, kAllButTen, (uint64_t{1} << 38) - 1, {"ACH_MISC_CHECKPOINTS", "STA_CHECKPOINTS=38"}},
        {"the second character's file", 3, 4, 0, 1u << 4, {}},
        {"the two-player file", 4, 4, 0, 1u << 4, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // SetUp runs once for the whole table, so each case restarts the modules and empties the
        // entity list itself; otherwise actorOf(0) could still mean an earlier pad.
        restartModules();
        entities.clear();
        gCallbacks = 0;
        Actor* a = openAt(k.file, param(kPoint, k.index), 60, proc(touched));
        // Has to follow openAt, whose reset would wipe the value.
        savedata::sav.checkpointsActivated = k.before;
        frames(4);
        EXPECT_FALSE(cp::isActive(a));
        EXPECT_EQ(anim(a), cp::caUnlit);
        // Takes the sounds heard so far, leaving sound 36 alone to be found after the touch.
        effects();
        placePlayer(kPadX + 3);
        frame();
        EXPECT_TRUE(cp::isActive(a));
        EXPECT_EQ(anim(a), cp::caLighting);
        EXPECT_EQ(effects(), std::vector<int>{36});
        EXPECT_EQ(gCallbacks, 1);
        EXPECT_EQ(savedata::sav.checkpointsActivated, k.after);
        EXPECT_EQ(savedata::getSavePoint(), kPoint);
        EXPECT_EQ(player::state.spawnMode, player::smSavePoint);
        EXPECT_EQ(savesWritten(), 1);
        EXPECT_TRUE(toasts::hasScheduledToast());
        EXPECT_EQ(host.storefront, k.reported);
        // It lights up once and stays lit; standing on it saves nothing more.
        int lit = 0;
        // Stops at the first lit frame. lit stays 0 if that doesn't come within 60 frames, so the
        // check below fails both for a pad that stays unlit and for one that lights too soon.
        for (int i = 0; i < 60 && !lit; ++i) {
            frame();
            if (anim(a) == cp::caLit) lit = i + 1;
        }
        EXPECT_GT(lit, 10);
        frames(60);
        EXPECT_EQ(anim(a), cp::caLit);
        EXPECT_EQ(savesWritten(), 1);
        EXPECT_EQ(gCallbacks, 1);
    }
}

TEST_F(CheckpointTest, OneThatIsTheSavePointAlreadyStartsLitAndNeverSavesAgain) {
    savedata::reset(false);
    add(kKind, kPadX, kPadY, param(kPoint, 5));
    // Set before the level opens, so the pad finds its own point in the save when it is created.
    // The player stands right on it for 30 frames, and index 5 still isn't counted.
    savedata::sav.savePoint = kPoint;
    open(kPadX);
    Actor* a = actorOf(0);
    host.writes.clear();
    EXPECT_TRUE(cp::isActive(a));
    EXPECT_EQ(anim(a), cp::caLit);
    frames(30);
    EXPECT_EQ(savesWritten(), 0);
    EXPECT_EQ(savedata::sav.checkpointsActivated, 0u);
}

TEST_F(CheckpointTest, ItsBodyIsAStripAtTheFootOfItsPictureWhichBit0Mirrors) {
    for (bool flip : {false, true}) {
        for (uint8_t mission : {0, 1}) {
            restartModules();
            entities.clear();
            savedata::reset(false);
            savedata::sav.modeFlags = mission;
            add(kKind, kPadX, kPadY, param(kPoint, 5, flip));
            open(kPadX + 80);
            Actor* a = actorOf(0);
            // The strip is centred on the pad (193 + 7 = 200) and ends on the floor, since 11 + 5
            // is the 16 px from the pad's position down to it. Mirroring and mission leave it
            // unchanged.
            EXPECT_EQ(a->body, (drune::types::Body{px(kPadX - 7), px(kPadY + 11), 14, 5}));
            EXPECT_EQ(c(a).graphic, mission ? korri::graphics::gfxCheckpointMission : korri::graphics::gfxCheckpoint);
            EXPECT_EQ((c(a).sprite.attr1 & actors::prop::kHFlip) != 0, flip);
        }
    }
}

}  // namespace
}  // namespace proptest
