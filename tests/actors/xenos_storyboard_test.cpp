// Scripted runs on the dark planet through the headless harness, as a
// player would make them. In the xenos' fixture hall: the lamp by the step
// comes on and the darkness gives way around it, a bullet lights the
// shootable lamp, Select calls a lightning strike, the xeno comes for the
// player, runs into the acid and sinks, and a charged warp bolt takes it.
// In the planet's own level: the darkness beside Petrias' three lamps and a
// big lightning strike over them. Golden pictures at chosen frames.
#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kRight = hw::keyRight, kB = hw::keyB, kL = hw::keyL, kSelect = hw::keySelect;

const std::vector<KeyStep> kHall = {
    {0, 0},
    {40, kRight},        // off the step toward the shootable lamp
    {100, kRight | kB},  // down on the floor: a bullet at it
    {102, kRight},
    {130, kRight | kSelect},  // a lightning strike
    {132, kRight},
    {300, kL},           // short of the pool: charging the warp bolt while the xeno comes
    {365, kL | kB},      // the warp bolt at the sinking xeno
    {367, 0},
};

const storyboard::Shot kHallShots[] = {
    {30, "xenos_lamp_lit"},         // the darkness cut away around the lamp by the step
    {122, "xenos_second_lamp"},     // the shot lamp switching on
    {138, "xenos_lightning"},       // the strike's flash over the hall
    {300, "xenos_chase"},           // the xeno running at the player, its eyes aglow
    {330, "xenos_sinking"},         // in the acid, cut at the surface
    {396, "xenos_captured"},        // its white silhouette rising
};
constexpr int kHallFrames = 400;

TEST(XenosStoryboard, TheLampsTheLightningAndAXenoTakenFromTheAcid) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PROBE_MODULE);
    int compared = 0;
    session.run(kHallFrames, kHall, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kHallShots, "XENOS_STORYBOARD_DUMP", "f");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kHallShots)));
}

const std::vector<KeyStep> kPlanet = {{0, 0}, {80, kSelect}, {82, 0}};
const storyboard::Shot kPlanetShots[] = {
    {20, "xenolith_lamps"},      // Petrias' lamps lit in the dark
    {86, "xenolith_lightning"},  // the big strike lifting the dark (the storm's own flash is over by 64)
};

TEST(XenosStoryboard, ThePlanetsDarknessBesidePetriasLampsAndABigStrike) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    harness::Session session(PLANET_PROBE_MODULE);
    int compared = 0;
    session.run(90, kPlanet, [&](int frame) {
        compared += storyboard::takeShots(session.picture(), frame, kPlanetShots, "XENOS_STORYBOARD_DUMP", "p");
    });
    EXPECT_EQ(compared, static_cast<int>(std::size(kPlanetShots)));
}

}  // namespace
