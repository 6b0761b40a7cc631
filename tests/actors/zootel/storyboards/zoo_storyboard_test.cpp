// The zoo by the headless harness, every species captured and every fish
// kind caught. The Zootel: the keeper at the front desk, walking to the door
// to the zoo and turning to the player there; the bawas' floor, where a bawa
// drops on the player walking under it and lies dazed under stars; the
// water exhibit's floor, the piranha leaping among the water tiles and the
// flower snapping at the player's touch. The walkers' exhibits: the alpha
// ensis leaping, a yaomo dazed under stars after its charge, the chiggies,
// the frog afloat, then lower, cut at the water line. The machines and the
// deep exhibits: the robots' room with the maintenance bot on its path and
// the scan bot armed, the buried snapper waking and grown, the xeno at home
// in the top exhibit and running up to the player who walks in. The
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

[[maybe_unused]] constexpr uint16_t kLeft = hw::keyLeft;
[[maybe_unused]] constexpr uint16_t kRight = hw::keyRight;

#if defined(ZOO_MACHINES)
// The player walks up to the buried snapper, later into the xeno's exhibit.
const std::vector<KeyStep> kScript = {{0, 0}, {330, kLeft}, {342, 0}, {620, kRight}, {660, 0}};
const storyboard::Shot kShots[] = {
    {60, "zoo_machines_robots_room"},          // the maintenance bot on its path, the scan bot scanning
    {200, "zoo_machines_scan_bot_armed"},      // its sight on top, charging at the player
    {348, "zoo_machines_snapper_waking"},      // the head rising from its leaves
    {500, "zoo_machines_snapper_grown"},       // crawling with its segments out
    {580, "zoo_machines_xeno_in_its_exhibit"}, // wandering on the top exhibit's stone floor
    {750, "zoo_machines_xeno_by_the_player"},  // the player walked in, the xeno running up beside him
};
constexpr int kFrames = 760;
#elif defined(ZOO_WALKERS)
// The player walks toward the chiggies.
const std::vector<KeyStep> kScript = {{0, 0}, {440, kLeft}, {452, 0}};
const storyboard::Shot kShots[] = {
    {100, "zoo_walkers_alpha_ensis_leaping"},
    {380, "zoo_walkers_yaomo_dazed"},
    {520, "zoo_walkers_chiggies"},
    {810, "zoo_walkers_frog_afloat"},
    {840, "zoo_walkers_frog_cut_at_the_water_line"},
};
constexpr int kFrames = 850;
#elif defined(ZOO_AQUARIUM)
const std::vector<KeyStep> kScript = {{0, 0}, {60, kRight}, {160, 0}};
const storyboard::Shot kShots[] = {
    {50, "zoo_aquarium_arrival"},
    {150, "zoo_aquarium_fish"},
    {300, "zoo_aquarium_fish_later"},
};
constexpr int kFrames = 320;
#else
const std::vector<KeyStep> kScript = {{0, 0}, {400, kLeft}, {420, 0}};
const storyboard::Shot kShots[] = {
    {20, "zoo_keeper_walking_to_the_desk"},  // made beside the player, walking to his target
    {70, "zoo_keeper_at_the_door"},          // sent to the door to the zoo, arrived
    {250, "zoo_bawas_floor"},                // the bawas hovering
    {330, "zoo_bawa_dazed"},                 // the alpha dropped onto the player, dazed under stars
    {520, "zoo_water_exhibit"},              // the piranha leaping over the water tiles
    {626, "zoo_flower_snapped"},
};
constexpr int kFrames = 640;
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
