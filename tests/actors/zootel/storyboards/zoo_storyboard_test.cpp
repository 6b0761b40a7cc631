// The zoo by the headless harness, every species captured and every fish
// kind caught. The Zootel: the keeper at the front desk, walking to the door
// to the zoo and turning to the player there; the bawas' floor, where a bawa
// drops on the player walking under it and lies dazed under stars; the
// water exhibit's floor, the piranha leaping among the water tiles, the
// flower snapping and the moss bats waking as the player walks on. The
// aquarium: the twelve fish swimming. Golden pictures at chosen frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kLeft = hw::keyLeft;
constexpr uint16_t kRight = hw::keyRight;

#ifdef ZOO_AQUARIUM
const std::vector<KeyStep> kScript = {{0, 0}, {60, kRight}, {160, 0}, {400, kRight}, {480, 0}};
const storyboard::Shot kShots[] = {
    {50, "zoo_aquarium_arrival"},
    {300, "zoo_aquarium_fish"},
    {600, "zoo_aquarium_fish_later"},
};
constexpr int kFrames = 620;
#else
const std::vector<KeyStep> kScript = {
    {0, 0}, {500, kLeft}, {530, 0}, {560, kRight}, {640, 0}, {700, kRight}, {780, 0},
};
const storyboard::Shot kShots[] = {
    {30, "zoo_lobby_keeper_at_desk"},
    {80, "zoo_keeper_walking"},
    {180, "zoo_keeper_at_the_door"},
    {250, "zoo_bawas_floor"},
    {330, "zoo_bawa_dazed"},
    {520, "zoo_water_exhibit"},
    {620, "zoo_flower_and_piranha"},
    {790, "zoo_mossbats_awake"},
};
constexpr int kFrames = 800;
#endif

TEST(ZooStoryboard, TheZooWithEverySpecies) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    storyboard::Log log("ZOO_STORYBOARD_DUMP");
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kFrames, kScript, [&](int frame) {
        log.frame = frame;
        storyboard::dumpEvery(session.picture(), frame, 10, "ZOO_STORYBOARD_DUMP");
        compared += storyboard::takeShots(session.picture(), frame, kShots, "ZOO_STORYBOARD_DUMP_ALL", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kShots)));
}

}  // namespace
