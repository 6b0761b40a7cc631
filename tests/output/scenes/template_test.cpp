// The level scene template, through levels generated from a fixture table
// like the game's: the order of the show's steps, the level without a tile
// engine, the song at arrival, the transition, hide and update lines and
// re-entry; and the game's 67 level scenes by id and by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/multiplayer/pchelper.h"
#include "drune/audio/songs.h"
#include "drune/scenes.h"
#include "drune/systems.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "drune/systems/visuals.h"
#include "game_test.h"
#include "korri/kit/obj_tile_manager.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/template.h"
#include "systems/actors.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/output/scenes/fixture_hooks.h"
#include "tests/output/scenes/scene_level.h"

namespace output::scenes {
// The extern is needed because a const object at namespace scope is otherwise private to its own
// source file, and these scenes are defined outside this one.
extern const drune::scenes::SceneObj Fixture_Full;
extern const drune::scenes::SceneObj Fixture_NoTileEngine;
extern const drune::scenes::SceneObj Fixture_Silent;
extern const drune::scenes::SceneObj Fixture_Circle;
}  // namespace output::scenes

namespace {

namespace tmpl = output::scenes::tmpl;
namespace audio = drune::audio;
namespace player = systems::player;
using scenetest::kPropKind;
using scenetest::SceneLevel;

// The level's prop (a help point), while one lives.
systems::actors::Actor* propActor() {
    // Walks the live actors and returns the first whose implementation is the help point's, or
    // null when none lives. The pointer is good only while that actor lives, so keep an ActorRef
    // across a scene change.
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        if (a->impl == &actors::multiplayer::pchelper::PcHelperImpl) return a;
    return nullptr;
}
// Counts every match where propActor stops at the first, so a prop spawned twice shows up as 2.
int liveProps() {
    int n = 0;
    for (systems::actors::Actor* a = systems::actors::firstActor(); a; a = systems::actors::nextActor(a))
        n += a->impl == &actors::multiplayer::pchelper::PcHelperImpl;
    return n;
}

// The name of a traced step: its procedure or the variable it sets.
std::string stepName(const char* text) {
    // For example, "tmpl::setConveyorMode(2)" is cut at the bracket to "tmpl::setConveyorMode",
    // then loses its qualifier and becomes "setConveyorMode". An assignment is cut at its first
    // space, leaving the variable.
    std::string s(text);
    const size_t end = s.find_first_of("( ");
    if (end != std::string::npos) s.resize(end);
    // Searched after the cut, so a "::" inside the arguments or the assigned value cannot be taken
    // for the qualifier of the step.
    const size_t colons = s.rfind("::");
    return colons == std::string::npos ? s : s.substr(colons + 2);
}

// Keeps the order and any repeats, which the order checks need, but drops the arguments; use
// traced to check those.
std::vector<std::string> traceNames() {
    std::vector<std::string> names;
    for (int i = 0; i < tmpl::state.traceCount; ++i) names.push_back(stepName(tmpl::state.trace[i]));
    return names;
}

// Compares the full text of a step, so arguments and spacing must match exactly:
// "openWorldSys(5,false)" would not be found.
bool traced(const std::string& text) {
    for (int i = 0; i < tmpl::state.traceCount; ++i)
        if (text == tmpl::state.trace[i]) return true;
    return false;
}

// Walks the list of open systems itself, so it shows what is really open, whereas the trace shows
// which steps ran. Systems without procs have no name and are passed over.
int openSystemsNamed(const std::string& name) {
    int n = 0;
    for (drune::systems::System* s = drune::systems::head; s; s = s->next)
        if (s->procs && name == s->procs->getName()) ++n;
    return n;
}

// Counts the entries not marked free. The total is meant for comparing two moments, to see whether
// object tiles were given back.
int usedObjTiles() {
    int n = 0;
    for (uint8_t t : korri::kit::obj_tile_manager::objTiles) n += t != korri::kit::obj_tile_manager::tileFree;
    return n;
}

class LevelScene : public test::GameTest {
protected:
    // The base set-up runs first. The update counter is a global shared by all the tests, so it is
    // zeroed for each one.
    void SetUp() override {
        GameTest::SetUp();
        fixture::updates = 0;
    }
    // Switches to the scene: its show runs, then one frame of it.
    static void enter(const drune::scenes::SceneObj& scene) {
        // setScene merely files the request; updateScene carries it out, hiding the old scene if
        // there is one, showing the new one and updating it once. The level must already be
        // installed under the scene's id by then.
        drune::scenes::setScene(&scene);
        drune::scenes::updateScene();
    }
};

// Calls show, update and hide directly instead of through enter, so the trace holds the show's
// steps alone and each later line can be checked by itself.
TEST_F(LevelScene, TheShowRunsItsStepsInTheTemplatesOrder) {
    // Must exist before the show, which looks the level up by id, and must outlive it, because the
    // level list points into this object.
    SceneLevel level(5);
    output::scenes::Fixture_Full.show();
    const std::vector<std::string> expected = {
        "freeSpriteGraphics", "setDisplay", "openWorldSys", "setConveyorMode", "trySetShipSpawnPoint",
        "openAnimtileSys", "openTileEngine", "openPlayerInputSys", "openOverlaySys", "openCutsceneSys",
        "openCameraSys", "openPlayerSys", "openBulletSys", "openAltarSys", "openShipDustFxSys", "openGunFxSys",
        "openSplatFxSys", "openDazeFxSys", "openElevatorSys", "openMovingPlatformSys", "openDustfxSys",
        "openBreakableSys", "openObsidianSys", "openShardrockSys", "openExplosionSys", "openSpintrapSys",
        "openBossHealthbarSys", "openTotummySys", "openTotummyBellsSys", "openDavoInnardSys", "openCaptureSys",
        "openDebrisSys", "openActorSys", "openShardSys", "openSpawnerSys", "openWarehouseCountingSys", "resetCamera",
        "populate", "setSongChooser", "setVisualCondition", "openVis_mall_sys", "fullUpdate",
        "setReturnToShipMode", "cameraBounds", "openDefaultTransition"};
    EXPECT_EQ(traceNames(), expected);
    // The order check dropped the arguments, so the calls that take the level id or a fixture
    // setting are checked here in full.
    for (const char* call : {"openWorldSys(5, false)", "tmpl::setConveyorMode(2)", "openShardrockSys(1)",
                             "openTotummySys(5)", "openShardSys(5)", "openSpawnerSys(5)", "openWarehouseCountingSys()"})
        EXPECT_TRUE(traced(call)) << call;

    // What the steps did.
    EXPECT_EQ(systems::world::state.currentLevelId, 5);
    EXPECT_EQ(systems::world::state.conveyorMode, 2);
    // Both bits of the mask must be set; other display bits are free to differ.
    EXPECT_EQ(drune::scenes::display & 0x1040, 0x1040);
    EXPECT_NE(drune::systems::visuals::visualCond, nullptr);
    EXPECT_EQ(drune::systems::visuals::visualCond(), 3u);
    EXPECT_EQ(player::state.returnToShipMode, 4);
    EXPECT_EQ(drune::systems::camera::cameraBounds, (drune::systems::camera::Bounds{0, 0, 0, 512}));
    // An ASSERT, because the next line reads through the pointer. Not closing means that the
    // transition is uncovering the level.
    ASSERT_NE(drune::systems::transition::transitionSys, nullptr);
    EXPECT_FALSE(drune::systems::transition::transitionSys->closing);
    // The full pass made the prop beside the player before the first frame.
    EXPECT_EQ(liveProps(), 1);
    // The level lists two entities, the player start and the prop, yet the count is 1: the start
    // is not counted as a spawn.
    EXPECT_EQ(systems::spawners::state.count, 1);
    // The level's update and hide lines.
    output::scenes::Fixture_Full.update();
    EXPECT_EQ(fixture::updates, 1);
    // The show left this mode at 4, so the 0 below comes from the scene's hide line.
    output::scenes::Fixture_Full.hide();
    EXPECT_EQ(player::state.returnToShipMode, 0);
}

// Without a tile engine there is nothing to populate, so the late system must come straight after
// the camera reset and before the song chooser.
TEST_F(LevelScene, ALevelWithoutTileEngineOpensItsLateSystemAfterTheCamera) {
    SceneLevel level(10);
    enter(output::scenes::Fixture_NoTileEngine);
    const std::vector<std::string> names = traceNames();
    for (const char* absent : {"openTileEngine", "populate"})
        EXPECT_EQ(std::count(names.begin(), names.end(), absent), 0) << absent;
    // Gives a step's index in the trace. A step that is missing gives the trace's length, not an
    // error.
    const auto at = [&](const char* step) { return std::find(names.begin(), names.end(), step) - names.begin(); };
    EXPECT_EQ(at("resetCamera"), at("openSpawnerSys") + 1);
    EXPECT_EQ(at("openCouncilBossFightSys"), at("resetCamera") + 1);
    EXPECT_EQ(at("setSongChooser"), at("openCouncilBossFightSys") + 1);
    // Looks at the open systems as well, in case a tile engine was opened by a step that the trace
    // does not name.
    EXPECT_EQ(openSystemsNamed("tileEngineSys"), 0);
}

TEST_F(LevelScene, TheSongIsChosenUnlessThePlayerArrivesAtAnAltar) {
    struct Case {
        const char* name;
        const drune::scenes::SceneObj* scene;
        int32_t levelId;
        uint8_t spawnMode;
        audio::Music next;  // the song requested after the show
        int32_t fadeSpeed;
    };
    // The fade speed tells the rows apart. At an altar the old 25 survives, so no song request was
    // made; with no chooser it becomes 5 although no song follows.
    const Case cases[] = {
        {"a chooser", &output::scenes::Fixture_Full, 5, player::smLevelStart, audio::bgmTitle, 5},
        {"a chooser, scripted arrival", &output::scenes::Fixture_Full, 5, player::smScripted, audio::bgmTitle, 5},
        {"a chooser, altar arrival", &output::scenes::Fixture_Full, 5, player::smAltar, audio::bgmNone, 25},
        {"no chooser", &output::scenes::Fixture_Silent, 8, player::smLevelStart, audio::bgmNone, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        korri::modules::runAll();
        SceneLevel level(c.levelId);
        // A song plays, as it was requested at speed 25.
        audio::playSong(audio::bgmCaveAmbience, 25, audio::kFullSongLevel);
        // Makes the requested song the one playing and empties the next slot, as if its change had
        // finished. Any next song seen later was then requested by the show.
        audio::songState.currMusic = audio::songState.nextMusic;
        audio::songState.nextMusic = {audio::bgmNone, 0};
        // Set after the module run and before the show, which reads it to decide whether to choose
        // a song.
        player::state.spawnMode = c.spawnMode;
        enter(*c.scene);
        EXPECT_EQ(audio::songState.nextMusic.song, c.next);
        EXPECT_EQ(audio::songState.fadeSpeed, c.fadeSpeed);
        // The chooser is installed on an altar arrival too; what is held back there is the request
        // at the start.
        EXPECT_EQ(audio::onChooseSong != nullptr, c.scene != &output::scenes::Fixture_Silent);
    }
}

TEST_F(LevelScene, ALevelThatOpensItsOwnCircleGetsNoSecondTransition) {
    namespace tr = drune::systems::transition;
    SceneLevel level(9);
    output::scenes::Fixture_Circle.show();
    // The default step still runs, but it must notice the open circle and leave it alone, which
    // the count of one transitionSys below confirms.
    EXPECT_TRUE(traced("tmpl::openDefaultTransition()"));
    EXPECT_EQ(tr::transitionKind, tr::tkCircle);
    EXPECT_EQ(openSystemsNamed("transitionSys"), 1);

    // Without one, a transition of the last kind opens.
    for (uint8_t kind : {tr::tkFade, tr::tkCircle}) {
        korri::modules::runAll();
        SceneLevel plain(8);
        // Stands for the kind used by the previous scene change. The show must open that kind, so
        // both are tried.
        tr::transitionKind = kind;
        output::scenes::Fixture_Silent.show();
        ASSERT_NE(tr::transitionSys, nullptr);
        EXPECT_EQ(tr::transitionKind, kind);
        EXPECT_FALSE(tr::transitionSys->closing);
        EXPECT_EQ(openSystemsNamed("transitionSys"), 1);
    }
}

// Takes a first visit as the baseline, then enters the same scene again. Anything not freed on the
// way out would show as extra tiles, a doubled system or a second prop.
TEST_F(LevelScene, ReenteringALevelFreesAndOpensEverythingAgain) {
    SceneLevel level(5);
    enter(output::scenes::Fixture_Full);
    // A reference that can tell when its actor is gone. A plain pointer could not, as the second
    // visit's prop may occupy the same place in memory.
    const systems::actors::ActorRef firstProp(propActor());
    ASSERT_TRUE(firstProp.get());
    const int steps = tmpl::state.traceCount;
    const int tiles = usedObjTiles();
    // Lets the level run for a while, so that it is left from normal play and not straight after
    // its first frame.
    for (int frame = 0; frame < 5; ++frame) drune::scenes::updateScene();

    // Drops the first visit and the extra frames from the trace, so that the next count covers
    // just the second entry.
    tmpl::clearTrace();
    enter(output::scenes::Fixture_Full);
    EXPECT_EQ(tmpl::state.traceCount, steps + 1);  // hide's line, then the whole show and update again
    EXPECT_EQ(stepName(tmpl::state.trace[0]), "setReturnToShipMode");  // hide's line first
    EXPECT_EQ(usedObjTiles(), tiles);
    // Exactly one of each: 0 would mean a system was not opened again, and 2 that the first
    // visit's was left open.
    for (const char* name : {"worldSys", "actorSys", "spawnerSys", "playerSys", "cameraSys", "animtileSys"})
        EXPECT_EQ(openSystemsNamed(name), 1) << name;
    // The first visit's prop went with the level; the second made its own.
    EXPECT_EQ(liveProps(), 1);
    EXPECT_FALSE(firstProp.get());
}

// The first request wins. Only level 8 is installed, since the second scene is never shown.
TEST_F(LevelScene, ASecondSwitchInOneFrameIsLoggedAndIgnored) {
    SceneLevel level(8);
    drune::scenes::setScene(&output::scenes::Fixture_Silent);
    drune::scenes::setScene(&output::scenes::Fixture_Full);
    EXPECT_TRUE(host.logged("setScene called twice on same frame, ignoring."));
    drune::scenes::updateScene();
    EXPECT_EQ(drune::scenes::currentScene, &output::scenes::Fixture_Silent);
}

TEST_F(LevelScene, TheGamesLevelScenesAreFoundByIdAndByNormalisedName) {
    // Names are in normalised form, lower case with no separators. The ids include both ends of
    // the table, 0 and 66.
    const std::pair<int, const char*> names[] = {
        {0, "aaadefault"}, {10, "echeloncouncilfight"}, {34, "outpostoutside"},
        {51, "zandunialumseymansion"}, {66, "mpzandunialumseymansion"}};
    for (auto [id, name] : names) EXPECT_EQ(drune::scenes::getSceneByName(name), output::scenes::scenesByLevelId[id]) << id;
    // Comparing each scene with those of lower id covers every pair once, so an entry repeated by
    // mistake under two ids is caught.
    for (int id = 0; id < output::scenes::kLevelScenes; ++id) {
        ASSERT_NE(output::scenes::scenesByLevelId[id], nullptr) << id;
        for (int other = 0; other < id; ++other)
            EXPECT_NE(output::scenes::scenesByLevelId[id], output::scenes::scenesByLevelId[other]) << id;
    }
}

}  // namespace
