// Every area visual on screen through the headless harness: the probe module
// opens it behind the test level's playfield, the camera at two positions,
// and each frame is compared pixel by pixel with its golden picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/harness/golden.h"
#include "tests/harness/harness.h"

namespace {

struct Shot {
    const char* visual;
    int x1, y1, x2, y2;      // camera offsets of the two pictures
    int outpostFlags = 0;    // the save's outpost flags while the visual opens
    const char* name = nullptr;  // the pictures' name when not the visual's area
    const char* mode = nullptr;  // what the scripts set (the probe's modes)
};

// Positions chosen to show each visual's layers and bands (and the test
// level's ledges rather than its floor); the second often crosses a limit or
// slides a band to its other end.
constexpr Shot kParallax[] = {
    {"vis_factory_oldlab_sys", 200, 120, 1300, 762},
    {"vis_factory_old_sys", 200, 120, 1300, 762},
    {"vis_factory_sys", 200, 120, 1300, 762},
    {"vis_ghetto_sys", 100, 200, 1600, 1050},
    {"vis_rumbly_jungle_sys", 100, 200, 1600, 1050},
    {"vis_cave_sys", 100, 200, 1600, 1050},
    {"vis_junkyard_cave_sys", 100, 200, 900, 700},
    {"vis_totummy_inside_sys", 100, 100, 700, 250},
    {"vis_lunarmines_sys", 100, 100, 800, 300},
    {"vis_arcade_sys", 50, 50, 400, 250},
    {"vis_true_core_sys", 50, 50, 700, 250},
    {"vis_warehouse_sys", 100, 200, 900, 1200},
    {"vis_grid_sys", 100, 100, 1200, 800},
    {"vis_orangeisland_sys", 0, 0, 600, 250},
    {"vis_witchhut_sys", 240, 640, 700, 200},
    {"vis_observatory_sys", 200, 300, 800, 700},
    {"vis_observatory_sys", 200, 300, 800, 700, 1 << 10, "observatory_opened"},
    {"vis_councilfight_sys", 96, 0, 96, 700},
};

constexpr Shot kBands[] = {
    {"vis_outpost_sys", 300, 200, 900, 500},
    {"vis_wytchberg_sys", 300, 300, 900, 80},
    {"vis_junkyard_sys", 300, 300, 1200, 60},
    {"vis_lunar_sys", 300, 150, 1500, 250},
    {"vis_totummy_outside_sys", 300, 300, 1100, 40},
    {"vis_zandunia_sys", 300, 100, 1200, 250},
    {"vis_resonarion_sys", 300, 300, 1000, 40},
    {"vis_bollynest_sys", 300, 100, 900, 300},
    {"vis_wurmguts_sys", 300, 100, 1100, 300},
    {"vis_zootel_aquarium_sys", 300, 100, 700, 300},
};

// Palette-animated and darkness visuals in each of their modes. The chamber
// at its two camera limits (lit left, dim right); the elevator's finale
// beginning at the first position (an empty window) and the camera then
// risen 50 pixels above it; the darkness with one cone, two, and closed
// (scale 0, full dark); the mall's cone fixed in the world while the camera
// moves.
constexpr Shot kLights[] = {
    {"vis_artificialcore_sys", 100, 100, 700, 400, 0, "artificialcore_low", "pulse_low"},
    {"vis_artificialcore_sys", 100, 100, 700, 400, 0, "artificialcore_high", "pulse_high"},
    {"vis_artificialcore_laserdrill_sys", 100, 100, 700, 400, 0, "artificialcore_laserdrill", "pulse_high"},
    {"vis_councilchamber_sys", 0, 120, 1100, 300},
    {"vis_elevator_sys", 200, 1200, 300, 900},
    {"vis_elevator_sys", 200, 1200, 300, 1150, 0, "elevator_finale", "finale"},
    {"vis_echelonupper_sys", 600, 300, 1200, 700},
    {"vis_echelonupper_sys", 600, 300, 1200, 700, 0, "echelonupper_door", "door"},
    {"vis_echelonupper_sys", 880, 690, 820, 640, 0, "echelonupper_dark_one", "dark_one"},
    {"vis_echelonupper_sys", 885, 690, 900, 560, 0, "echelonupper_dark_two", "dark_two"},
    {"vis_echelonupper_sys", 885, 690, 900, 560, 0, "echelonupper_dark_closed", "dark_closed"},
    {"vis_mall_sys", 300, 200, 900, 600},
    {"vis_mall_sys", 1040, 1740, 1100, 1760, 0, "mall_spotlight", "spotlight"},
};

// The dark planet: its circles of light cut out of the darkness (the lower
// halves of the large ones by the line-match interrupt), under the night sky
// and during a lightning flash, with flashes allowed and reduced.
constexpr Shot kXenolith[] = {
    {"vis_xenolith_sys", 100, 300, 700, 200, 0, "xenolith_circles", "xeno_circles"},
    {"vis_xenolith_sys", 100, 300, 700, 200, 0, "xenolith_flash", "xeno_flash"},
    {"vis_xenolith_sys", 100, 300, 700, 200, 0, "xenolith_flash_reduced", "xeno_flash_reduced"},
};

// The switching visuals each way (the second picture after the condition
// turned: its staged load done), the jungle cave lit by the player's place
// and by the bulb, and the station's lights and its two trains at their
// platforms.
constexpr Shot kSwitching[] = {
    {"vis_basement_and_cave_sys", 300, 400, 340, 420, 0, "basement_and_cave", "cond_0_then_1"},
    {"vis_basement_and_cave_sys", 300, 400, 340, 420, 0, "basement_and_cave_back", "cond_1_then_0"},
    {"vis_zootel_sys", 200, 300, 240, 320, 0, "zootel", "cond_1_then_0"},
    {"vis_rumbly_cave_sys", 300, 200, 900, 700},
    {"vis_rumbly_cave_sys", 300, 200, 900, 700, 0, "rumbly_cave_bulb", "bulb"},
    {"vis_station_sys", 1100, 150, 1150, 170, 0, "station_lights", "station_lights"},
    {"vis_station_sys", 1990, 400, 1700, 300, 0, "station_purple", "station_purple"},
    {"vis_station_sys", 200, 740, 100, 900, 0, "station_green", "station_green"},
};

void expectGolden(harness::Session& session, const std::string& name) {
    const auto result = harness::compareWithGolden(session.picture(), std::string(GOLDEN_DIR) + "/" + name + ".png",
                                                   GOLDEN_FAILURE_DIR, name);
    EXPECT_TRUE(result.ok) << name << ": " << result.message;
}

// Four frames at the first position, then four more with the camera at the second.
void shoot(const Shot& s) {
    const std::string request = std::string(s.visual) + " " + std::to_string(s.x1) + " " + std::to_string(s.y1) +
                                " " + std::to_string(s.x2) + " " + std::to_string(s.y2) + " " +
                                std::to_string(s.outpostFlags) + (s.mode ? std::string(" ") + s.mode : "");
    setenv("WENDLE_VISUAL_PROBE", request.c_str(), 1);
    std::string base = s.visual;
    base = s.name ? s.name : base.substr(4, base.size() - 8);  // vis_<area>_sys -> <area>
    harness::Session session(PROBE_MODULE);
    session.run(4);
    expectGolden(session, base + "_a");
    session.run(4, {{4, hw::keyR}});
    expectGolden(session, base + "_b");
}

TEST(VisualsGolden, ParallaxVisualsAtTwoCameraPositions) {
    for (const Shot& s : kParallax) shoot(s);
}

TEST(VisualsGolden, PaletteAndDarknessVisualsInEachMode) {
    for (const Shot& s : kLights) shoot(s);
}

TEST(VisualsGolden, XenolithDarknessCirclesAndLightning) {
    for (const Shot& s : kXenolith) shoot(s);
}

TEST(VisualsGolden, SwitchingAndStationVisualsInEachMode) {
    for (const Shot& s : kSwitching) shoot(s);
}

// The purple train told to stop 400 pixels before its platform: cruising
// in, braking, standing (its doors opening and open; the doors themselves are
// the door system's), told to leave, and gone on along its line.
TEST(VisualsGolden, StationStoryboardATrainArrivesStopsAndLeaves) {
    setenv("WENDLE_VISUAL_PROBE", "vis_station_sys 1950 400 1950 400 0 station_story", 1);
    harness::Session session(PROBE_MODULE);
    struct Panel {
        int frames;
        const char* name;
        bool leave;
    };
    constexpr Panel kPanels[] = {{20, "station_story_1_arriving", false}, {60, "station_story_2_braking", false},
                                 {70, "station_story_3_standing", false}, {40, "station_story_4_doors_open", false},
                                 {30, "station_story_5_leaving", true},   {60, "station_story_6_gone", true}};
    for (const Panel& p : kPanels) {
        session.run(p.frames, p.leave ? std::vector<harness::KeyStep>{{0, hw::keyR}} : std::vector<harness::KeyStep>{});
        expectGolden(session, p.name);
    }
}

TEST(VisualsGolden, BandAndWaveVisualsAtTwoCameraPositions) {
    for (const Shot& s : kBands) shoot(s);
}

}  // namespace
