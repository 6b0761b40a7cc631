// The game's 67 level scenes, entered in-process on their level data: the
// systems each show opens, the planets, ship points, song choosers, return-
// to-ship modes, camera set-ups, forced tile frames, the levels that save or
// give something on entry, the hand-overs and the per-frame choosers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "actors/crates.h"
#include "actors/elevators.h"
#include "actors/npcs/partyhat.h"
#include "actors/obsidian/obsidian.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "actors/ostrovanboss/coordinator.h"
#include "actors/shard/counter.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/multiplayer/maltars.h"
#include "actors/tentacore/tentacore.h"
#include "drune/audio/music.h"
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/scenes.h"
#include "drune/systems/animtiles.h"
#include "drune/systems/camera.h"
#include "drune/systems/transition.h"
#include "drune/systems/visuals.h"
#include "game_test.h"
#include "output/scenes/level_hooks.h"
#include "output/scenes/levellines.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/template.h"
#include "scenes/fishing_game.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/totummyscripts.h"
#include "scripts/zanduniascripts.h"
#include "systems/totummy.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/leveldata.h"
#include "systems/multiplayer.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"
#include "tests/output/scenes/scene_level.h"
#include "wendle/savedata.h"
#include "wendle/toasts.h"
#include "tests/support/two_players.h"
namespace tp = testsupport::two_players;

namespace {

namespace tmpl = output::scenes::tmpl;
namespace hooks = output::scenes::hooks;
namespace ostrovanboss = actors::ostrovanboss;
namespace lines = output::scenes::lines;
namespace audio = drune::audio;
namespace camera = drune::systems::camera;
namespace transition = drune::systems::transition;
namespace player = systems::player;
namespace world = systems::world;
using drune::types::Vec2i;
using savedata::sav;
using scenetest::SceneLevel;

// The trace of the last show, as the names of its calls ("openSpawnerSys"),
// and as written ("openSpawnerSys(5)").
std::vector<std::string> traceTexts() {
    // Each trace entry is copied into its own string, so the callers compare text by content and
    // keep their list even if the trace is cleared afterwards. Entries past traceCount are not
    // read.
    std::vector<std::string> out;
    for (int i = 0; i < tmpl::state.traceCount; ++i) out.emplace_back(tmpl::state.trace[i]);
    return out;
}

// The argument list is cut off before the search for "::", so a qualifier inside an argument
// cannot be mistaken for the call's own. "tmpl::openTileEngine(5)" becomes "openTileEngine", and a
// name with no parenthesis or qualifier comes back whole, because substr accepts npos as its
// length.
std::string callName(const std::string& text) {
    std::string s = text.substr(0, text.find('('));
    const size_t colons = s.rfind("::");
    return colons == std::string::npos ? s : s.substr(colons + 2);
}

// Matches the whole text with qualifier and arguments, unlike callName: "openWorldSys(30, true)"
// is not found by asking for "openWorldSys" or for "openWorldSys(30, false)".
bool traced(const std::string& text) {
    const auto t = traceTexts();
    return std::find(t.begin(), t.end(), text) != t.end();
}

class GameLevels : public test::GameTest {
protected:
    // Switches to the level's scene: its show runs, then its first update.
    static void enter(int id) {
        // Cleared first, so that what traceTexts returns after this call belongs to this entry
        // alone and not to a level entered earlier in the same test.
        tmpl::clearTrace();
        // setScene only queues the scene. The updateScene below makes the switch, running the old
        // scene's hide and the new one's show before the first update. A scene that a show queues
        // in turn therefore waits for the next updateScene, as level 19 relies on.
        drune::scenes::setScene(output::scenes::scenesByLevelId[id]);
        drune::scenes::updateScene();
    }
    // The level's hide, as the next switch runs it (to a scene that does nothing).
    static void leave() {
        // Static because the scene engine goes on holding this address after leave returns. A
        // local object would leave the current scene dangling at the next switch, when its hide is
        // called.
        static constexpr drune::scenes::SceneObj kElsewhere = {
            .show = [] {}, .hide = [] {}, .update = [] {}, .draw = [] {}};
        drune::scenes::setScene(&kElsewhere);
        drune::scenes::updateScene();
    }
    static Vec2i playerCenter() { return player::bodyCenter(player::state.body); }
};

// ---------------------------------------------------------------- the show

struct Row {
    // One letter for each call, with the key in openedOptionalAndLate. "AEMBOR(1)S" for level 30
    // means the altar, elevator, moving platform, breakable, obsidian, shardrock (with argument 1)
    // and spintrap systems, opened in that order. A right set in a wrong order fails.
    const char* systems;  // the optional systems, in opening order
    // The wording used in openedOptionalAndLate, or "" for none. Two late systems in one show
    // would be joined with a comma and so match no row here.
    const char* late;
    // Compared with the world's conveyorMode after the level's first update, not with the trace.
    int conveyor;
    // Checked twice: as the second argument in the traced openWorldSys call and as the world's
    // mpMode.
    bool twoPlayer;
    // The middle of the visual system's call: "junkyard" stands for the traced text
    // "openVis_junkyard_sys()".
    const char* visual;
};

// The level table as the designers wrote it down.
const Row kRows[systems::levels::kLevelCount] = {
    {"OR", "", 2, false, "bollynest"},                        // 0
    {"OR", "", 2, false, "bollynest"},                        // 1
    {"EMBORXS", "", 1, false, "factory_oldlab"},              // 2
    {"EMBRXS", "", 1, false, "factory_old"},                  // 3
    {"BOR", "", 0, false, "junkyard_cave"},                   // 4
    {"R", "", 0, false, "junkyard_laserdrill"},               // 5
    {"AEBOR", "", 1, false, "junkyard"},                      // 6
    {"BORX", "", 1, false, "artificialcore"},                 // 7
    {"", "", 1, false, "artificialcore_laserdrill"},          // 8
    {"", "", 0, false, "councilchamber"},                     // 9
    {"", "council fight", 0, false, "councilfight"},          // 10
    {"AEMBORXS", "", 1, false, "factory"},                    // 11
    {"ABORXS", "", 0, false, "ghetto"},                       // 12
    {"EBORXS", "", 1, false, "arcade"},                       // 13
    {"AEBORXS", "mall counting", 1, false, "mall"},           // 14
    {"AEBORX", "train-station doors", 0, false, "station"},   // 15
    {"", "", 0, false, "true_core"},                          // 16
    {"AEBOX", "", 1, false, "echelonupper"},                  // 17
    {"MXH", "", 0, false, "elevator"},                        // 18
    {"", "", 0, false, "grid"},                               // 19
    {"EBORX", "mining quota", 1, false, "lunarmines"},        // 20
    {"EBORX", "mining quota", 1, false, "lunarmines"},        // 21
    {"EBORX", "mining quota", 1, false, "lunarmines"},        // 22
    {"EBORX", "mining quota", 1, false, "lunarmines"},        // 23
    {"EBRX", "", 1, false, "lunar"},                          // 24
    {"", "", 0, false, "lunar"},                              // 25
    {"", "", 0, false, "lunar"},                              // 26
    {"", "", 0, false, "lunar"},                              // 27
    {"", "", 0, false, "lunar"},                              // 28
    {"X", "", 0, false, "lunar"},                             // 29
    {"AEMBOR(1)S", "", 1, true, "totummy_outside"},           // 30
    {"AB", "", 0, false, "orangeisland"},                     // 31
    {"AEOH", "", 0, false, "basement_and_cave"},              // 32
    {"", "", 0, false, "observatory"},                        // 33
    {"R", "", 0, false, "outpost"},                           // 34
    {"AEB", "", 0, false, "resonarion"},                      // 35
    {"E", "", 0, false, "resonarion"},                        // 36
    {"ABOR", "", 2, false, "rumbly_jungle"},                  // 37
    {"X", "", 0, false, "rumbly_cave"},                       // 38
    {"T", "", 0, false, "totummy_inside"},                    // 39
    {"T", "", 0, false, "totummy_inside"},                    // 40
    {"T", "", 0, false, "totummy_inside"},                    // 41
    {"T", "", 0, false, "totummy_inside"},                    // 42
    {"AEBORXSHL", "", 1, false, "totummy_outside"},           // 43
    {"", "", 0, false, "totummy_inside"},                     // 44
    {"", "", 0, false, "grid"},                               // 45
    {"AEMBOR", "", 2, false, "wytchberg"},                    // 46
    {"", "", 0, false, "witchhut"},                           // 47
    {"OW", "", 0, false, "wurmguts"},                         // 48
    {"ABOR", "", 0, false, "xenolith"},                       // 49
    {"ABO", "", 0, false, "zandunia"},                        // 50
    {"", "", 0, false, "zandunia"},                           // 51
    {"BXH", "warehouse counting", 0, false, "warehouse"},     // 52
    {"", "", 0, false, "zootel"},                             // 53
    {"E", "", 0, false, "zootel_aquarium"},                   // 54
    {"MBO", "", 1, true, "junkyard"},                         // 55
    {"AEMBORXS", "", 1, true, "factory"},                     // 56
    {"AEBORX", "", 0, true, "ghetto"},                        // 57
    {"AEBOS", "", 0, true, "cave"},                           // 58
    {"AEBOR", "", 2, true, "rumbly_jungle"},                  // 59
    {"AT", "", 0, true, "totummy_inside"},                    // 60
    {"T", "", 0, true, "totummy_inside"},                     // 61
    {"EBT", "", 0, true, "totummy_inside"},                   // 62
    {"AEBORXSHL", "", 1, true, "totummy_outside"},            // 63
    {"AEMBOR", "", 2, true, "wytchberg"},                     // 64
    {"ABOR", "", 0, true, "zandunia"},                        // 65
    {"O", "", 0, true, "zandunia"},                           // 66
};

// The optional and late systems a show opened, in the table's letters.
std::pair<std::string, std::string> openedOptionalAndLate() {
    // Matched on the bare call name, whatever the arguments. The shardrock system is left out
    // because its argument counts, so it is handled apart in the loop. A call in neither list adds
    // nothing to the result, so a new optional system needs a letter here before the table can
    // speak of it.
    const std::pair<const char*, const char*> letters[] = {
        {"openAltarSys", "A"},     {"openElevatorSys", "E"},      {"openMovingPlatformSys", "M"},
        {"openBreakableSys", "B"}, {"openObsidianSys", "O"},      {"openExplosionSys", "X"},
        {"openSpintrapSys", "S"},  {"openBossHealthbarSys", "H"}, {"openTotummySys", "T"},
        {"openTotummyBellsSys", "L"}, {"openDavoInnardSys", "W"}};
    const std::pair<const char*, const char*> lates[] = {
        {"openCouncilBossFightSys", "council fight"},  {"openMallCountingSys", "mall counting"},
        {"openTrainStationDoorSys", "train-station doors"}, {"openLunarMineSys", "mining quota"},
        {"openWarehouseCountingSys", "warehouse counting"}};
    std::string systems, late;
    // Walking the trace from front to back is what makes the letters come out in opening order; a
    // loop over the letter list would lose it.
    for (const std::string& text : traceTexts()) {
        const std::string name = callName(text);
        // The full text is compared here, not the name: openShardrockSys with argument 1 gives
        // "R(1)", and with other arguments a plain "R". Level 30 is the row that expects the first
        // form.
        if (name == "openShardrockSys") systems += text == "openShardrockSys(1)" ? "R(1)" : "R";
        for (auto [call, letter] : letters)
            if (name == call) systems += letter;
        for (auto [call, what] : lates)
            if (name == call) late += late.empty() ? what : std::string(", ") + what;
    }
    return {systems, late};
}

TEST_F(GameLevels, EveryShowOpensItsOwnSystemsInTheTemplatesOrder) {
    for (int id = 0; id < systems::levels::kLevelCount; ++id) {
        SCOPED_TRACE("level " + std::to_string(id));
        // Each level starts from freshly restarted modules, so a system or mode left open by the
        // level before cannot satisfy this level's row.
        restartModules();
        enter(id);
        const Row& row = kRows[id];
        const auto [optional, late] = openedOptionalAndLate();
        EXPECT_EQ(optional, row.systems);
        EXPECT_EQ(late, row.late);
        // The trace holds the arguments as text, so the expected call is built the same way: for
        // level 55 it is "openWorldSys(55, true)".
        EXPECT_TRUE(traced("openWorldSys(" + std::to_string(id) + ", " + (row.twoPlayer ? "true" : "false") + ")"));
        EXPECT_EQ(world::state.mpMode, row.twoPlayer);
        EXPECT_EQ(world::state.conveyorMode, row.conveyor);
        EXPECT_TRUE(traced(std::string("openVis_") + row.visual + "_sys()"));
        // Level 10 is the one level that must not open the tile engine; for the others the call
        // has to carry the level's own id.
        EXPECT_EQ(traced("tmpl::openTileEngine(" + std::to_string(id) + ")"), id != 10);

        // The late system after the spawner (level 10: after the camera snaps).
        const auto t = traceTexts();
        // Gives the position of a call in the trace by its bare name, or the trace's length if it
        // is not there. Positions rather than iterators let the order check below add one to the
        // result.
        const auto at = [&](const std::string& name) {
            return std::find_if(t.begin(), t.end(), [&](const std::string& s) { return callName(s) == name; }) - t.begin();
        };
        // Finds the first late call by the start of its text, for the position check that follows.
        // Which system it is has been settled by the comparison with row.late above.
        const auto lateAt = std::find_if(t.begin(), t.end(), [](const std::string& s) {
                                return s.starts_with("openCouncil") || s.starts_with("openMall") ||
                                       s.starts_with("openTrainStation") || s.starts_with("openLunarMine") ||
                                       s.starts_with("openWarehouse");
                            }) - t.begin();
        // The late system must be the very next traced call after its anchor, not merely a later
        // one. If openSpawnerSys is at position 9, the late call has to be at 10. Rows without a
        // late system skip this, as there is no position to compare.
        if (*row.late) { EXPECT_EQ(lateAt, (id == 10 ? at("resetCamera") : at("openSpawnerSys")) + 1); }
        // Level 19 is exempt from the comparison, since its show asks for a switch to the fishing
        // game. FishingHandsOverToTheFishingGameOnTheNextFrame checks that step by step.
        EXPECT_EQ(drune::scenes::currentScene, id == 19 ? drune::scenes::currentScene : output::scenes::scenesByLevelId[id]);
    }
}

TEST_F(GameLevels, EveryLevelSceneIsRegisteredUnderItsNormalisedName) {
    // The names as the level descriptions give them.
    std::ifstream table(WENDLE_SOURCE_DIR "/content/levels/levels.txt");
    std::string line;
    // Counted so that an unreadable table cannot pass: if the file does not open, the loop runs
    // zero times and the final comparison with kLevelCount fails.
    int found = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        int id = -1;
        std::string name, normalised;
        words >> id >> name;
        // Underscores are dropped and letters lowered, so a name written Big_Cave would be looked
        // up as bigcave. The cast to unsigned char is needed because tolower is undefined for
        // negative char values.
        for (char c : name)
            if (c != '_') normalised += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // An assertion rather than an expectation, because the next line indexes scenesByLevelId
        // with this id and must not run with one outside the table.
        ASSERT_TRUE(id >= 0 && id < systems::levels::kLevelCount) << line;
        EXPECT_EQ(drune::scenes::getSceneByName(normalised), output::scenes::scenesByLevelId[id]) << name;
        ++found;
    }
    EXPECT_EQ(found, systems::levels::kLevelCount);
}

