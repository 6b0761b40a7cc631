// Mamacuda's crew in the warehouse by the headless harness: goon towers at
// both ends of the loading floor whose bottom goons block the player, the
// submarine's ram nose extending and ramming along the floor, and a bombing
// raid with its warning signs, beams of light, bombs and the floor alight;
// then the submarine's two fights, in the warehouse and in the temple's
// treasure pit, from the start to the defeat and the end script (the probe
// shoots the pilot for the hero, submarine_probe.cpp). Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kLeft = hw::keyLeft, kJump = hw::keyA;

const std::vector<KeyStep> kScript = {
    {0, 0},
    {60, kRight},  // into the right-hand tower's blocker
    {150, 0},
    {190, kLeft},  // back across the floor, under the nose
    {230, 0},
    {420, kRight},
    {470, 0},
};

const storyboard::Shot kShots[] = {
    {60, "submarine_goon_towers"},       // a tower of three at each end of the floor
    {120, "submarine_blocked"},          // the right-hand tower's bottom goon holds the player back
    {240, "submarine_nose_ram"},         // the nose rammed out along the floor on its chain
    {400, "submarine_warnings"},         // the warning signs over the floor, a beam of light
    {470, "submarine_floor_alight"},     // beams, a flame bomb landed, the floor burning
    {540, "submarine_bombs_and_flames"},
};
constexpr int kFrames = 700;

TEST(SubmarineStoryboard, GoonTowersBlockersTheRamAndABombingRaid) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("SUBMARINE_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        log.frame = frame;
        compared += storyboard::takeShots(session.picture(), frame, kShots, "SUBMARINE_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
    EXPECT_EQ(log.count("Submarine raid: goon towers at frame"), 1);
    EXPECT_EQ(log.count("Submarine raid: the nose rams at frame"), 1);
    EXPECT_EQ(log.count("Submarine raid: bomb "), 4);
}

// ---- the fights

struct Fight {
    const char* scene;
    int frames;
    std::vector<KeyStep> keys;
    std::vector<storyboard::Shot> shots;
};

void play(const Fight& f, storyboard::Log& log) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("SUBMARINE_SCENE", f.scene, 1);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    const std::string prefix = std::string(f.scene) + "_";
    session.run(f.frames, f.keys, [&](int frame) {
        log.frame = frame;
        compared += storyboard::takeShots(session.picture(), frame, f.shots, "SUBMARINE_STORYBOARD_DUMP", prefix.c_str());
    });
    unsetenv("SUBMARINE_SCENE");
    EXPECT_EQ(compared, static_cast<int>(f.shots.size()));
}

// The player walks to and fro and jumps; the submarine runs its patterns.
const std::vector<KeyStep> kFightKeys = {
    {0, 0},     {80, kLeft},  {110, 0},    {200, kJump}, {215, 0},   {300, kRight}, {330, 0},
    {420, kJump}, {430, 0},   {520, kLeft}, {540, 0},    {640, kJump}, {650, 0},
};

TEST(SubmarineStoryboard, TheWarehouseFightFromItsStartToTheDefeat) {
    storyboard::Log log("SUBMARINE_STORYBOARD_DUMP");
    play({"warehouse", 900, kFightKeys,
          {{60, "submarine_warehouse_start"},      // over the floor, the bar full
           {230, "submarine_warehouse_rising"},    // heavy damage: up and out of sight for a bombing run
           {450, "submarine_warehouse_bombs"},     // a homing bomb down its beam of light
           {640, "submarine_warehouse_defeat"},    // beaten: the flash and the first blasts
           {780, "submarine_warehouse_after"}}},   // back in the scripts' hands, smoking, her end scene begun
         log);
    EXPECT_EQ(log.count("Submarine fight: the fight starts at frame"), 1);
    EXPECT_GE(log.count("Submarine fight: pattern "), 2);
    EXPECT_EQ(log.count("Submarine fight: defeated at frame"), 1);
    EXPECT_EQ(log.count("Script MamacudaBossFightEnd is not written yet."), 0) << "her end scene is written";
    EXPECT_EQ(log.count("Submarine fight: back to the scripts at frame"), 1);
}

TEST(SubmarineStoryboard, TheTreasurePitFightFromItsStartToTheDefeat) {
    storyboard::Log log("SUBMARINE_STORYBOARD_DUMP");
    play({"treasure", 1250, kFightKeys,
          {{120, "submarine_treasure_start"},      // over the pit in front of the treasure door
           {260, "submarine_treasure_ram"},        // the nose rammed out and pulled back
           {600, "submarine_treasure_landing"},    // a jump's landing on the pit's floor
           {780, "submarine_treasure_warnings"},   // the warning signs before the flame bomb
           {900, "submarine_treasure_flame_bomb"}, // the flame bomb's beam of light
           {1040, "submarine_treasure_defeat"}}},  // beaten over the burning floor
         log);
    EXPECT_EQ(log.count("Submarine fight: the fight starts at frame"), 1);
    EXPECT_GE(log.count("Submarine fight: pattern "), 3);
    EXPECT_EQ(log.count("Submarine fight: defeated at frame"), 1);
    EXPECT_EQ(log.count("Script FinishMamacudaTotummyBossFight is not written yet."), 0) << "her end scene is written";
    EXPECT_EQ(log.count("Submarine fight: back to the scripts at frame"), 1);
}

}  // namespace
