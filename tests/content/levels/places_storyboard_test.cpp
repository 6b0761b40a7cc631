// Places as a player walks them, golden pictures at chosen frames: Jeeko's
// old camp empty once the couple is reunited and Jeeko at home with his home
// lines (English, Japanese, Arabic); the Zootel's right lift taken up from
// the first floor to the penthouse and down to the lobby, the arrow over the
// door the hero stands at; the arcade's games hall crossed over its two
// cabinets; the outpost's garden walked west from the crashed ship over the
// crater's rim and the mound. PLACES_STORYBOARD_DUMP=<folder> writes every
// frame.
#include <string>

#include "tests/scripts/region_storyboard.h"

namespace {

using regionboard::Board;
using regionboard::kStill;

void play(const Board& b) { regionboard::play(b, "PLACES_STORYBOARD_DUMP"); }

// From the camp east through the root tunnel (a jump up onto its floor) to
// the home, where Jeeko stands west of Teeko; Up under his arrow, the lines.
TEST(PlacesStoryboard, JeekosCampIsEmptyAndHeIsAtHome) {
    struct Language {
        const char* id;
        const char* name;
    };
    for (const Language language : {Language{"0", "en"}, Language{"3", "ja"}, Language{"6", "ar"}}) {
        SCOPED_TRACE(language.name);
        const std::string at = std::string("places_jeeko_") + language.name;
        const std::string names[] = {at + "_at_home", at + "_home_sweet_home", at + "_we_are_happy"};
        std::vector<storyboard::Shot> shots = {
            {150, names[0].c_str()},  // Jeeko beside Teeko, his arrow over him
            {280, names[1].c_str()},  // 1246
            {360, names[2].c_str()},  // 1247
        };
        if (std::string(language.id) == "0") shots.insert(shots.begin(), {30, "places_jeeko_camp_empty"});
        play({"jeekocamp", 400, kStill, shots, regionboard::pressesEvery(260, 380, 40),
              {{20, 145, SDLK_RIGHT}, {80, 104, SDLK_z}, {160, 200, SDLK_UP}}, language.id});
    }
}

// Up from the first floor to the penthouse, then down to the lobby: on each
// floor the hero stands 8 px from the door he takes, towards its neighbour.
TEST(PlacesStoryboard, TheZootelsLiftUpAndDown) {
    play({"zootellift", 1450, kStill,
          {{75, "places_lift_first_floor_up"},       // the arrow over the up door, its up panel beside it
           {265, "places_lift_second_floor_up"},
           {455, "places_lift_third_floor_up"},
           {655, "places_lift_penthouse_down"},      // the penthouse's one door, its down panel
           {860, "places_lift_third_floor_down"},    // the arrow over the down door
           {1065, "places_lift_second_floor_down"},
           {1270, "places_lift_first_floor_down"},
           {1440, "places_lift_lobby"}},             // out by the lobby's door
          {},
          {{20, 40, SDLK_RIGHT}, {60, 100, SDLK_UP},        // floor 1, up
           {210, 230, SDLK_RIGHT}, {250, 290, SDLK_UP},     // floor 2, up
           {400, 420, SDLK_RIGHT}, {440, 480, SDLK_UP},     // floor 3, up
           {590, 620, SDLK_RIGHT}, {640, 680, SDLK_UP},     // the penthouse, down
           {790, 823, SDLK_RIGHT}, {845, 885, SDLK_UP},     // floor 3, down
           {995, 1028, SDLK_RIGHT}, {1050, 1090, SDLK_UP},  // floor 2, down
           {1200, 1233, SDLK_RIGHT}, {1255, 1295, SDLK_UP}}});  // floor 1, down
}

// In from the street, up the stair and east through the games hall, a jump
// every 40 frames once there: over the two cabinets, up to the stage.
TEST(PlacesStoryboard, TheArcadesGamesHallLeftToRight) {
    play({"arcadehall", 480, kStill,
          {{340, "places_arcade_cabinets_ahead"},  // the two cabinets standing on the hall's floor
           {395, "places_arcade_over_the_first"},
           {425, "places_arcade_over_the_second"},
           {470, "places_arcade_the_stage"}},      // past them, the stage's stair ahead
          {}, regionboard::withJumps({{20, 480, SDLK_RIGHT}}, 360, 480, 40)});
}

// West from the crashed ship, Left held: out of the crater, over the mound
// by the tree and down the steps to the meadow, with no stop on the way.
TEST(PlacesStoryboard, TheOutpostsGardenWalkedWest) {
    play({"garden", 350, kStill,
          {{100, "places_garden_out_of_the_crater"},
           {160, "places_garden_up_the_mound"},
           {220, "places_garden_off_the_mound"},
           {340, "places_garden_down_the_steps"}},
          {}, {{20, 350, SDLK_LEFT}}});
}

}  // namespace