TEST_F(GameLevels, EveryPlanetListsItsLevelsInOrder) {
    namespace levels = systems::levels;
    // The loop below visits only ids that are listed, so a level left out of its planet's list
    // would go unnoticed there. Adding up the list sizes and comparing with kLevelCount is what
    // brings such a gap to light.
    int listed = 0;
    for (int planet = 0; planet < levels::kPlanetCount; ++planet) {
        const auto ids = levels::levelsByPlanet(planet);
        // Sorted here means not descending; is_sorted accepts equal neighbours.
        EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end())) << planet;
        for (uint32_t id : ids) EXPECT_EQ(levels::levelPlanets[id], planet) << id;
        listed += static_cast<int>(ids.size());
    }
    EXPECT_EQ(listed, levels::kLevelCount);
    // Planet 1 has no levels and must give an empty list, and so must the numbers -1 and 20, for
    // which no list is expected either.
    EXPECT_TRUE(levels::levelsByPlanet(1).empty());
    EXPECT_TRUE(levels::levelsByPlanet(-1).empty());
    EXPECT_TRUE(levels::levelsByPlanet(20).empty());
    // The loop above only proves that the two tables agree with each other. These pairs pin some
    // levels to fixed planets, so a mistake made in both tables at once still shows.
    const std::pair<int, int> planets[] = {{0, 18}, {14, 13}, {15, 11}, {19, 17}, {45, 0}, {49, 16}, {66, 4}};
    for (auto [id, planet] : planets) EXPECT_EQ(levels::levelPlanets[id], planet) << id;

    // Entering a level sets the world's planet.
    enter(45);
    EXPECT_EQ(world::state.currentPlanet, 0);
}

TEST_F(GameLevels, TheShipParksAtTheLevelsPointOrAtItsStoryCondition) {
    // Each case is run on restarted modules. An expected ship point of 0 is therefore also the
    // value before entry, and means that the level did not move the ship.
    struct Case {
        const char* name;
        int level;
        std::function<void()> story;
        uint32_t shipPoint;  // 0: the ship's point stays as it was
    };
    // The pairs sit on both sides of a condition. For the warehouse, 0xFBFF has every one of the
    // low sixteen bits set except bit 10, while 1u << 10 has that bit alone, so the two cases
    // together show that bit 10 decides and that its neighbours do not.
    const Case cases[] = {
        {"cave", 4, [] {}, 64},
        {"core before the drill fight", 5, [] { sav.laserDrillStage = 2; }, 0},
        {"core after it", 5, [] { sav.laserDrillStage = 3; }, 64},
        {"basement, stage 12", 32, [] { sav.outpostStage = 12; }, 0},
        {"basement, stage 13", 32, [] { sav.outpostStage = 13; }, 341},
        {"outside, stage 13", 34, [] { sav.outpostStage = 13; }, 341},
        {"two-player basement, stage 13", 58, [] { sav.outpostStage = 13; }, 341},
        {"warehouse, bit 10 clear", 52, [] { sav.zanduniaFlags = 0xFBFF; }, 0},
        {"warehouse, bit 10 set", 52, [] { sav.zanduniaFlags = 1u << 10; }, 541},
        {"prison escape", 29, [] {}, 289},
        {"council room", 9, [] {}, 0},
        {"two-player temple", 63, [] {}, 426},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        // The story goes in after the restart, which would wipe it, and before the entry, whose
        // show reads it.
        c.story();
        world::state.willSetShipSpawnPoint = true;
        enter(c.level);
        EXPECT_EQ(sav.shipPoint, c.shipPoint);
    }
}

