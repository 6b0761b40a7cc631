// The tentacle-core fights by the headless harness in the game's own
// levels: the boss at the top of the outpost basement from its script's
// entrance to its death and the end it starts, and the chase along the old
// laboratory's roof corridor to the charge that smashes the marked block.
// The probe plays the hero's part (tentacore_probe.cpp). Golden pictures at
// chosen frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

struct Run {
    const char* scene;
    int frames;
    std::vector<harness::KeyStep> keys;
    std::vector<storyboard::Shot> shots;
    std::vector<int> confirms = {};  // frames at which the keyboard's confirm key (Z) is pressed
};

void play(const Run& r, storyboard::Log& log) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("TENTACORE_SCENE", r.scene, 1);
    harness::Session session(PROBE_MODULE);
    if (!r.confirms.empty()) session.useRunnerInput();
    int compared = 0;
    const std::string prefix = std::string(r.scene) + "_";
    for (int f = 0; f < r.frames; ++f) {
        for (const int c : r.confirms) {
            if (f == c) session.key(SDLK_z, true);
            if (f == c + 2) session.key(SDLK_z, false);
        }
        session.run(1, r.keys, [&](int frame) {
            log.frame = frame;
            compared += storyboard::takeShots(session.picture(), frame, r.shots, "TENTACORE_STORYBOARD_DUMP",
                                              prefix.c_str());
        });
    }
    unsetenv("TENTACORE_SCENE");
    EXPECT_EQ(compared, static_cast<int>(r.shots.size()));
}

std::vector<int> pressesEvery(int first, int last, int every) {
    std::vector<int> at;
    for (int f = first; f <= last; f += every) at.push_back(f);
    return at;
}

TEST(TentacoreStoryboard, TheFightAtTheTopOfTheBasementToTheBossesDeath) {
    storyboard::Log log("TENTACORE_STORYBOARD_DUMP");
    play({"fight", 1800, {{0, 0}, {10, hw::keyRight}, {40, 0}},
          {
              {250, "tentacore_fight_entrance"},  // the boss dropping in over the darkened arena
              {560, "tentacore_fight_beam"},      // risen out of view, its beam over the arena
              {985, "tentacore_fight_charge"},    // charging along the floor at the wall
              {1060, "tentacore_fight_stunned"},  // against the wall, dazed, taking the hero's shots
              {1310, "tentacore_fight_dying"},    // its death: trembling, splats bursting from it
              {1700, "tentacore_fight_after"},    // the end's burst over
          },
          pressesEvery(300, 420, 30)},
         log);
    EXPECT_EQ(log.count("Tentacle fight: the fight starts at frame"), 1);
    EXPECT_GE(log.count("Tentacle fight: stunned at frame"), 1);
    EXPECT_EQ(log.count("Tentacle fight: the boss dies at frame"), 1);
}

TEST(TentacoreStoryboard, TheChaseToTheChargeThatSmashesTheMarkedBlock) {
    storyboard::Log log("TENTACORE_STORYBOARD_DUMP");
    play({"chase", 800, {{0, 0}},
          {
              {100, "tentacore_chase_arrives"},  // the chaser over the hero, the marked block beside
              {230, "tentacore_chase_drop"},     // its beam on the hero's spot
              {540, "tentacore_chase_charge"},   // winding up east of the block
              {572, "tentacore_chase_smash"},    // the marked block smashed
              {700, "tentacore_chase_stunned"},  // stunned for good, its colours drained
          }},
         log);
    EXPECT_EQ(log.count("Tentacle chase: the chaser at frame"), 1);
    EXPECT_GE(log.count("Tentacle chase: a charge at frame"), 1);
    EXPECT_EQ(log.count("Tentacle chase: the marked block is smashed at frame"), 1);
}

}  // namespace
