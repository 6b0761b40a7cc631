// The heap the game holds after a soft reset is what it held after the boot
// before, whatever scene the reset came from. Every scene of the scene table
// is entered the way the game hands over to it (a level through its level
// switch, the minigames with what their scripts set first, the handheld menu
// over a level), played for a while, and then either reset from inside or
// left first (its hide runs) and reset. The minigames that run inside levels
// (the vegetable slicing, the warehouse counter) are opened by their levels'
// shows, and the fishing level hands over to the fishing game. Blocks and
// bytes are counted by the test's own allocation hook (heap_count.h), so no
// sanitizer is needed to see a record that a show, an open or a hide leaves
// behind.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "drune/scenes.h"
#include "fake_host.h"
#include "heap_count.h"
#include "korri/block.h"
#include "korri/modules.h"
#include "minigames/fishinggame/fishing_constants.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "scenes/burger_game.h"
#include "scenes/fishing_game.h"
#include "scenes/lilac_force_game.h"
#include "scenes/lilac_force_title.h"
#include "scenes/pda/pda.h"
#include "scenes/rhythm_game.h"
#include "scripts/echelonresidentialscripts.h"

extern "C" {
void korriAppInit(hw::SharedHardwareBlock* block);
void korriAppUpdate();
void korriAppHandleIrq(int32_t irq);
}

namespace test::heap {
void PrintTo(const Held& h, std::ostream* out) { *out << h.blocks << " blocks, " << h.bytes << " bytes"; }
}  // namespace test::heap

namespace {

namespace ds = drune::scenes;
using test::heap::Held;

constexpr int kFramesInside = 120;  // two seconds: fades done, the play under way
constexpr int kMenuParentLevel = 6;  // the handheld menu opens over this level

std::vector<std::string> sceneNames() {
    std::vector<std::string> names;
    for (const ds::SceneEntry& e : ds::declaredScenes()) names.emplace_back(e.name);
    return names;
}

const ds::SceneObj* sceneNamed(const std::string& name) {
    for (const ds::SceneEntry& e : ds::declaredScenes())
        if (name == e.name) return e.scene();
    return nullptr;
}

int levelOf(const ds::SceneObj* scene) {
    for (int id = 0; id < output::scenes::kLevelScenes; ++id)
        if (output::scenes::scenesByLevelId[id] == scene) return id;
    return -1;
}

class GameOnItsBlock : public testing::Test {
protected:
    void SetUp() override {
        host.install();
        softReset();
    }
    void TearDown() override { korri::modules::runAll(); }

    static void frame() {
        korriAppUpdate();
        korriAppHandleIrq(0);
    }

    // What the runner does at a soft reset, less the unload: the module's
    // entry point again on the same block, every initialiser, then the boot.
    void softReset() { korriAppInit(&host.mem()); }

    // Held by the game: what the fake host keeps of its calls goes first.
    Held held() {
        for (std::vector<std::string>* kept : {&host.logs, &host.writes, &host.envRequests, &host.storefront}) {
            kept->clear();
            kept->shrink_to_fit();
        }
        return test::heap::held();
    }

    // The way the game goes to the scene: what the script or the switch
    // sets, then the switch. False when the scene never came on screen.
    bool visit(const ds::SceneObj* scene) {
        frame();  // the boot's own first scene
        const int level = levelOf(scene);
        if (level >= 0) {
            goToLevel(level);
        } else if (scene == &scenes::pda::Pda) {
            goToLevel(kMenuParentLevel);
            frame();
            frame();
            ds::beginSubscene(scene);
        } else if (scene == &scenes::rhythm_game::RhythmGame) {
            scenes::rhythm_game::nextRhythmMinigameSong = 0;
            scenes::rhythm_game::rhythmMinigameCallback = goToNavigator;
            ds::setScene(scene);
        } else if (scene == &scenes::burger_game::BurgerGame) {
            scripts::echelonresidentialscripts::prepareBurgerMinigame(0);
            scenes::burger_game::burgerMinigameCallback = goToNavigator;
            ds::setScene(scene);
        } else if (scene == &scenes::lilac_force_title::DozidOzivoTitle) {
            scenes::lilac_force_title::dozidOzivoExitCallback = goToNavigator;
            goToDozidOzivoTitle();
        } else if (scene == &scenes::lilac_force_game::DozidOzivoGame) {
            goToDozidOzivoGame();
        } else if (scene == &scenes::fishing_game::FishingGame) {
            goToFishingGame();
        } else {
            ds::setScene(scene);
        }
        bool seen = false;
        for (int i = 0; i < kFramesInside; ++i) {
            frame();
            seen = seen || ds::currentScene == scene;
        }
        return seen;
    }

    // Out of the scene to the empty one: its hide runs.
    static void leave() {
        ds::setScene(&ds::NilScene);
        frame();
    }

    test::FakeHost host{test::HostFiles::inTempFolder};
};

class ResetHeap : public GameOnItsBlock, public testing::WithParamInterface<std::string> {};
using HeapCount = GameOnItsBlock;

TEST_P(ResetHeap, AfterTheSceneTheHeapIsWhatTheBootLeft) {
    const ds::SceneObj* scene = sceneNamed(GetParam());
    ASSERT_NE(scene, nullptr);
    // A first pass through both ways out: what the game makes once for good
    // (and the host's folder of saves) is there before the count.
    ASSERT_TRUE(visit(scene)) << "the scene never came on screen";
    softReset();
    visit(scene);
    leave();
    softReset();

    const Held booted = held();
    visit(scene);
    softReset();
    EXPECT_EQ(held(), booted) << "after a soft reset from inside the scene";
    visit(scene);
    leave();
    softReset();
    EXPECT_EQ(held(), booted) << "after the scene's hide and a soft reset";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, ResetHeap, testing::ValuesIn(sceneNames()),
                         [](const testing::TestParamInfo<std::string>& p) { return p.param; });

// The hook sees the game's own records: the fishing game's is counted while
// the scene is on screen, and the reset frees it.
TEST_F(HeapCount, SeesTheFishingGamesRecord) {
    const Held booted = held();
    visit(&scenes::fishing_game::FishingGame);
    ASSERT_TRUE(minigames::fishinggame::game);
    EXPECT_GE(held().bytes - booted.bytes, static_cast<int64_t>(sizeof(minigames::fishinggame::FishingGameRecord)));
    softReset();
    EXPECT_FALSE(minigames::fishinggame::game);
}

// A scene whose hide drops its record without freeing it: the count after
// the reset is one block over. (The test frees the block itself afterwards.)
struct Record {
    int64_t words[64];
};
Record* shown = nullptr;
Record* dropped = nullptr;
void showRecord() { shown = new Record{}; }
void dropRecord() {
    dropped = shown;
    shown = nullptr;
}
void nothing() {}
constexpr ds::SceneObj kDroppingScene = {.show = showRecord, .hide = dropRecord, .update = nothing, .draw = nothing};

TEST_F(HeapCount, SeesARecordAHideDrops) {
    visit(&kDroppingScene);  // the first pass, as in the scenes' test
    leave();
    softReset();
    delete dropped;
    const Held booted = held();
    ASSERT_TRUE(visit(&kDroppingScene));
    leave();
    softReset();
    const Held after = held();
    delete dropped;
    EXPECT_EQ(after.blocks - booted.blocks, 1);
    EXPECT_GE(after.bytes - booted.bytes, static_cast<int64_t>(sizeof(Record)));
    EXPECT_EQ(held(), booted);
}

}  // namespace