// ---------------------------------------------------------------- songs

struct SongCase {
    int level;
    // Run after the level has been entered, unlike the stories of the other tables. Actors created
    // here join the open level, and a chooser that had fixed its song at entry would give the
    // wrong answer.
    std::function<void()> state;  // the save and game state the chooser reads
    const char* song;             // by its name in the song table; "" no chooser
};

TEST_F(GameLevels, EveryLevelsChooserPicksItsSongFromTheState) {
    // Returns a function instead of acting at once, because the table is built before the first
    // restart. The set is captured by value, since the argument is gone by the time a case runs.
    const auto ability = [](uint8_t set) { return [set] { player::setState(set); }; };
    // Both items given at two-player altar n (-1: none given).
    const auto altar = [](int32_t n) {
        // The altars count the opposite way from the ability sets. In the table altars 0, 1 and 2
        // give the NoShield, NoJet and NoGun songs, while ability sets 1, 2 and 3 give NoGun,
        // NoJet and NoShield. With -1 no items are taken, and the hub song is expected.
        return [n] {
            actors::multiplayer::maltars::state.itemsTaken = n >= 0 ? 3 : 0;
            actors::multiplayer::maltars::state.currentMAltar = n;
        };
    };
    const auto none = [] {};
    const auto penStage = [](uint8_t s) { return [s] { sav.lunarPenStage = s; }; };
    const auto tentacore = [](bool fighting) {
        // Unlike ability and altar, this helper creates the actor the moment it is called, so the
        // cases wrap it in a lambda. Called straight from the table, it would make the boss before
        // the restart. Positions are pixels times 256.
        systems::actors::Actor* boss = systems::actors::createImpl(&actors::tentacore::TentacoreImpl, {1500 * 256, 100 * 256}, 0);
        if (fighting) actors::tentacore::startFight(boss);
    };
    // The submarine in a combat state (0 scripted, 1 fighting, 2 hurt, 3 beaten).
    const auto submarine = [](uint8_t bossState) {
        // This one returns a function again, so a case can use submarine(1) as it stands, while a
        // case that needs a second step calls it in place, as submarine(3)() does.
        return [bossState] {
            systems::actors::Actor* boss = systems::actors::createImpl(&actors::mamacuda::MamacudaImpl, {900 * 256, 900 * 256}, 0);
            actors::mamacuda::setBossState(boss, bossState);
        };
    };
    // Ranges are tested from both sides. For level 24, pen stage 6 gives the main song, 7 and 9
    // the ending and 10 the main song again, so the ending covers stages 7 to 9. Level 48 at save
    // point 500 needs flag bit 1 set and bit 2 clear for the chase; 499 with the same bits stays
    // with the usual song. For level 14, ~(1u << 3) turns on the other switch groups to show that
    // they do not bring the remix.
    const std::vector<SongCase> cases = {
        {0, none, "bgmBollyZone"}, {1, none, "bgmBollyZone"},
        {2, none, "bgmEchelonIndustrialLab"}, {3, none, "bgmEchelonIndustrialLab"},
        {4, none, "bgmCroxcoCave"},
        {5, none, "bgmDrillFight"},
        {5, [] { savedata::addPickup(4); }, "bgmNone"},
        {5, [] { savedata::addPickup(4); lines::setQuestDone(29); }, "bgmCaveAmbience"},
        {6, ability(0), "bgmCroxcoHub"}, {6, ability(1), "bgmCroxcoNoGun"}, {6, ability(2), "bgmCroxcoNoJet"},
        {6, ability(3), "bgmCroxcoNoShield"}, {6, ability(4), "bgmCroxcoHub"},
        {7, none, "bgmBiggieStart"},  // the stand-in core boss's song before phase 3
        {8, none, ""},
        {9, none, "bgmCouncilRoom"}, {10, none, "bgmCouncilFight"},
        {11, ability(1), "bgmEchelonIndustrialNoGun"}, {11, ability(4), "bgmEchelonIndustrialHub"},
        {12, ability(2), "bgmEchelonResidentialNoJet"}, {12, ability(0), "bgmEchelonResidentialHub"},
        {13, none, "bgmEchelonResidentialArcade"},
        {14, none, "bgmEchelonResidentialMall"},
        {14, [] { world::state.switchCurr = 1u << 3; }, "bgmEchelonResidentialMallRemix"},
        {14, [] { world::state.switchCurr = ~(1u << 3); }, "bgmEchelonResidentialMall"},
        {15, ability(3), "bgmEchelonTrainstationNoShield"}, {15, ability(0), "bgmEchelonTrainstationHub"},
        {16, none, "bgmNone"}, {17, none, "bgmEchelonUpperOutside"}, {18, none, "bgmCityAmbience"},
        {19, none, ""},
        {20, none, "bgmLunarMines"}, {23, none, "bgmLunarMines"},
        {24, penStage(6), "bgmLunarPenMain"}, {24, penStage(7), "bgmLunarPenEnding"},
        {24, penStage(9), "bgmLunarPenEnding"}, {24, penStage(10), "bgmLunarPenMain"},
        {25, penStage(8), "bgmLunarPenEnding"}, {27, penStage(0), "bgmLunarPenMain"},
        {26, penStage(8), "bgmLunarPenCell"}, {28, penStage(0), "bgmLunarPenEnding"},
        {29, penStage(4), "bgmLunarPenOutsideAmbience"}, {29, penStage(5), "bgmLunarPenEscape"},
        {29, penStage(7), "bgmLunarPenEscape"}, {29, penStage(8), "bgmLunarPenCell"},
        {29, penStage(9), "bgmLunarPenCell"}, {29, penStage(10), "bgmLunarPenEscape"},
        {30, none, "bgmNone"}, {31, none, "bgmOrangeIsland"},
        {32, ability(2), "bgmOutpostBasementNoJet"},
        // The fight's song plays while a tentacle core fights, not while it waits.
        {32, [tentacore] { tentacore(true); }, "bgmTentacoreFight"},
        {32, [tentacore] { player::setState(2); tentacore(false); }, "bgmOutpostBasementNoJet"},
        {33, none, "bgmOutpostObservatory"}, {34, none, "bgmWindyAmbience"},
        {35, ability(1), "bgmResonarionNoGun"}, {36, none, "bgmResonarionTower"},
        {37, ability(3), "bgmRumblyNoShield"}, {37, ability(0), "bgmRumblyHub"},
        {38, none, "bgmRumblyCave"}, {38, [] { openOstrovanBossCoordinator(); }, "bgmRumblyCave"},
        {38, [] { openOstrovanBossCoordinator(); ostrovanboss::setOstrovanPhase(1); }, "bgmBearsFight"},
        {38, [] { openOstrovanBossCoordinator(); ostrovanboss::setOstrovanPhase(4); }, "bgmBearsFight"},
        {39, none, "bgmTotummyPuzzles"}, {42, none, "bgmTotummyPuzzles"},
        // The temple's variants are numbered the other way round; the rule goes by name.
        {43, ability(1), "bgmTotummyNoGun"}, {43, ability(2), "bgmTotummyNoJet"},
        {43, ability(3), "bgmTotummyNoShield"}, {43, ability(0), "bgmTotummyHub"},
        {43, submarine(1), "bgmMamacudaFight"}, {43, submarine(2), "bgmMamacudaFight"},
        {43, [submarine] { submarine(3)(); player::setState(0); }, "bgmTotummyHub"},
        {44, none, "bgmTotummyGiftShop"}, {45, none, "bgmVegetableSamurai"},
        {46, ability(2), "bgmWytchbergNoJet"}, {47, none, "bgmWitchHut"},
        {48, none, "bgmDavoInside"},
        {48, [] { sav.savePoint = 500; }, "bgmNone"},
        {48, [] { sav.savePoint = 500; sav.wytchbergFlags = 1u << 1; }, "bgmDavoEnsisChase"},
        {48, [] { sav.savePoint = 500; sav.wytchbergFlags = 1u << 1 | 1u << 2; }, "bgmDavoInside"},
        {48, [] { sav.savePoint = 499; sav.wytchbergFlags = 1u << 1; }, "bgmDavoInside"},
        {49, none, "bgmXenolith"},
        {50, ability(1), "bgmZanduniaNoGun"},
        {51, none, "bgmWooferLooped"},
        {51, [] { sav.zanduniaFlags = 1u << 4; }, "bgmLumseyPrototype"},
        {51, [] { sav.zanduniaFlags = 1u << 4 | 1u << 5; }, "bgmLumseyDaytripLooped"},
        {52, none, "bgmWarehouse"}, {52, submarine(0), "bgmWarehouse"}, {52, submarine(1), "bgmMamacudaFight"},
        {52, submarine(3), "bgmWarehouse"},
        {53, none, "bgmZootel"}, {54, none, "bgmZootelAquarium"},
        {55, altar(-1), "bgmCroxcoHub"}, {55, altar(0), "bgmCroxcoNoShield"},
        {55, altar(1), "bgmCroxcoNoJet"}, {55, altar(2), "bgmCroxcoNoGun"}, {55, altar(3), "bgmCroxcoHub"},
        {56, altar(0), "bgmEchelonIndustrialNoShield"}, {57, altar(1), "bgmEchelonResidentialNoJet"},
        {58, altar(2), "bgmOutpostBasementNoGun"}, {59, altar(-1), "bgmRumblyHub"},
        {60, none, "bgmTotummyPuzzles"}, {62, none, "bgmTotummyPuzzles"},
        {63, altar(2), "bgmTotummyNoGun"}, {63, altar(0), "bgmTotummyNoShield"},
        {64, altar(1), "bgmWytchbergNoJet"}, {65, altar(0), "bgmZanduniaNoShield"},
        {66, none, "bgmWooferLooped"},
        // The two-player rule ignores the ability set, the one-player rule the altar.
        {55, [] { player::setState(1); }, "bgmCroxcoHub"},
        {6, altar(0), "bgmCroxcoHub"},
    };
    std::vector<bool> covered(systems::levels::kLevelCount);
    for (const SongCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", " + c.song);
        // Also removes the bosses and coordinators that the previous case created, which would
        // otherwise go on deciding the song.
        restartModules();
        enter(c.level);
        covered[static_cast<size_t>(c.level)] = true;
        // Levels 8 and 19 install no chooser. There is nothing to ask, so the case ends here and
        // its state function is not run.
        if (!*c.song) {
            EXPECT_EQ(audio::onChooseSong, nullptr);
            continue;
        }
        // The pointer is called a few lines down, so a missing chooser has to end the test here
        // rather than crash it.
        ASSERT_NE(audio::onChooseSong, nullptr);
        // The chooser reads the state when it is asked.
        c.state();
        // The chooser is called directly, not through chooseSong, so the answer depends on the
        // game state alone and not on which song is playing or fading.
        const audio::Music song = audio::onChooseSong();
        EXPECT_EQ(audio::toString(song), c.song) << int(song);
    }
    // Makes the table complete by force: a level with neither a case nor a place among the exempt
    // ids fails by number.
    for (int id = 0; id < systems::levels::kLevelCount; ++id) {
        const bool ledger = id == 21 || id == 22 || id == 40 || id == 41 || id == 61;  // as their neighbours
        EXPECT_TRUE(covered[static_cast<size_t>(id)] || ledger) << "level " << id << " has no song case";
    }
}

