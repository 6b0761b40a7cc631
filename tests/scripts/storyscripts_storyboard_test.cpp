// The story scripts through the headless harness, as a player sees them:
// holding the return key in the outpost's garden (the hold's sparkles, the
// toast, the twelve sparkles, the hero gone, black, then standing by the
// ship) and in the lunar mine (the mine again); walking through the camera
// hall's triggers (the view shifted up, right, down-left and back); the
// outpost basement's altar exit and its shard trail; the ship's repair and
// the farewell with the card and the map; the tentacle core's entrance and
// burst; Rivev taking oranges; the box's test line in English and in Arabic;
// the jungle: Squirm's gloves, Teeko's first talks, Corvel at the lookout,
// the leaf ride lost at a gap and ridden to the glade, the couple reunited;
// the rumbly cave: the bulb, the pooki, the fall into the core with the
// bears' arrival and Dravik's blow, and the duo beaten after a defeat;
// Croxco: Crox's first talk with the gloves, the jacket as the last good
// with the drill's film and the hole, the drop into the hill to the fight,
// the core beast and Crox's rescue, and his thanks with the new planets.
// Wytchberg: Stalk'n'Stem's bargain and the tutorial's rocks, his swoon and
// the tutorial's end, the Witch taking a herb and giving the key, and her
// two other forms with their sparks. Resonarion: the third toot's arrival
// with the dance, the door and Rezid gone in; the woofer exam through the
// rhythm game back to the scorecard and Rezid's done talk with his card and
// the app. Totummy: the temple guard's first talk, the three bells each
// shot with a bullet and then a charge (the third ring's padlock falling),
// the first trial's door opening, the elder's prize. Golden pictures at
// chosen frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include <SDL.h>

#include "game_folder.h"
#include "tests/harness/harness.h"
#include "tests/harness/storyboard.h"