TEST_F(GameLevels, EnteringRequestsTheChosenSongAndAnAltarArrivalKeepsThePlayingOne) {
    // A song plays.
    audio::playSong(audio::bgmTitle, 5, audio::kFullSongLevel);
    // Moves the requested song into the playing slot by hand, so that it counts as playing without
    // running the audio frames that a change of song would take.
    audio::songState.currMusic = audio::songState.nextMusic;

    // Set before the entry, because entering asks the level's chooser at once; ability set 1
    // selects the no-gun variant in level 6.
    player::setState(1);
    enter(6);
    EXPECT_EQ(audio::songState.nextMusic.song, audio::bgmCroxcoNoGun);
    EXPECT_EQ(audio::songState.fadeSpeed, 5);

    // The mall's remix comes at the next chooseSong after switch group 3.
    enter(14);
    EXPECT_EQ(audio::songState.nextMusic.song, audio::bgmEchelonResidentialMall);
    world::setSwitch(3, true);
    // Turning the switch on and running a frame must leave the request alone, as the chooser is
    // not asked every frame. The remix is requested only by the explicit chooseSong below.
    drune::scenes::updateScene();  // the world copies the switch groups
    EXPECT_EQ(audio::songState.nextMusic.song, audio::bgmEchelonResidentialMall);
    audio::chooseSong();
    EXPECT_EQ(audio::songState.nextMusic.song, audio::bgmEchelonResidentialMallRemix);

    // No chooser, or bgmNone, fades out at speed 5. (The fishing level hands
    // over to the fishing game, with its own song, on the next frame, which
    // is let happen before the next entry.)
    for (int id : {19, 8, 16}) {
        SCOPED_TRACE(id);
        // The title is requested at speed 25 before each entry, so that bgmNone at speed 5 can
        // only come from the entry itself. Levels 19 and 8 get there without a chooser, level 16
        // through a chooser that returns bgmNone.
        audio::playSong(audio::bgmTitle, 25, audio::kFullSongLevel);
        enter(id);
        EXPECT_EQ(audio::songState.nextMusic.song, audio::bgmNone);
        EXPECT_EQ(audio::songState.fadeSpeed, 5);
        if (id == 19) drune::scenes::updateScene();
    }

    // At an altar the song that plays stays.
    audio::playSong(audio::bgmTitle, 25, audio::kFullSongLevel);
    // The spawn mode has to be in place before the entry. The untouched speed of 25 shows that the
    // title was left alone; a new request for the same song at the entry's speed of 5 would fail.
    player::state.spawnMode = player::smAltar;
    enter(13);
    EXPECT_EQ(audio::songState.nextMusic.song, audio::bgmTitle);
    EXPECT_EQ(audio::songState.fadeSpeed, 25);
}

// ---------------------------------------------------------------- level lines

TEST_F(GameLevels, ReturnToShipModesOnEntryAndOnLeaving) {
    struct Case {
        const char* name;
        int level;
        std::function<void()> story;
        // The value 7 is planted before each entry. No case expects it as a mode, so finding it
        // afterwards means that the show wrote nothing.
        int shown;   // after the show; -1: left as it was (7)
        int hidden;  // after the hide; -1: left as the show set it
    };
    const auto none = [] {};
    // The quest cases show a window on leaving. The cave gives 0 with neither quest done, 5 with
    // quest 29 alone and 0 again once quest 30 is done too. The jungle core does the same with
    // quests 26 and 27 and the value 2, and wytchberg with flag bits 3 and 4, though there it is
    // the show that sets 5.
    const Case cases[] = {
        {"bolly zone", 0, none, 2, 0},
        {"cave", 4, none, 3, 0},
        {"cave, quest 29 done", 4, [] { lines::setQuestDone(29); }, 3, 5},
        {"cave, quests 29 and 30 done", 4, [] { lines::setQuestDone(29), lines::setQuestDone(30); }, 3, 0},
        {"core", 5, none, 3, 0},
        {"artificial core", 7, none, 4, 0},
        {"drill entrance", 8, none, -1, -1},
        {"council fight", 10, none, 4, 0},
        {"elevator", 18, none, -1, 0},
        {"mine", 21, none, 1, -1},
        {"prison, stage 9", 24, [] { sav.lunarPenStage = 9; }, 4, -1},
        {"prison, stage 10", 24, [] { sav.lunarPenStage = 10; }, 0, -1},
        {"cell A, stage 9", 25, [] { sav.lunarPenStage = 9; }, 4, -1},
        {"cell D, stage 9", 28, [] { sav.lunarPenStage = 9; }, 4, -1},
        {"cell D, stage 10", 28, [] { sav.lunarPenStage = 10; }, 0, -1},
        {"basement, stage 12", 32, [] { sav.outpostStage = 12; }, 2, -1},
        {"basement, stage 13", 32, [] { sav.outpostStage = 13; }, 0, -1},
        {"observatory, stage 12", 33, [] { sav.outpostStage = 12; }, 2, -1},
        {"outside, stage 13", 34, [] { sav.outpostStage = 13; }, 0, -1},
        {"two-player basement, stage 0", 58, none, 2, -1},
        {"tower", 36, none, -1, 0},
        {"jungle core", 38, none, 3, 0},
        {"jungle core, quest 26 done", 38, [] { lines::setQuestDone(26); }, 3, 2},
        {"jungle core, quests 26 and 27 done", 38, [] { lines::setQuestDone(26), lines::setQuestDone(27); }, 3, 0},
        {"puzzle 1", 39, none, -1, 0},
        {"puzzle 3", 41, none, 3, 0},
        {"hard puzzle", 42, none, 3, 0},
        {"treasure room", 44, none, 3, 4},
        {"treasure room, bit 14", 44, [] { sav.totummyFlags = 1u << 14; }, 3, 0},
        {"wytchberg", 46, none, 0, -1},
        {"wytchberg, bit 3", 46, [] { sav.wytchbergFlags = 1u << 3; }, 5, -1},
        {"wytchberg, bits 3 and 4", 46, [] { sav.wytchbergFlags = 1u << 3 | 1u << 4; }, 0, -1},
        {"two-player wytchberg, bit 3", 64, [] { sav.wytchbergFlags = 1u << 3; }, 5, -1},
        {"davo", 48, none, 3, 0},
        {"xenolith, stage 4", 49, [] { sav.xenolithStage = 4; }, 2, 0},
        {"xenolith, stage 5", 49, [] { sav.xenolithStage = 5; }, 0, 0},
        {"warehouse", 52, none, 4, 0},
        {"warehouse, bit 10", 52, [] { sav.zanduniaFlags = 1u << 10; }, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        c.story();
        player::state.returnToShipMode = 7;
        enter(c.level);
        // A -1 is turned into the value that must still be there. The drill entrance (-1, -1) is
        // expected at 7 both times, the elevator (-1, 0) at 7 and then 0, and the mine (1, -1) at
        // 1 both times.
        const int shown = c.shown < 0 ? 7 : c.shown;
        EXPECT_EQ(player::state.returnToShipMode, shown);
        // The story is still in force here, so the hide sees the same quests and stages as the
        // show did.
        leave();
        EXPECT_EQ(player::state.returnToShipMode, c.hidden < 0 ? shown : c.hidden);
    }
}

TEST_F(GameLevels, TheTrainStationsReturnToShipFollowsThePlayerEveryFrame) {
    enter(15);
    EXPECT_TRUE(traced("hooks::trainStationCustomOpen()"));
    // The limit is strict and lies at 912 pixels: exactly 912 * 256 gives 0, and one 256th of a
    // pixel more gives 3. The last case is that same first value written in hex, since 912 * 256
    // is 0x39000. Highs and lows alternate, so the mode has to be written back to 0 as well as
    // set.
    const std::pair<int32_t, int> cases[] = {
        {912 * 256 + 1, 3}, {912 * 256, 0}, {2000 * 256, 3}, {100 * 256, 0}, {0x39001, 3}};
    for (auto [top, rts] : cases) {
        player::state.body.y = top;
        output::scenes::scenesByLevelId[15]->update();
        EXPECT_EQ(player::state.returnToShipMode, rts) << top;
    }
}

TEST_F(GameLevels, CameraBoundsAndDisplacements) {
    struct Case {
        int level;
        // Called with the level's size in pixels, since several levels place an edge relative to
        // their far side. An empty function means that default bounds are expected.
        std::function<camera::Bounds(int64_t w, int64_t h)> bounds;  // none: as the camera opened
        Vec2i displacement;                                         // pixels
        bool forced;
    };
    // A null pointer makes the std::function empty, which the loop tests for before calling it.
    const auto keep = nullptr;
    const Case cases[] = {
        {5, [](int64_t w, int64_t h) { return camera::Bounds{0, 172, w + 9, h}; }, {0, 0}, false},
        {7, [](int64_t w, int64_t h) { return camera::Bounds{0, 0, w, h}; }, {0, 0}, false},
        {9, [](int64_t w, int64_t h) { return camera::Bounds{68, 0, w, h}; }, {0, -31}, false},
        {17, keep, {0, -30}, false},
        {25, keep, {0, -16}, true},
        {26, keep, {0, -16}, true},
        {27, keep, {0, -16}, true},
        {28, keep, {0, -16}, true},
        {33, [](int64_t, int64_t h) { return camera::Bounds{0, 0, 0, h}; }, {0, 0}, false},
        {34, [](int64_t, int64_t h) { return camera::Bounds{0, 0, 0, h}; }, {0, -16}, false},
        {45, [](int64_t w, int64_t h) { return camera::Bounds{0, 0, w, h}; }, {0, 0}, false},
        {47, [](int64_t w, int64_t h) { return camera::Bounds{240, 0, w - 240, h - 144}; }, {0, -24}, true},
        {52, [](int64_t w, int64_t h) { return camera::Bounds{0, 0, w + 9, h + 9}; }, {0, 0}, false},
        {53, [](int64_t w, int64_t h) { return camera::Bounds{0, 0, w, h}; }, {0, 0}, false},
        {54, [](int64_t w, int64_t h) { return camera::Bounds{0, 0, w, h}; }, {0, 0}, false},
        {35, keep, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        restartModules();
        // Values that no case expects are planted, so a level without bounds of its own has to
        // show that opening the camera clears them.
        camera::cameraBounds = {1, 2, 3, 4};  // as a previous level left them
        // The show is called directly, without setScene or a first update, so the values checked
        // are those the show left and no frame has moved the camera.
        output::scenes::scenesByLevelId[c.level]->show();
        const auto* level = systems::levels::levelList[c.level];
        // Levels are stored in tiles of 16 pixels, hence the factor. In level 47 the view is held
        // 240 pixels in from both sides: if it were 100 tiles wide, w would be 1600 and the bounds
        // would run from 240 to 1360.
        const camera::Bounds expected = c.bounds ? c.bounds(level->width * 16, level->height * 16) : camera::Bounds{};
        EXPECT_EQ(camera::cameraBounds, expected);
        // The table gives pixels and the player state holds 256ths of a pixel, so -31 for level 9
        // is expected as -7936.
        EXPECT_EQ(player::state.camCenterDisplacement, (Vec2i{c.displacement.x * 256, c.displacement.y * 256}));
        EXPECT_EQ(player::state.forceCamUpdate, c.forced);
    }
}

TEST_F(GameLevels, ForcedTileFramesFollowTheStory) {
    namespace animtiles = drune::systems::animtiles;
    struct Case {
        const char* name;
        int level;
        std::function<void()> story;
        int frame;  // of the level's kind-2 set
        int hookCalls;  // the laser hole open (6) or the door palette cycle run (17)
    };
    const Case cases[] = {
        {"junkyard before the drill", 6, [] {}, 0, 0},
        {"junkyard after it", 6, [] { sav.laserDrillStage = 1; }, 1, 1},
        {"residential", 12, [] {}, 0, 0},
        {"residential, quest 91", 12, [] { lines::setQuestDone(91); }, 1, 0},
        {"upper city", 17, [] {}, 0, 0},
        {"upper city, quest 84", 17, [] { lines::setQuestDone(84); }, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        // Built after the restart and before the entry, which opens the level on this data. It
        // stays in scope until the end of the pass, so the data outlives the checks.
        SceneLevel level(c.level);
        c.story();
        enter(c.level);
        const animtiles::AnimTileState* s = animtiles::findAnimTileState(2);
        // The frame is read through this pointer next, so a level without a kind-2 set must stop
        // the test here.
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->frame, c.frame);
        if (c.level == 6) {
            // The hole's cells: open down to its floor once the drill is out.
            namespace world = systems::world;
            // Starts true and falls at the first cell that differs: columns 45 and 46 must be 0 in
            // rows 94 to 97 and hold 123 in row 98. Before the drill the test asks only that the
            // hole is not complete, so one closed cell is enough.
            bool open = true;
            for (int64_t cx : {45, 46}) {
                for (int64_t cy = 94; cy <= 97; ++cy) open = open && world::cellAt(cx, cy) == 0;
                open = open && world::cellAt(cx, 98) == 123;
            }
            EXPECT_EQ(open, c.hookCalls == 1);
        } else {
            // Level 12 comes through here as well, with 0 expected in both of its cases: its
            // forced frame must not start the upper city's door cycle.
            EXPECT_EQ(systems::visuals::vis_echelonupper::state.doorPalCycleOn, c.hookCalls);
        }
        // The upper city marks quest 142 done with its doors.
        if (c.level == 17) { EXPECT_EQ(lines::questDone(142), c.hookCalls == 1); }
    }
}

TEST_F(GameLevels, TheCouncilRoomAndTheElevatorSaveOnceAtTheirPoints) {
    struct Case {
        int level;
        int32_t point;
    };
    for (Case c : {Case{9, 123}, Case{18, 258}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        restartModules();
        // Emptied just before the entry, so the count below covers the level's own writes.
        host.writes.clear();
        // Any point other than 123 and 258 would do; it has to differ from the level's own point
        // for the save to happen.
        sav.savePoint = 1;
        enter(c.level);
        EXPECT_EQ(sav.savePoint, c.point);
        EXPECT_EQ(player::state.spawnMode, player::smSavePoint);
        // Exactly one write of the save file is expected, so saving twice on one entry fails as
        // well as not saving.
        EXPECT_EQ(std::count(host.writes.begin(), host.writes.end(), "wendle.sav"), 1);
        // The level's first update has handed the toast to the shard counter.
        EXPECT_EQ(toasts::toastQueue.count, 0);
        EXPECT_EQ(toasts::currentToastTag, toasts::kTagOneOff);
        EXPECT_EQ(actors::shard::hud.counterIcon.kind, actors::shard::ikSaving);
        EXPECT_EQ(actors::shard::hud.counterTimer, 100);

        // Again with that save point: no toast, no save.
        host.writes.clear();
        // No restart comes before this second entry, so sav.savePoint still holds the level's own
        // point from the first one. That match is what must suppress both the toast and the write.
        enter(c.level);
        EXPECT_TRUE(host.writes.empty());
        EXPECT_EQ(toasts::toastQueue.count, 0);
        EXPECT_EQ(actors::shard::hud.counterState, actors::shard::csHidden);
    }

    // The council room in a mission: no save; the player turns left and a
    // circle of radius 50 follows it, so no default transition opens.
    // Outside a mission he keeps facing the way he came in (right).
    for (bool mission : {false, true}) {
        SCOPED_TRACE(mission ? "in a mission" : "outside a mission");
        restartModules();
        host.writes.clear();
        sav.modeFlags = mission ? 1 : 0;
        // The save point already matches the room's own, so the entry takes the path without a
        // toast in both passes and the mission flag is the one difference between them.
        sav.savePoint = 123;
        enter(9);
        // The facing is checked after eight more frames, not straight after the entry, so the
        // player has had time to turn and to settle in the new direction.
        for (int i = 0; i < 8; ++i) drune::scenes::updateScene();
        EXPECT_EQ(player::state.hflip, mission) << "facing left";
        if (!mission) continue;
        EXPECT_TRUE(host.writes.empty());
        ASSERT_NE(transition::transitionSys, nullptr);
        EXPECT_EQ(transition::transitionKind, transition::tkLimitedCircle);
        // Circle radii are kept in 256ths of a pixel, so 50 pixels is a limit of 12800.
        EXPECT_EQ(transition::transitionSys->limit, 50 * 256);
    }
}

TEST_F(GameLevels, PuzzleRoomsClearTheirSolvedBitBeforeSettingThePuzzle) {
    struct Case {
        int level;
        uint32_t clearedBit;  // 0: none
        int32_t puzzle;       // 0: none set
    };
    // A 0 can mean "no bit" because bit 0 is not among those cleared. Level 62 expects puzzle 0
    // although it opens the totem system: it sets no number.
    const Case cases[] = {{39, 0, 1}, {40, 0, 2}, {41, 18, 3}, {42, 19, 4}, {60, 0, 5}, {61, 0, 6}, {62, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        restartModules();
        // With every bit set, a cleared one stands out and a bit cleared by mistake does too. For
        // level 41, which clears bit 18, the whole word must be 0xFFFBFFFF.
        sav.totummyFlags = 0xFFFFFFFF;
        enter(c.level);
        EXPECT_EQ(sav.totummyFlags, c.clearedBit ? ~(1u << c.clearedBit) : 0xFFFFFFFFu);
        const systems::totummy::TotummySys* totems = systems::totummy::state.totummySys;
        // Required only where a number is expected. The comparison after it reads a missing system
        // as puzzle 0.
        if (c.puzzle) { ASSERT_NE(totems, nullptr); }
        EXPECT_EQ(totems ? totems->puzzleNumber : 0, c.puzzle);
        // The end state cannot tell which step came first, so the order is read from the trace. If
        // the clearing is not traced at all, its iterator is the end and the comparison fails too.
        if (c.clearedBit) {
            const auto t = traceTexts();
            const auto clear = std::find_if(t.begin(), t.end(), [](const std::string& s) { return s.starts_with("sav.totummyFlags"); });
            const auto set = std::find_if(t.begin(), t.end(), [](const std::string& s) { return s.starts_with("hooks::setTotummyPuzzleNumber"); });
            EXPECT_LT(clear, set);
        }
    }
    // Puzzle 3 and the temple set switch group 14 (the temple while bit 15 is clear).
    for (auto [level, flags, on] : {std::tuple{41, 0u, true}, {43, 0u, true}, {43, 1u << 15, false}}) {
        restartModules();
        sav.totummyFlags = flags;
        // The group is first put in the opposite state, so a level that leaves it alone fails
        // whichever result is expected.
        world::setSwitch(14, !on);
        enter(level);
        EXPECT_EQ((world::state.switchCurr >> 14 & 1) != 0, on) << level;
    }
}

TEST_F(GameLevels, OrangeIslandGivesPickup99AtMostOnceAndMarksItUsed) {
    // Counts within inventoryLength, because array slots past that length are not part of the
    // inventory even if they hold old ids.
    const auto held = [] {
        return std::count(std::begin(sav.inventory), std::begin(sav.inventory) + sav.inventoryLength, 99);
    };
    enter(31);
    EXPECT_EQ(held(), 1);
    EXPECT_TRUE(lines::pickupUsed(99));
    enter(31);
    EXPECT_EQ(held(), 1);
    // After two entries the total count must also be 1, so a second gift cannot hide behind an
    // inventory that merely refuses duplicates.
    EXPECT_EQ(sav.pickupCount, 1);

    // Received before and since given away: not given again.
    restartModules();
    // Sets the record of having received the pickup while leaving the inventory empty. This shows
    // that the level goes by the record and not by what is held at the moment, and that it marks
    // the pickup used in either case.
    savedata::setBit(sav.pickupHave, 99);
    enter(31);
    EXPECT_EQ(held(), 0);
    EXPECT_TRUE(lines::pickupUsed(99));
}

TEST_F(GameLevels, TheCoreRetiresItsDrillableRocksAfterTheDrillFight) {
    // Two drillable rocks (kind 57) and a crate; the rocks' cells made solid
    // as their spawn hook does.
    const auto rock = [](int64_t x, int64_t y) { return SceneLevel::entity(x, y, 57); };
    // Stage 2 is the last one that keeps the rocks; 3 is the first that retires them, and 7 shows
    // that later stages do so too.
    for (uint8_t stage : {2, 3, 7}) {
        SCOPED_TRACE(int(stage));
        restartModules();
        SceneLevel level(5, {rock(200, 150), rock(424, 72), SceneLevel::entity(300, 176, 60)});
        sav.laserDrillStage = stage;
        drune::scenes::setScene(output::scenes::scenesByLevelId[5]);
        drune::scenes::updateScene();
        const bool after = stage > 2;
        auto& spawners = systems::spawners::state;
        // Record 0 is not one of the entities passed in: they start at index 1, so the rocks are
        // records 1 and 2. The crate takes part in the loop as a control, because retiring by
        // anything other than kind 57 would disable it as well.
        ASSERT_EQ(spawners.count, 4);  // the player start has no record
        for (int64_t i = 0; i < spawners.count; ++i) {
            const bool retired = after && spawners.spawners[i].spawnInfo->kind == 57;
            EXPECT_EQ(spawners.spawners[i].disabledCount, retired ? 1 : 0) << i;
            if (retired) {
                EXPECT_EQ(spawners.spawners[i].actor, nullptr) << "a rock made already goes too";
            }
        }
    }

    // The cells: solid ones written over the rocks go back to the level's own.
    restartModules();
    // The rock at (0, 0) reaches past the top and left edges of the map, where cell coordinates
    // wrap round to the far side. That is the edge case in restoring the cells.
    SceneLevel level(5, {rock(200, 150), rock(0, 0)});
    sav.laserDrillStage = 3;
    tmpl::clearTrace();
    drune::scenes::setScene(output::scenes::scenesByLevelId[5]);
    drune::scenes::updateScene();
    // Written again, then retired again: the hooks' cells (192..223, 136..167)
    // and the wrapped ones of the rock at the corner.
    world::applyCells({192, 128, 224, 160}, 1);
    world::applyCells({0, 0, 16, 16}, 1);
    // The last column and row are where the cell up and to the left of the origin ends up after
    // wrapping. A restore that stopped at the map's edge would leave this 1 in place.
    world::cellRef(SceneLevel::kWidth - 1, SceneLevel::kHeight - 1) = 1;
    lines::retireDrillableRocks();
    // The whole map is compared, not just the rocks' surroundings, so a restore that touched a
    // cell too many is caught. The level's cells are stored row by row, hence cy * kWidth + cx.
    for (int64_t cy = 0; cy < SceneLevel::kHeight; ++cy)
        for (int64_t cx = 0; cx < SceneLevel::kWidth; ++cx)
            EXPECT_EQ(world::cellAt(cx, cy), level.cells[static_cast<size_t>(cy * SceneLevel::kWidth + cx)]) << cx << "," << cy;
    // The entry retired each rock once and the direct call did so again. The field is a count and
    // not a flag, so it stands at 2.
    EXPECT_EQ(systems::spawners::state.spawners[1].disabledCount, 2);
    EXPECT_EQ(systems::spawners::state.spawners[2].disabledCount, 2);
}

TEST_F(GameLevels, TheMinesCancelSoundEffectsAtTheSwitchAfterLeaving) {
    enter(20);
    const auto sound = audio::playSound(1);
    ASSERT_TRUE(audio::active(sound));
    // This switch runs the mine's hide, which only raises the flag. The sound started in the mine
    // has to survive it, and the next switch, from level 24 to 25, does the cancelling and lowers
    // the flag.
    enter(24);  // the mine's hide asks for the cancel at the next switch
    EXPECT_TRUE(drune::scenes::cancelSfxOnSceneChange);
    EXPECT_TRUE(audio::active(sound));
    enter(25);
    EXPECT_FALSE(drune::scenes::cancelSfxOnSceneChange);
    EXPECT_FALSE(audio::active(sound));
}

TEST_F(GameLevels, FishingHandsOverToTheFishingGameOnTheNextFrame) {
    // The show queues the fishing game during the switch that enter performs. After one update
    // level 19 is therefore still current with the other scene waiting, and the next updateScene
    // makes the change.
    enter(19);
    EXPECT_EQ(drune::scenes::currentScene, output::scenes::scenesByLevelId[19]);
    EXPECT_EQ(drune::scenes::nextScene, &scenes::fishing_game::FishingGame);
    drune::scenes::updateScene();
    EXPECT_EQ(drune::scenes::currentScene, &scenes::fishing_game::FishingGame);
}

TEST_F(GameLevels, OtherShowHideAndUpdateLines) {
    // Bolly zone: its flag and quest, the bolly quests read every frame
    // (a switch pressed since shows as done at the next), mini on leaving.
    enter(1);
    EXPECT_TRUE(lines::bit(sav.wytchbergFlags, 14));
    EXPECT_TRUE(lines::questActive(41));
    // Pressing the switch alone does not finish the quest. The check on the next line proves that
    // it is still open, and the frame after it turns the switch bit into the quest's done bit.
    sav.switchFlags |= 1u << 14;
    EXPECT_FALSE(savedata::testBit(sav.questDone, 44));
    drune::scenes::updateScene();
    EXPECT_TRUE(savedata::testBit(sav.questDone, 44));
    EXPECT_FALSE(player::state.spawnMini);
    leave();
    EXPECT_TRUE(player::state.spawnMini);

    // The prison robots and sentry guns.
    struct Bots {
        int level;
        int shootOnSight;  // -1: not set
        int sentriesDocile;
        bool altObsidian;
    };
    for (Bots b : {Bots{2, 1, 0, true}, Bots{3, 1, 0, false}, Bots{14, 0, -1, false}, Bots{29, 1, 0, false},
                   Bots{11, 0, 0, false}}) {
        SCOPED_TRACE("level " + std::to_string(b.level));
        restartModules();
        // All three settings start opposite to what most rows expect, so that the entry has to
        // write them. For level 14 the sentry guns stay docile, since that level does not set
        // them.
        actors::prisonbot::setPrisonBotsShootOnSight(!b.shootOnSight);
        actors::prisonbot::setPrisonBotsDocile(true);
        actors::sentrygun::setSentryGunsDocile(true);
        enter(b.level);
        EXPECT_EQ(actors::prisonbot::prisonBotsShootOnSight(), b.shootOnSight == 1);
        EXPECT_FALSE(actors::prisonbot::prisonBotsDocile());
        EXPECT_EQ(actors::sentrygun::sentryGunsDocile(), b.sentriesDocile < 0);
        // A palette other than kNoPalette counts as the alternate one, whichever it is; of these
        // levels, level 2 alone selects it.
        EXPECT_EQ(actors::obsidian::state.altPalId != actors::obsidian::kNoPalette, b.altObsidian);
    }

    // The industrial district's elevators: off while echelon flag 17 is clear,
    // except in a mission; on again when leaving.
    for (auto [mission, flag, disabled] : {std::tuple{false, false, true}, {false, true, false}, {true, false, false}}) {
        restartModules();
        sav.modeFlags = mission ? 1 : 0;
        // The clear case sets the other 31 bits, so none of them can be taken for the flag that
        // enables the elevators.
        sav.echelonFlags = flag ? 1u << 17 : ~(1u << 17);
        enter(11);
        EXPECT_EQ(actors::elevators::elevatorsDisabled, disabled ? 1 : 0) << mission << flag;
        // Leaving has to bring the elevators back in all three cases, including those where they
        // were not turned off.
        leave();
        EXPECT_EQ(actors::elevators::elevatorsDisabled, 0);
    }

    // The council fight plays the view over the cliff first, once a run.
    for (bool played : {false, true}) {
        restartModules();
        scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = played;
        enter(10);
        drune::scenes::updateScene();  // the switch the show deferred
        EXPECT_EQ(drune::scenes::nextScene == &scenes::cutscene_ie_maxcliff::Cutscene_IE_Maxcliff, !played);
    }
    // The arcade's hats are all to be found again, unless a script said to keep them.
    for (bool keep : {false, true}) {
        restartModules();
        // Two separate hats are marked, so a reset that clears only one of them fails.
        actors::npcs::interactedHats = 0b101;
        actors::npcs::skipHatReset = keep;
        enter(13);
        EXPECT_EQ(actors::npcs::interactedHats, keep ? 0b101 : 0);
        // The request to keep the hats lasts for one entry: it is lowered whether it was set or
        // not, and the following visit resets them again.
        EXPECT_FALSE(actors::npcs::skipHatReset);
    }
    // Leaving Xenolith with a xeno caught: the penthouse's achievement, once.
    restartModules();
    sav.capturedSpecies = 1u << 18;
    enter(49);
    // Emptied after the entry, so the list holds what the two departures report. The modules are
    // not restarted between them, and the achievement must come from the first alone.
    host.storefront.clear();
    leave();
    enter(49);
    leave();
    EXPECT_EQ(host.storefront, std::vector<std::string>{"ACH_ZOO_PENTHOUSE"});
    // Leaving the island ends a raft race; it stays failed only when the rules
    // were heard and the save point is on a raft landing.
    for (auto [offered, savePoint, after] : {std::tuple{false, 549, 0}, {true, 549, 8}, {true, 550, 8}, {true, 541, 0}}) {
        SCOPED_TRACE("offered " + std::to_string(offered) + ", save point " + std::to_string(savePoint));
        namespace zs = scripts::zanduniascripts;
        restartModules();
        sav.zanduniaFlags = offered ? 1u << zs::kRaceOffered : 0;
        enter(50);
        // The race is put under way after the entry, so what remains afterwards is the work of the
        // hide. The expected 8 is a race that stays failed; 549 and 550 are landings and 541 is
        // not, and without the offer even 549 gives 0.
        zs::state.raceFlags = zs::rcRunning | zs::rcMidPoint;
        sav.savePoint = static_cast<uint16_t>(savePoint);
        leave();
        EXPECT_EQ(zs::state.raceFlags, after);
    }
    // The jungle's levels and the temple call off a ride left unfinished:
    // no review without a new start at the top.
    for (int level : {37, 59}) {
        SCOPED_TRACE("level " + std::to_string(level));
        restartModules();
        // Raised before the entry, as a ride broken off earlier would leave it; the entry has to
        // lower it.
        scripts::rumblyjunglescripts::state.RumblyJungleLeafRideStarted = true;
        enter(level);
        EXPECT_FALSE(scripts::rumblyjunglescripts::state.RumblyJungleLeafRideStarted);
    }
    restartModules();
    scripts::totummyscripts::state.TotummyLeafRideStarted = true;
    enter(43);
    EXPECT_FALSE(scripts::totummyscripts::state.TotummyLeafRideStarted);
    restartModules();
    enter(18);
    EXPECT_TRUE(traced("openHuntdownGangBossCoordinator()"));
    enter(45);
    EXPECT_TRUE(traced("openVegetableSamuraiSystem()"));

    // Xenolith: switch group 9 for friend 59, and its own small circle.
    for (bool friendMade : {false, true}) {
        restartModules();
        if (friendMade) savedata::setBit(sav.friendBits, 59);
        enter(49);
        EXPECT_EQ(world::switchIsOn(9), friendMade);
        EXPECT_EQ(transition::transitionKind, transition::tkLimitedCircle);
        ASSERT_NE(transition::transitionSys, nullptr);
        // 28 pixels in 256ths, or 7168. The same radius is used outside the hall in the jungle
        // core.
        EXPECT_EQ(transition::transitionSys->limit, 28 * 256);
    }

    // The lunar cell D's crate is drawn in front before stage 10.
    for (uint8_t stage : {9, 10}) {
        restartModules();
        // The crate is the single entity, so with the record that precedes it there are two in all
        // and the crate is at index 1.
        SceneLevel level(28, {SceneLevel::entity(130, 176, 60)});
        sav.lunarPenStage = stage;
        enter(28);
        const auto& records = systems::spawners::state;
        ASSERT_EQ(records.count, 2);
        systems::actors::Actor* crate = records.spawners[1].actor;
        ASSERT_NE(crate, nullptr);
        ASSERT_EQ(records.spawners[1].spawnInfo->kind, 60);
        // Priority 1 is the one in front and 2 the ordinary one: stage 9 still gives 1, stage 10
        // gives 2.
        EXPECT_EQ(actors::crates::crateSpritePriority(crate), stage < 10 ? 1 : 2);
    }
}

TEST_F(GameLevels, TheJungleCoresOpeningCircleDependsOnWhereAndWhen) {
    struct Case {
        const char* name;
        // The centre of the player's body in whole pixels; the loop works out the body's corner
        // from it.
        Vec2i center;
        std::function<void()> story;
        uint8_t kind;
        int radius;        // limited circles
        bool flagCleared;  // rumblyFlags bit 5
    };
    const auto none = [] {};
    // The quest alone is not enough for the full circle. The save point must be 405 as well, and
    // the case with 404 falls back to the small circle.
    const auto quest26 = [] { lines::setQuestActive(26); sav.savePoint = 405; };
    // The hall runs from 688 to 2000 across and from 704 to 1008 down, edges included: two cases
    // stand on opposite corners and four lie one pixel outside, one for each side. Only the 56
    // pixel circle clears the flag bit. Pickup 20 overrides the hall, and so does the quest while
    // it is under way, but not once it is done.
    const Case cases[] = {
        {"hall, top left corner", {688, 704}, none, transition::tkLimitedCircle, 56, true},
        {"hall, bottom right corner", {2000, 1008}, none, transition::tkLimitedCircle, 56, true},
        {"left of the hall", {687, 800}, none, transition::tkLimitedCircle, 28, false},
        {"right of the hall", {2001, 800}, none, transition::tkLimitedCircle, 28, false},
        {"above the hall", {1000, 703}, none, transition::tkLimitedCircle, 28, false},
        {"below the hall", {1000, 1009}, none, transition::tkLimitedCircle, 28, false},
        {"pickup 20 used", {1000, 800}, [] { lines::setPickupUsed(20); }, transition::tkCircle, 0, false},
        {"quest 26 under way at its save point", {100, 100}, quest26, transition::tkCircle, 0, false},
        {"quest 26 done", {1000, 800}, [=] { quest26(); lines::setQuestDone(26); }, transition::tkLimitedCircle, 56, true},
        {"quest 26 under way elsewhere", {100, 100}, [] { lines::setQuestActive(26); sav.savePoint = 404; },
         transition::tkLimitedCircle, 28, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restartModules();
        c.story();
        // Set in full so that the clearing of bit 5 can be seen; where no clearing is expected the
        // bit must still be there.
        sav.rumblyFlags = 0xFFFF;
        // Half of a 14 by 27 body is 7 and 13.5, taken as 7 and 13, and the position is in 256ths
        // of a pixel. For centre (688, 704) the corner is (681, 691), and the half pixel left over
        // vertically is dropped again by bodyCenter. The assertion below guards this arithmetic,
        // without which the edge cases would mean nothing.
        player::state.body = {(c.center.x - 7) * 256, (c.center.y - 13) * 256, 14, 27};
        ASSERT_EQ(player::bodyCenter(player::state.body), c.center);
        // Called on its own, with no level entered, so the circle depends on just the body and the
        // story set above.
        lines::rumblyCoreCircle();
        ASSERT_NE(transition::transitionSys, nullptr);
        EXPECT_EQ(transition::transitionKind, c.kind);
        // The limit is checked for the limited circle alone; the full circle's cases carry a
        // radius of 0 that stands for no expectation.
        if (c.kind == transition::tkLimitedCircle) { EXPECT_EQ(transition::transitionSys->limit, c.radius * 256); }
        EXPECT_EQ(lines::bit(sav.rumblyFlags, 5), !c.flagCleared);
    }

    // In the level: its circle and no second transition.
    restartModules();
    enter(38);
    EXPECT_EQ(transition::transitionKind, transition::tkLimitedCircle);
    int transitions = 0;
    // Walks the list of open systems and counts by name, since transitionSys points to one system
    // and could not reveal a second. Systems without procs have no name to ask for and are passed
    // over.
    for (drune::systems::System* s = drune::systems::head; s; s = s->next)
        transitions += s->procs && std::string(s->procs->getName()) == "transitionSys";
    EXPECT_EQ(transitions, 1);
}

// ---------------------------------------------------------------- per-frame choosers

struct PointCase {
    // In whole pixels: the camera's centre for the visual conditions, a player's centre for the
    // geyser zones.
    Vec2i at;
    int64_t value;
};

TEST_F(GameLevels, VisualConditionsAtTheEdgesOfTheirZones) {
    // Zone 1 is x 1024 to 1400 and y 156 to 320, edges included, with one case just outside each
    // side. Zone 2 is a band from y 673 to 959 that is tested far beyond the other zone's width,
    // at x 0 and 5000. Outside both the value is 0.
    const PointCase station[] = {
        {{1024, 156}, 1}, {{1400, 320}, 1}, {{1023, 200}, 0}, {{1401, 200}, 0}, {{1200, 155}, 0}, {{1200, 321}, 0},
        {{0, 672}, 0},    {{0, 673}, 2},    {{5000, 959}, 2}, {{0, 960}, 0},    {{1200, 700}, 2}, {{-5, -5}, 0}};
    for (const auto& c : station) EXPECT_EQ(lines::trainStationVisual(c.at), c.value) << c.at.x << "," << c.at.y;
    // The value 0 fills a shape with two depths. Between x 864 and 1855 it runs from y 330 down to
    // 936, but outside those columns it already ends at 688. So (863, 689) gives 1 while (1000,
    // 689) still gives 0.
    const PointCase basement[] = {
        {{1000, 329}, 1}, {{0, 329}, 1},    {{864, 330}, 0},  {{1855, 936}, 0}, {{864, 937}, 1}, {{1855, 2000}, 1},
        {{863, 688}, 0},  {{863, 689}, 1},  {{1856, 688}, 0}, {{1856, 689}, 1}, {{1000, 689}, 0}, {{-1, 5000}, 1}};
    for (const auto& c : basement) EXPECT_EQ(lines::outpostBasementVisual(c.at), c.value) << c.at.x << "," << c.at.y;
    // A single rectangle, x 32 to 416 and y 1728 to 2048, with its corners inside and one case
    // just beyond each side.
    const PointCase zootel[] = {{{32, 1728}, 1}, {{416, 2048}, 1}, {{31, 1800}, 0}, {{417, 1800}, 0},
                                {{100, 1727}, 0}, {{100, 2049}, 0}, {{200, 1900}, 1}};
    for (const auto& c : zootel) EXPECT_EQ(lines::zootelVisual(c.at), c.value) << c.at.x << "," << c.at.y;

    // Only these three levels store a condition; it reads the camera centre.
    struct Installed {
        int level;
        Vec2i camera;
        uint32_t value;
    };
    for (Installed c : {Installed{15, {1200, 700}, 2}, Installed{32, {100, 100}, 1}, Installed{53, {200, 1900}, 1}}) {
        restartModules();
        enter(c.level);
        ASSERT_NE(drune::systems::visuals::visualCond, nullptr) << c.level;
        // Moved after the entry and without running a frame, so the condition has to read the
        // camera at the time of the call. For level 32, (100, 100) is above the line at y 329 and
        // gives 1.
        camera::cameraCenter = c.camera;
        EXPECT_EQ(drune::systems::visuals::visualCond(), c.value) << c.level;
    }
    for (int id : {14, 16, 31, 54}) {
        restartModules();
        // A leftover condition is planted to show that entering one of these levels removes it.
        // Otherwise the previous level's rule would go on choosing this level's visuals.
        drune::systems::visuals::visualCond = [] { return 9u; };
        enter(id);
        EXPECT_EQ(drune::systems::visuals::visualCond, nullptr) << id;
    }
}

TEST_F(GameLevels, ZanduniasGeyserPolylineAtTheEdgesOfItsZones) {
    // The three rectangles include their edges: 1 is x 960 to 1072, y 1216 to 1280; 2 is x 752 to
    // 944, y 384 to 464; 3 is x 64 to 560, y 1776 to 1984. The last two cases pair one zone's
    // column with another's row and must give 0, so both coordinates have to match the same zone.
    const PointCase cases[] = {
        {{960, 1216}, 1},  {{1072, 1280}, 1}, {{1073, 1250}, 0}, {{960, 1215}, 0}, {{960, 1281}, 0}, {{5000, 1250}, 0},
        {{959, 400}, 0},   {{752, 384}, 2},   {{944, 464}, 2},   {{945, 400}, 0},  {{800, 383}, 0},  {{800, 465}, 0},
        {{751, 1800}, 0},  {{560, 1776}, 3},  {{64, 1984}, 3},   {{561, 1800}, 0}, {{300, 1775}, 0}, {{300, 1985}, 0},
        {{63, 1800}, 0},   {{-100, 1250}, 0}, {{960, 400}, 0},   {{752, 1800}, 0}};
    for (const auto& c : cases) EXPECT_EQ(lines::zanduniaPolyline(c.at), c.value) << c.at.x << "," << c.at.y;

    // In the level: every frame from the player's centre; none after leaving.
    enter(50);
    player::state.center = {1000, 1250};
    output::scenes::scenesByLevelId[50]->update();
    EXPECT_EQ(player::geyserPolyline, 1);
    // Sixteen pixels above zone 1. The index has to fall back to 0 in the same update rather than
    // keep the zone last entered.
    player::state.center = {1000, 1200};
    output::scenes::scenesByLevelId[50]->update();
    EXPECT_EQ(player::geyserPolyline, 0);
    player::state.center = {800, 400};
    output::scenes::scenesByLevelId[50]->update();
    EXPECT_EQ(player::geyserPolyline, 2);
    leave();
    // -1 means that no level is supplying an index, which is different from the 0 of standing
    // outside the zones.
    EXPECT_EQ(player::geyserPolyline, -1);
}

TEST_F(GameLevels, TwoPlayerZanduniasGeyserPolylinesAtTheEdgesOfTheirZones) {
    namespace mz = output::scenes::mp_zandunia;
    // The numbers do not follow position. Zone 3 (x 1776 to 1968, y 1552 to 1680) and zone 4 (x
    // 1680 to 1776, y 1760 to 1856) share column 1776 but are apart vertically, so the order of
    // the checks does not matter there. Edges count as inside throughout.
    const PointCase cases[] = {
        {{1480, 572}, 1},  {{1872, 784}, 1},  {{1873, 700}, 0},  {{1479, 700}, 0},  {{1600, 571}, 0},
        {{1600, 785}, 0},  {{1776, 1552}, 3}, {{1968, 1680}, 3}, {{1969, 1600}, 0}, {{1775, 1600}, 0},
        {{1800, 1551}, 0}, {{1800, 1681}, 0}, {{1680, 1760}, 4}, {{1776, 1856}, 4}, {{1777, 1800}, 0},
        {{1679, 1800}, 0}, {{1700, 1759}, 0}, {{1700, 1857}, 0}, {{64, 1536}, 2},   {{720, 1776}, 2},
        {{63, 1600}, 0},   {{721, 1600}, 0},  {{300, 1535}, 0},  {{300, 1777}, 0},  {{1056, 256}, 5},
        {{1104, 320}, 5},  {{1055, 300}, 0},  {{1105, 300}, 0},  {{1080, 255}, 0},  {{1080, 321}, 0},
        {{900, 1600}, 0},  {{-10, 1600}, 0}};
    for (const auto& c : cases) EXPECT_EQ(mz::polylineAt(c.at), c.value) << c.at.x << "," << c.at.y;

    // From each player's body: centre = top-left (24.8) + half the size.
    tp::reset();
    world::state.mpMode = true;
    tp::rec(0).body = {(1480 - 7) * 256, (572 - 13) * 256, 14, 27};
    // The extra 255 is the largest fraction below the next pixel: the centre is at 1056.996 and
    // still counts as column 1056, the left edge of zone 5. Its row, 320, is that zone's last.
    tp::rec(1).body = {(1056 - 7) * 256 + 255, (320 - 13) * 256, 14, 27};
    EXPECT_EQ(mz::getPolylineIndexForPlayer(0), 1);
    EXPECT_EQ(mz::getPolylineIndexForPlayer(1), 5);
    // One 256th to the left is enough to leave zone 1, so the fraction is rounded down and not to
    // the nearest pixel; rounding to nearest would give 1480 and keep the player inside.
    tp::rec(0).body.x -= 1;  // centre 1479.996: out
    EXPECT_EQ(mz::getPolylineIndexForPlayer(0), 0);
    tp::reset();

    // One player: the single player's polyline, whichever index is asked for.
    world::state.mpMode = false;
    // Index 1 is asked for on purpose while mpMode is off. The value must land in the single
    // player's variable, and the stored one must keep its -1.
    systems::multiplayer::mplayerSetGeyserPolyline(1, 4);
    EXPECT_EQ(player::geyserPolyline, 4);
    EXPECT_EQ(player::storedGeyserPolyline, -1);
}

}  // namespace