namespace {

using harness::KeyStep;

constexpr uint16_t kSelect = hw::keySelect, kRight = hw::keyRight, kLeft = hw::keyLeft, kUp = hw::keyUp,
                   kShoot = hw::keyB, kCharge = hw::keyL;

struct Board {
    const char* scene;
    const char* language;
    int frames;
    std::vector<KeyStep> keys;
    std::vector<storyboard::Shot> shots;
    std::vector<int> confirms = {};  // frames at which the keyboard's confirm key (Z) is pressed
};

void play(const Board& b) {
    test::GameFolder folder(WENDLE_DIST_DIR);
    setenv("WENDLE_STORY_SCENE", b.scene, 1);
    setenv("WENDLE_STORY_LANGUAGE", b.language, 1);
    harness::Session session(PROBE_MODULE);
    if (!b.confirms.empty()) session.useRunnerInput();
    int compared = 0;
    const std::string prefix = std::string(b.scene) + b.language + "_";
    for (int f = 0; f < b.frames; ++f) {
        for (const int c : b.confirms) {
            if (f == c) session.key(SDLK_z, true);
            if (f == c + 2) session.key(SDLK_z, false);
        }
        session.run(1, b.keys, [&](int frame) {
            compared +=
                storyboard::takeShots(session.picture(), frame, b.shots, "STORYSCRIPTS_STORYBOARD_DUMP", prefix.c_str());
        });
    }
    EXPECT_EQ(compared, static_cast<int>(b.shots.size()));
    unsetenv("WENDLE_STORY_SCENE");
    unsetenv("WENDLE_STORY_LANGUAGE");
}

TEST(StoryScriptsStoryboard, ReturningToTheShipFromTheOutpostGarden) {
    play({"outpost", "0", 400, {{0, 0}, {40, kSelect}, {200, 0}},
          {
              {120, "return_hold"},      // the key held: the hero glowing white, sparkles about him
              {175, "return_toast"},     // the script: "Return to ship", its sparkles rising
              {230, "return_gone"},      // the hero gone: his white silhouette rising, the last sparkles
              {287, "return_black"},     // black (the silhouette's freeze held the game 6 frames)
              {396, "return_at_ship"},   // standing by the parked ship
          }});
}

// The mine's return point is the prison's, where the lift brings the miners up.
TEST(StoryScriptsStoryboard, LeavingTheMineShift) {
    play({"mine", "0", 400, {{0, 0}, {40, kSelect}, {200, 0}},
          {
              {175, "mine_toast"},   // "Exit the mines"
              {287, "mine_black"},
              {396, "mine_prison"},  // back in the prison
          }});
}

TEST(StoryScriptsStoryboard, TheCameraHallsTriggers) {
    play({"camera", "0", 300, {{0, 0}, {30, kRight}, {240, 0}},
          {
              {40, "camera_start"},       // the view on the hero
              {130, "camera_up"},         // past CamN7: the view 60 px higher, the ledges above in sight
              {180, "camera_right"},      // past CamE4: 32 px ahead of the hero
              {225, "camera_down_left"},  // past CamSW2
              {295, "camera_reset"},      // past CamReset: back on the hero
          }});
}

// With every gate's altar found and three parts held, the hero climbs the
// lowest hall's steps (a jump a step) to the altar exit: the Professor's
// lines, then the shard trail back up.
TEST(StoryScriptsStoryboard, TheAltarExitLaysItsTrail) {
    play({"altar", "0", 1000, {{0, 0}, {20, hw::keyLeft}, {220, 0}},
          {
              {365, "altar_exit_gates_open"},  // 1023, in full
              {505, "altar_exit_enough_parts"},  // 1025
              {980, "altar_exit_trail"},  // the shards lit up the steps and the ledge above
          },
          {30, 50, 70, 90, 110, 130, 150, 170, 300, 370, 440, 510, 580, 650, 720, 790}});
}

// Confirm presses every `every` frames from `first` to `last`.
std::vector<int> pressesEvery(int first, int last, int every) {
    std::vector<int> at;
    for (int f = first; f <= last; f += every) at.push_back(f);
    return at;
}

// Back in the observatory with three parts: Clunkee's line, the parts going
// up to him in his workshop, the sparks in the dark, the film, then the
// Professor's news beside the hero.
TEST(StoryScriptsStoryboard, TheShipsRepair) {
    play({"repair", "0", 1200, {{0, 0}},
          {
              {140, "repair_clunkee"},  // 1036 from his workshop as the hero comes in
              {350, "repair_sparks"},   // the repair in the dark
              {640, "repair_film"},     // Clunkee's film
              {1130, "repair_news"},    // 1041 from the Professor beside the hero: three planets in reach
          },
          pressesEvery(60, 1180, 30)});
}

// Outside, the Professor's farewell: his card, then the map with three new
// planets.
TEST(StoryScriptsStoryboard, TheFarewellWithTheCardAndTheMap) {
    play({"farewell", "0", 700, {{0, 0}},
          {
              {160, "farewell_card"},     // the Professor's friendship card
              {440, "farewell_map"},      // three new planets and their pathways
              {600, "farewell_goodbye"},  // 1052
          },
          pressesEvery(60, 660, 30)});
}

// The top of the basement: the arena darkens, the tentacle core drops in,
// Deduver's line, the fight; at its death the burst of chunks and splats.
TEST(StoryScriptsStoryboard, TheTentacoreArrivesAndBursts) {
    play({"tentacore", "0", 1000, {{0, 0}, {10, kRight}, {40, 0}},
          {
              {360, "tentacore_dark"},   // the arena darkened, Deduver's line
              {480, "tentacore_fight"},  // the fight on, the boss's bar up
              {600, "tentacore_flash"},  // its death: the first flash
              {820, "tentacore_burst"},  // the chunks flying from the top of the arena
          },
          pressesEvery(300, 420, 30)});
}

// Rivev at 22 oranges: the last two fly to her, her gift, the cartridges.
TEST(StoryScriptsStoryboard, RivevAtTwentyTwoOranges) {
    play({"rivev", "0", 420, {{0, 0}},
          {
              {76, "rivev_oranges"},     // the last two oranges flying to her
              {150, "rivev_complete"},   // 1063
              {180, "rivev_keycard"},    // her gift
              {360, "rivev_cartridges"},  // 1066
          },
          pressesEvery(60, 400, 30)});
}

// The line is the same bytes in every language; the right-to-left writer
// draws it from the right.
TEST(StoryScriptsStoryboard, TheTestLineInEnglishAndArabic) {
    for (const char* language : {"0", "6"}) {
        SCOPED_TRACE(language);
        const bool english = std::string(language) == "0";
        play({"breezy", language, 200, {{0, 0}},
              {
                  {90, english ? "breezy_en_revealing" : "breezy_ar_revealing"},  // the first row coming
                  {135, english ? "breezy_en" : "breezy_ar"},                     // the press: the line in full
                  {195, english ? "breezy_en_gone" : "breezy_ar_gone"},           // the next press: the box gone
              },
              {120, 160}});
    }
}

// The jungle's clearing: Squirm comes up, the gloves she cannot wear, her
// card.
TEST(StoryScriptsStoryboard, SquirmHandsOverTheGloves) {
    play({"squirm", "0", 560, {{0, 0}},
          {
              {500, "squirm_line"},    // 1329 with her portrait
              {390, "squirm_gloves"},  // the gloves' popup
              {530, "squirm_card"},    // her friendship card
          },
          pressesEvery(150, 540, 30)});
}

// Teeko at home: her first talk, then her second.
TEST(StoryScriptsStoryboard, TeekosFirstTalks) {
    play({"teeko", "0", 300, {{0, 0}},
          {
              {140, "teeko_first"},    // 1222
              {260, "teeko_second"},  // 1224, in her next talk
          },
          pressesEvery(120, 290, 30)});
}

// Corvel at the lookout: his first line, then the look down the ride.
TEST(StoryScriptsStoryboard, CorvelExplainsTheRide) {
    play({"corvel", "0", 400, {{0, 0}},
          {
              {180, "corvel_first"},  // 1316
              {340, "corvel_look"},    // 1319: the view gone over to the leaf
          },
          pressesEvery(100, 390, 30)});
}

// Boarding the leaf, no jump at the first gap: the fall, and back on the
// lookout to Corvel's line.
TEST(StoryScriptsStoryboard, TheLeafLostAtTheFirstGap) {
    play({"ridefall", "0", 680, {{0, 0}, {30, kRight}, {40, kRight | hw::keyA}, {60, 0}},
          {
              {200, "ride_boarded"},  // on the leaf, down the lookout's conveyor
              {450, "ride_falling"},  // off it at the gap
              {655, "ride_fail_line"},  // back at the top: 1321
          },
          {665}});
}

// The pooki's popup taken mid-ride; the lines and the card in the glade.
std::vector<int> ridePresses() {
    std::vector<int> at = {540};
    for (const int f : pressesEvery(1200, 1320, 30)) at.push_back(f);
    return at;
}

// The whole ride on the leaf, jumping the gaps and taking the pooki, then
// down beside the glade's wall and into Corvel's review: his card.
TEST(StoryScriptsStoryboard, TheLeafRiddenToTheGlade) {
    play({"ride", "0", 1330, {{0, 0}, {30, kRight}, {40, kRight | hw::keyA}, {60, 0}, {1010, hw::keyLeft}, {1060, kRight}, {1200, 0}},
          {
              {530, "ride_pooki"},    // the pooki taken in a jump
              {710, "ride_second_gap"},  // over the second gap
              {1290, "ride_review"},  // 1323 in the glade
              {1320, "ride_card"},      // Corvel's card
          },
          ridePresses()});
}

// Both blocks broken: the couple face to face at home, their cards, the
// jacket. The fruit on the home tree's crown stays behind the cards and the
// popup, in English, Japanese and Arabic.
TEST(StoryScriptsStoryboard, JeekoAndTeekoReunited) {
    play({"reunion", "0", 810, {{0, 0}},
          {
              {260, "reunion_meet"},      // face to face
              {500, "reunion_card"},      // Teeko's card
              {675, "reunion_jacket"},  // the jacket's popup
              {800, "reunion_after"},    // back at home, Teeko there again and Jeeko home beside her
          },
          pressesEvery(200, 760, 30)});
    const struct {
        const char* language;
        const char* card;
        const char* jacket;
    } others[] = {{"3", "reunion_card_ja", "reunion_jacket_ja"}, {"6", "reunion_card_ar", "reunion_jacket_ar"}};
    for (const auto& o : others)
        play({"reunion", o.language, 700, {{0, 0}}, {{500, o.card}, {675, o.jacket}}, pressesEvery(200, 660, 30)});
}

// The rumbly cave: the bulb flying to Precise, the cave lit, his card.
TEST(StoryScriptsStoryboard, TheBulbLightsPrecisesCave) {
    play({"precise", "0", 800, {{0, 0}},
          {
              {340, "precise_bulb"},  // the bulb on its way to Precise
              {600, "precise_lit"},   // the darkness opening round the hall
              {777, "precise_card"},  // Precise's card
          },
          pressesEvery(60, 760, 30)});
}

// The pooki taken: Precise pops up to keep it, then the cave starts to
// shake.
TEST(StoryScriptsStoryboard, PreciseKeepsThePookiAndTheQuakesBegin) {
    play({"pooki", "0", 600, {{0, 0}, {30, hw::keyLeft}, {90, 0}},
          {
              {320, "pooki_precise"},  // Precise up out of the ground, keeping it
              {560, "pooki_quake"},    // the steady shake, Deduver's line
          },
          pressesEvery(120, 580, 30)});
}

// The way out with the pooki: the dry floor gives way, the fall into the
// core, the roll, the bears' film, Planck's order, Dravik's blow and the
// fight's start.
TEST(StoryScriptsStoryboard, TheFallIntoTheCoreAndTheBearsArrival) {
    play({"fall", "0", 2260, {{0, 0}, {30, hw::keyLeft}, {200, 0}},
          {
              {470, "fall_floor_thin"},     // 1297 on the shaking dry floor
              {680, "fall_tumbling"},       // down the shaft with the rubble, the save's sign
              {1640, "fall_bears_arrive"},  // after the film: Kestrin teleporting in beside Dravik
              {1920, "fall_planck_order"},  // 1300 from the step below the ledge
              {2056, "fall_blow"},          // Dravik's blow breaking the shield
              {2248, "fall_fight_on"},      // rolled down into the arena: the bar, the bears
          },
          pressesEvery(60, 2100, 30)});
}

// After a defeat, on foot: the short arrival, the finale, the duo beaten,
// Planck calling them off.
TEST(StoryScriptsStoryboard, TheBearsBeatenAfterADefeat) {
    play({"bears", "0", 940, {{0, 0}},
          {
              {140, "bears_short_arrival"},  // rolled in on foot, Dravik on his ledge
              {240, "bears_fight_on"},       // both bears in, the bar up
              {610, "bears_enough"},         // 1301: Planck back on the pillar
              {680, "bears_nothing_here"},   // 1302
              {730, "bears_done_here"},      // 1303, before they teleport away
              {930, "bears_after"},          // 1304
          },
          pressesEvery(600, 920, 30)});
}

// Croxco: the first talk with the gloves in hand: the meeting, the gloves
// flying to Crox, his card, the battery.
TEST(StoryScriptsStoryboard, CroxsFirstTalkTakesTheGloves) {
    play({"croxgloves", "0", 1100, {{0, 0}},
          {
              {250, "crox_meeting"},
              {590, "crox_gloves_flying"},
              {770, "crox_card"},
              {924, "crox_battery"},
          },
          pressesEvery(60, 1080, 30)});
}

// The jacket as the last good: Crox in it from then on, the Jump Drive, the
// quake, the drill's film and the hole torn into the yard.
TEST(StoryScriptsStoryboard, TheJacketBringsTheJumpDriveAndTheDrill) {
    play({"croxjacket", "0", 1800, {{0, 0}},
          {
              {525, "crox_jacket_on"},
              {750, "crox_quake"},
              {1200, "crox_drill_film"},
              {1520, "crox_hole"},
          },
          pressesEvery(60, 1790, 30)});
}

// Off the hill's entry ledge: the drill seen, Planck and his bears, and the
// fight begun.
TEST(StoryScriptsStoryboard, TheDropIntoTheHill) {
    play({"hill", "0", 1600, {{0, 0}, {30, kRight}, {150, 0}},
          {
              {490, "hill_drill_seen"},
              {1050, "hill_planck"},
              {1400, "hill_fight_on"},
          },
          pressesEvery(200, 1590, 30)});
}

// The bottom after the fight: Planck's last word, the core beast waking,
// Crox's attack and stab, his rescue and the Laserblade.
TEST(StoryScriptsStoryboard, TheCoreBeastAndCroxsRescue) {
    play({"core", "0", 2800, {{0, 0}},
          {
              {240, "core_planck"},
              {600, "core_beast_wakes"},
              {1440, "core_attack"},
              {2280, "core_rescue"},
              {2640, "core_laserblade"},
          },
          pressesEvery(60, 2790, 30)});
}

// Back in the junkyard: Crox's thanks and the new planets on the map.
TEST(StoryScriptsStoryboard, CroxShowsTheNewPlanets) {
    play({"yard", "0", 1000, {{0, 0}, {30, kRight}, {60, 0}},
          {
              {300, "yard_thanks"},
              {550, "yard_map"},
              {700, "yard_farewell"},
          },
          pressesEvery(100, 990, 30)});
}

// Wytchberg's market: Stalk'n'Stem's bargain with 5,000 shards, the shards
// flying to him, the Shrink Module's popup, the tutorial's rocks growing in
// beside the stall.
TEST(StoryScriptsStoryboard, StalknstemSellsTheShrinkModule) {
    play({"stalknstem", "0", 990, {{0, 0}},
          {
              {760, "stalknstem_paying"},  // the bargain's shards flying up to him
              {975, "stalknstem_rocks"},   // the tutorial's rocks grown in, the checkpoint lit
          },
          pressesEvery(60, 960, 30)});
}

// The tutorial running: the hero shrinks, Stalk'n'Stem swoons, the small
// hero walks on right of the stall and the rocks are gone.
TEST(StoryScriptsStoryboard, TheShrinkTutorialsSwoonAndEnd) {
    play({"tutorial", "0", 300, {{0, 0}, {220, hw::keyRight}},
          {
              {50, "tutorial_shrunk"},  // the hero shrinking right of the stall
              {74, "tutorial_swoon"},   // the view gliding to the stall before his line
              {280, "tutorial_end"},    // walked on past the stall: the rocks gone, saving
          },
          pressesEvery(60, 200, 30)});
}

// The Witch's hut: the fifth herb flying into her hands, the Treasure Key.
TEST(StoryScriptsStoryboard, TheWitchTakesTheFifthHerb) {
    play({"witch", "0", 460, {{0, 0}},
          {
              {116, "witch_herb_flying"},  // the fifth herb on its way to her
              {124, "witch_herb_given"},   // in her hands
              {445, "witch_key"},          // the Treasure Key's popup
          },
          pressesEvery(60, 450, 30)});
}

// At the door she shows herself in another form: the sparks, then her
// beauty on one visit and her beast on another.
TEST(StoryScriptsStoryboard, TheWitchInHerOtherForms) {
    play({"witchform1", "0", 125, {{0, 0}},
          {
              {92, "witch_sparks"},  // the puffs and sparks about her
              {122, "witch_beast"},  // risen as the beast before her line
          }});
    play({"witchform3", "0", 125, {{0, 0}},
          {
              {122, "witch_beauty"},  // the beauty before her line
          }});
}

// Resonarion: the third toot at its place: Rezid's word with the toots at
// the tower's foot, the fade to the tower's front and the toots' dance there,
// his word that the door is open with the view on him, the save with the view
// back on the hero at the door, and the plain afterwards, Rezid gone in.
TEST(StoryScriptsStoryboard, TheThirdTootOpensTheTower) {
    play({"toots", "0", 700, {{0, 0}},
          {
              {80, "toots_arrival"},
              {200, "toots_dance"},
              {280, "toots_door_open"},
              {400, "toots_saved"},
              {690, "toots_rezid_gone"},
          },
          pressesEvery(60, 690, 30)});
}

// The woofer exam with the tweeter passed: the intro and the keys (their
// icons), the rhythm game, back at the stand the scorecard with its new
// best, Rezid's card and the music app.
TEST(StoryScriptsStoryboard, TheWooferExamAndTheDoneTalk) {
    play({"exam", "0", 900, {{0, 0}},
          {
              {84, "exam_intro"},
              {132, "exam_keys"},
              {300, "exam_rhythm_game"},
              {420, "exam_scorecard"},
              {620, "exam_card"},
              {720, "exam_app"},
          },
          pressesEvery(60, 890, 30)});
}

// Totummy. The guard at the grand hall's entrance, talked to by holding Up:
// the temple closed, the three bells named.
TEST(StoryScriptsStoryboard, TheTempleGuardSendsTheHeroToTheBells) {
    play({"templeguard", "0", 330, {{0, 0}, {10, kRight}, {30, 0}, {40, kUp}, {75, 0}},
          {
              {100, "guard_halt"},
              {220, "guard_bells"},
          },
          pressesEvery(90, 300, 30)});
}

// Dubnbelle from under her: a bullet fired up (her grumble), then the gun
// charged and fired up: her ring, her lines and her card.
TEST(StoryScriptsStoryboard, DubnbelleGrumblesAtABulletAndRingsForACharge) {
    std::vector<int> confirms = pressesEvery(150, 240, 30);
    for (const int f : pressesEvery(420, 550, 30)) confirms.push_back(f);
    play({"dubnbelle", "0", 600,
          {{0, 0},
           {10, kLeft},
           {90, 0},
           {105, kUp},
           {110, kUp | kShoot},
           {112, kUp},
           {120, 0},
           {270, kUp | kCharge},
           {330, kUp | kCharge | kShoot},
           {332, kUp | kCharge},
           {340, 0}},
          {
              {120, "dubnbelle_bullet"},
              {170, "dubnbelle_grumble"},
              {300, "dubnbelle_charged"},
              {340, "dubnbelle_rings"},
              {450, "dubnbelle_song"},
              {540, "dubnbelle_card"},
          },
          confirms});
}

// Little Ding from the west end of his chamber (he hangs over its east end,
// above the one-way exit): a bullet fired up and to the right (his grumble),
// then a charge fired the same way: his ring.
TEST(StoryScriptsStoryboard, LittleDingGrumblesAtABulletAndRingsForACharge) {
    std::vector<int> confirms = pressesEvery(120, 210, 30);
    for (const int f : pressesEvery(380, 470, 30)) confirms.push_back(f);
    play({"littleding", "0", 500,
          {{0, 0},
           {10, kLeft},
           {37, 0},
           {50, kUp | kRight | kShoot},
           {51, 0},
           {230, kCharge},
           {290, kCharge | kUp | kRight | kShoot},
           {291, 0}},
          {
              {70, "littleding_bullet"},
              {190, "littleding_grumble"},
              {270, "littleding_charged"},
              {290, "littleding_charge_shot"},
              {430, "littleding_rings"},
          },
          confirms});
}

// Big Dong the same way, the other two bells rung before: his grumble, his
// ring and card, then the third ring's cutscene at the temple door, the
// padlock knocked off and falling, and back in his hall.
TEST(StoryScriptsStoryboard, BigDongRingsTheThirdBellAndThePadlockFalls) {
    std::vector<int> confirms = pressesEvery(150, 210, 30);
    for (const int f : pressesEvery(380, 700, 30)) confirms.push_back(f);
    play({"bigdong", "0", 780,
          {{0, 0},
           {10, kLeft},
           {82, 0},
           {95, kUp},
           {100, kUp | kShoot},
           {102, kUp},
           {110, 0},
           {240, kUp | kCharge},
           {300, kUp | kCharge | kShoot},
           {302, kUp | kCharge},
           {310, 0}},
          {
              {105, "bigdong_bullet"},
              {160, "bigdong_grumble"},
              {280, "bigdong_charged"},
              {305, "bigdong_charge_shot"},
              {405, "bigdong_rings"},
              {430, "bigdong_card"},
              {605, "bigdong_padlock_opens"},
              {640, "bigdong_padlock_falls"},
              {760, "bigdong_back_in_the_hall"},
          },
          confirms});
}

// The first trial's completion as its last key is turned: the view on that
// key, the jingle, the coded door opening, the view back on the hero.
TEST(StoryScriptsStoryboard, AFirstTrialSolvedOpensItsDoor) {
    play({"trial", "0", 230, {{0, 0}},
          {
              {70, "trial_key"},
              {120, "trial_door_open"},
              {220, "trial_view_back"},
          }});
}

// The elder by the temple door after the three trials: his praise, the
// Teleport Module handed over, and how to pick the Warp Bolt.
TEST(StoryScriptsStoryboard, TheElderGivesHisPrize) {
    play({"elder", "0", 340, {{0, 0}, {10, kLeft}, {25, 0}, {40, kUp}, {75, 0}},
          {
              {100, "elder_trials_passed"},
              {206, "elder_prize"},
              {320, "elder_warp_bolt"},
          },
          pressesEvery(90, 330, 30)});
}

}  // namespace
