// The Zootel's tour in the booted game: the walk triggers and the points
// they send the zookeeper to, what he says at each exhibit by the species
// caught (and the vacant rooms), the aquarium's count of fish kinds, the
// world map's one reveal of the fishing basin while the aquarium is empty,
// and the lifts taken up and down from every floor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/door.h"
#include "drune/scenes.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "scenes/navigator.h"
#include "textids.h"
#include "zootel_fixture.h"

namespace {

using test::Zootel;
using Ids = std::vector<int32_t>;

// The same bit stands for the basin in both knownLocations and unlockedLocations, so one mask
// serves to clear and to check the two fields.
constexpr uint32_t kSaltsoupBasin = 1u << 6;
// What he says at most rooms with nothing caught. The empty piripiribana room and penthouse share
// just the first line, so their cases spell out both.
const Ids kVacant{txtzookeeper_hmmavacantroom, txtzookeeper_imsureaguestwillarriveanydaynow};

// Every walk trigger sends him to its point; the door to the zoo only once
// the lesson is over.
TEST_F(Zootel, EachWalkTriggerSendsHimToItsPoint) {
    // The position in this array is the point expected after the walk: entry 0 is the front desk,
    // entry 12 the aquarium door, entries 13 to 16 the left lift and 17 to 20 the right one.
    // Reordering the names breaks the check.
    const char* const walks[] = {
        "runZookeeperToFrontDesk",           "runZookeeperToDoorToZoo",        "runZookeeperToEnsisExhibition",
        "runZookeeperToBawaExhibition",      "runZookeeperToYaomoExhibition",  "runZookeeperToIreflowerExhibition",
        "runZookeeperToPiripiribanaExhibition", "runZookeeperToMossbatExhibition", "runZookeeperToKapparamaExhibition",
        "runZookeeperToChiggyExhibition",    "runZookeeperToXenoratExhibition", "runZookeeperToRoboExhibition",
        "runZookeeperToDoorToAquarium",      "runZookeeperToLiftLeft1",        "runZookeeperToLiftLeft2",
        "runZookeeperToLiftLeft3",           "runZookeeperToLiftLeft4",        "runZookeeperToLiftRight1",
        "runZookeeperToLiftRight2",          "runZookeeperToLiftRight3",       "runZookeeperToLiftRight4",
    };
    enterLobby([] { inBusiness({0}, {0}); });
    // Each walk has to end at a different point from the one before it, so a trigger that does
    // nothing leaves the old point and fails. The start value 20 is the last index of walks and
    // must grow with the array.
    for (int point = 20; point >= 0; --point) {
        SCOPED_TRACE(walks[point]);
        run(walks[point]);
        EXPECT_EQ(keeperPoint(), point);
    }
    // The flags are assigned whole, not or-ed in, so just these two bits are set: the lesson has
    // begun but nothing marks it as finished.
    enterLobby([] { savedata::sav.zootelFlags = kMet | kTutorialStarted; });
    // He is first put at a point other than the zoo door's, which is 1. Staying at 5 then shows
    // that the walk was refused.
    actors::npcs::zookeeper::setZooKeeperTarget(5);
    run("runZookeeperToDoorToZoo");
    EXPECT_EQ(keeperPoint(), 5) << "the lesson is not over";
}

// His lines at each exhibit by the species caught there.
TEST_F(Zootel, AtEachExhibitHeTalksAboutItsGuests) {
    struct Case {
        const char* name;
        // Numbered like the entries of walks in the test above, so 2 is the ensis room and 11 the
        // robots.
        uint8_t point;
        // Bit numbers in capturedSpecies, not masks; an empty list means that nothing is caught.
        std::vector<int> species;
        Ids lines;
    };
    // The plain and alpha types of one animal lie three bits apart: 0 and 3, 1 and 4, 2 and 5.
    // Among the robots, 15 adds the maintenance bot's line, which comes before the two lines that
    // 14 adds, and the curse closes the talk unless all four are caught.
    const Case cases[] = {
        {"ensis: none", 2, {}, kVacant},
        {"ensis: both", 2, {0, 3},
         {txtzookeeper_ahtheensisbothtypesthepinkonesarenasty, txtzookeeper_theseguysareprettyterritorialandannoying}},
        {"ensis: plain", 2, {0}, {txtzookeeper_ahherestheensis, txtzookeeper_theseguysareprettyterritorialandannoying}},
        {"ensis: alpha", 2, {3},
         {txtzookeeper_ahherestheensisjustthenastyalphatypesofar,
          txtzookeeper_theseguysareprettyterritorialandannoying}},
        {"bawa: none", 3, {}, kVacant},
        {"bawa: plain only, a single line", 3, {1}, {txtzookeeper_thisisthebawasroomstayoutfromunderthem}},
        {"bawa: both", 3, {1, 4},
         {txtzookeeper_thisisthebawasroomstayoutfromunderthem, txtzookeeper_wehavebothtypesyoucanjumpoffthegreenones}},
        {"bawa: alpha", 3, {4},
         {txtzookeeper_thisisthebawasroomstayoutfromunderthem, txtzookeeper_weonlyhavethealphatypedonthopontheseones}},
        {"yaomo: none", 4, {}, kVacant},
        {"yaomo: both", 4, {2, 5},
         {txtzookeeper_inthisroomtheyaomobothtypes, txtzookeeper_thegreenonesareprettyfuntorideongiddyup}},
        {"yaomo: plain", 4, {2}, {txtzookeeper_inthisroomtheyaomo, txtzookeeper_thegreenonesareprettyfuntorideongiddyup}},
        {"yaomo: alpha only", 4, {5},
         {txtzookeeper_inthisroomtheyaomopricklyinpink, txtzookeeper_thegreenonesareprettyfuntorideongiddyup}},
        {"flowers: none", 5, {}, kVacant},
        {"flowers: both", 5, {7, 8},
         {txtzookeeper_theirefloweranditscousinthesnapperpillar, txtzookeeper_carefulwhereyoutreadtheireflowerhasatemper,
          txtzookeeper_thesnapperpillarisalsoquicktoangerspringytoo}},
        {"flowers: the Ireflower", 5, {7},
         {txtzookeeper_theireflowerandthesnapperpillarsoon, txtzookeeper_carefulwhereyoutreadtheireflowerhasatemper}},
        {"flowers: the Snapperpillar", 5, {8},
         {txtzookeeper_theireflowerscomingsoonbutheresitscousin,
          txtzookeeper_thesnapperpillarisalsoquicktoangerspringytoo}},
        {"piripiribana: none", 6, {}, {txtzookeeper_hmmavacantroom, txtzookeeper_ohnoileftthetaprunningagain}},
        {"piripiribana", 6, {17},
         {txtzookeeper_thisisthepiripiribanatheyhavereallysharpteeth, txtzookeeper_andtheirbreathitsbad,
          txtzookeeper_ihatefish}},
        {"moss bats: none", 7, {}, kVacant},
        {"moss bats: one size", 7, {10},
         {txtzookeeper_mossbatsthebiggestonesaredangerous, txtzookeeper_theycomeinthreesizessmallmediumandouch,
          txtzookeeper_wedonthaveeverysizeyetbutwereworkingonit}},
        {"moss bats: all three", 7, {9, 10, 11},
         {txtzookeeper_mossbatsthebiggestonesaredangerous, txtzookeeper_theycomeinthreesizessmallmediumandouch,
          txtzookeeper_wehaveallthree}},
        {"kapparama: none", 8, {}, kVacant},
        {"kapparama", 8, {16},
         {txtzookeeper_thisisthekapparamasroomtheyreallcrybabies, txtzookeeper_theiroveractivetearductscanblastyouuphigh,
          txtzookeeper_theycanswimandyoucanridethemlikeaboattoo}},
        {"chiggy: none", 9, {}, kVacant},
        {"chiggy", 9, {6},
         {txtzookeeper_crunchyontheoutsidesoftontheinsidethechiggy,
          txtzookeeper_theylovetorollypolywhenintheirobsidianshells}},
        {"penthouse: empty", 10, {}, {txtzookeeper_hmmavacantroom, txtzookeeper_thisoneshighsecurityjustincase}},
        {"penthouse: the xeno", 10, {18},
         {txtzookeeper_webetterkeepawayfromthisoneitlooksscary, txtzookeeper_icantfindanyrecordofitanditateitsroommate,
          txtzookeeper_ifitescapeswellalldie}},
        {"robots: none", 11, {}, kVacant},
        {"robots: all four, no curse", 11, {12, 13, 14, 15},
         {txtzookeeper_wellididntreallyintendtoincludetheseguysbut, txtzookeeper_thisisourrobotexhibitioniguess,
          txtzookeeper_roboensislikeanensisbutmetalforsomereason, txtzookeeper_scanbotonhisstupidwheel,
          txtzookeeper_maintenancebotthehandsyone, txtzookeeper_echelonsecurityguardtheyworkforthecouncil,
          txtzookeeper_ihatethem}},
        {"robots: three, the curse", 11, {12, 13, 14},
         {txtzookeeper_wellididntreallyintendtoincludetheseguysbut, txtzookeeper_thisisourrobotexhibitioniguess,
          txtzookeeper_roboensislikeanensisbutmetalforsomereason, txtzookeeper_scanbotonhisstupidwheel,
          txtzookeeper_echelonsecurityguardtheyworkforthecouncil, txtzookeeper_ihatethem,
          txtzookeeper_andtheresprobablyotherstechnologyisacurse}},
        {"robots: the maintenance bot", 11, {15},
         {txtzookeeper_wellididntreallyintendtoincludetheseguysbut, txtzookeeper_thisisourrobotexhibitioniguess,
          txtzookeeper_maintenancebotthehandsyone, txtzookeeper_andtheresprobablyotherstechnologyisacurse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLobby([&] {
            inBusiness({0});
            // Drops whatever inBusiness put in the mask, so that a case with no species really has
            // an empty room. This has to come after that call.
            savedata::sav.capturedSpecies = 0;
            // For example, the species {1, 4} give 0x02 | 0x10 = 0x12.
            for (int s : c.species) savedata::sav.capturedSpecies |= 1u << s;
            // Both masks are kept equal, so no caught species is missing from the paid ones.
            savedata::sav.paidGuests = savedata::sav.capturedSpecies;
        });
        // Places him directly instead of running the walk, since the point he is at decides which
        // exhibit he talks about.
        actors::npcs::zookeeper::setZooKeeperTarget(c.point);
        // The whole list is compared, so a missing, extra or reordered line fails the case.
        EXPECT_EQ(run("runTalkToZookeeper"), c.lines);
        for (const Line& l : said) EXPECT_EQ(l.avatar, 68) << l;
        // The flag is expected after the talk at the empty penthouse and in no other case. The
        // xeno case follows straight after that one, so the check also needs the flag to be clear
        // again when the lobby is entered anew.
        EXPECT_EQ(bool(flags() & kPenthouseShown), c.point == 10 && c.species.empty());
    }
}

// The aquarium counts the fish kinds caught: some, or all twelve.
TEST_F(Zootel, TheAquariumCountsItsFishKinds) {
    const Ids intro{txtzookeeper_inhereisourdeepseaaquariumillstayoutside,
                    txtzookeeper_someoftheseonesgivemethecreepypeepers};
    // Each set bit is one kind of fish: 0x0013 has bits 0, 1 and 4, so 3 kinds; 0x041F has bits 0
    // to 4 and 10, so 6; 0x0FFF has all twelve and switches to the other line. The first element
    // names std::tuple so that the type of the list can be deduced; the others may then be plain
    // braces.
    for (const auto& [fish, line, text] :
         {std::tuple{0x0013u, txtzookeeper_wehavedvarietiesstraightoutofsaltsoupbasin,
                     "We have 3 varieties, straight\nout of #{ci:12;cs:13}Saltsoup Basin#{ci:1;cs:2}!\n"},
          {0x041Fu, txtzookeeper_wehavedvarietiesstraightoutofsaltsoupbasin,
           "We have 6 varieties, straight\nout of #{ci:12;cs:13}Saltsoup Basin#{ci:1;cs:2}!\n"},
          {0x0FFFu, txtzookeeper_wehavealldvarietiesfromsaltsoupbasinall,
           "We have all 12 varieties\nfrom #{ci:12;cs:13}Saltsoup Basin#{ci:1;cs:2}! All!\n"}}) {
        SCOPED_TRACE(fish);
        enterLobby([fish] {
            inBusiness({0}, {0});
            savedata::sav.fishKindsCaught = static_cast<uint16_t>(fish);
        });
        actors::npcs::zookeeper::setZooKeeperTarget(12);
        EXPECT_EQ(run("runTalkToZookeeper"), join({intro, {line}}));
        // The ids alone can't show the number, so the formatted text is checked too. The count is
        // the last line said, hence back().
        EXPECT_EQ(said.back().formatted, text);
    }
}

// An empty aquarium: the delivery is waited for, and the world map shows
// once where it comes from (the fishing basin made known and open); with
// the basin open already, no map.
TEST_F(Zootel, TheEmptyAquariumRevealsTheFishingBasinOnce) {
    const Ids empty{txtzookeeper_inhereisourdeepseaaquariumbutitsempty,
                    txtzookeeper_werewaitingonadeliveryfromsaltsoupbasin};
    enterLobby([] {
        inBusiness({0}, {0});
        // Both bits are cleared after inBusiness, because a basin that is already open would give
        // the short talk without the map.
        savedata::sav.knownLocations &= ~kSaltsoupBasin;
        savedata::sav.unlockedLocations &= ~kSaltsoupBasin;
    });
    actors::npcs::zookeeper::setZooKeeperTarget(12);
    // Both latch: once the map has been seen they stay true, since it is gone again by the time
    // the talk has ended.
    bool mapShown = false, mapUpForTheQuestion = false;
    const Ids lines = run("runTalkToZookeeper", [&] {
        const bool map = drune::scenes::currentScene == &scenes::navigator::Navigator;
        mapShown |= map;
        // The check for an empty list guards back() before his first line. The second flag is set
        // only if the map is up while the question is the latest line, not merely at some moment
        // of the talk.
        if (!said.empty() && said.back().text == txtzookeeper_couldyougofindoutwhereitsgotto) mapUpForTheQuestion |= map;
    });
    EXPECT_EQ(lines, join({empty, {txtzookeeper_couldyougofindoutwhereitsgotto}}));
    EXPECT_TRUE(mapShown);
    EXPECT_TRUE(mapUpForTheQuestion);
    EXPECT_TRUE(savedata::sav.knownLocations & kSaltsoupBasin);
    EXPECT_TRUE(savedata::sav.unlockedLocations & kSaltsoupBasin);
    EXPECT_NE(drune::scenes::currentScene, &scenes::navigator::Navigator);

    // The lobby is not entered again here, so the second talk meets the bits that the first one
    // set. The latch must be reset by hand, or the first map would still count.
    mapShown = false;
    EXPECT_EQ(run("runTalkToZookeeper", [&] {
                  mapShown |= drune::scenes::currentScene == &scenes::navigator::Navigator;
              }),
              empty);
    EXPECT_FALSE(mapShown);
}

// The lifts: on every floor a hero who holds Up in front of a lift's door,
// within reach of the door beside it, goes where the door he stands at
// leads: the up door up, the down door down.
TEST_F(Zootel, EachLiftDoorTakesTheHeroUpOrDownFromItsFloor) {
    // The lobby's level point: the right lift goes up from it and comes back down to it. The left
    // lift's cases start at the first floor.
    constexpr int32_t kLobbyDoor = 572;
    struct Case {
        const char* name;
        int32_t from;   // the level point he comes in at
        int32_t heroX;  // where he stands: 8 px from the door's centre, towards its neighbour
        int32_t to;     // the level point he comes out at
    };
    // Where a floor has both doors they are 32 px apart. At 1656 he is 8 px right of the up door's
    // centre at 1648 and 24 px from the down door's at 1680; at 1672 it is the other way round.
    // The nearer door has to win.
    const Case cases[] = {
        {"right lift, lobby, up", kLobbyDoor, 896, 594},
        {"right lift, first floor, up", 594, 1656, 595},
        {"right lift, first floor, down", 594, 1672, kLobbyDoor},
        {"right lift, second floor, up", 595, 1656, 596},
        {"right lift, second floor, down", 595, 1672, 594},
        {"right lift, third floor, up", 596, 1656, 597},
        {"right lift, third floor, down", 596, 1672, 595},
        {"right lift, penthouse, down", 597, 1552, 596},
        {"left lift, first floor, up", 598, 592, 599},
        {"left lift, second floor, up", 599, 600, 600},
        {"left lift, second floor, down", 599, 616, 598},
        {"left lift, third floor, up", 600, 600, 601},
        {"left lift, third floor, down", 600, 616, 599},
        {"left lift, penthouse, down", 601, 752, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLobby([] { inBusiness({0}, {0}); }, c.from);
        auto& body = systems::player::state.body;
        // Positions are held in 1/256 px and x is the body's left edge, so half the width comes
        // off the wanted centre first. With a width of 16, a heroX of 896 would give (896 - 8) *
        // 256 = 227328.
        body.x = (c.heroX - body.w / 2) * 256;
        // The previous position is moved along with him, so that the jump does not look like a
        // stride across the room.
        systems::player::state.oldPos.x = body.x;
        // Zero means that no door has been taken yet. A destination left from the previous case
        // would end the wait below at once.
        actors::door::targetDoorDest = 0;
        // Without a door taken there is nothing to follow, so a failure here ends the whole test,
        // while the EXPECT checks let the remaining cases run.
        ASSERT_TRUE(holdKeys(gameinput::gkUp, [] { return actors::door::targetDoorDest != 0; }, 400))
            << "no door taken";
        EXPECT_EQ(actors::door::targetDoorDest, static_cast<uint32_t>(c.to));
        // Waits until the deferred step that carries out the door's move is no longer pending; a
        // negative result means that this did not happen in time.
        EXPECT_GE(framesUntil([] { return drune::scenes::deferredFn != actors::door::goToTargetDoorDest; }), 0);
        settle();
        const systems::levels::LevelPoint& p = systems::levels::levelPoints[c.to];
        // The shift drops the fraction of a pixel, and half the width turns the left edge back
        // into the centre, which may be up to 2 px off the point.
        EXPECT_NEAR((body.x >> 8) + body.w / 2, p.x, 2) << "out at the level point";
        // His feet, the top edge plus the height, must be exactly 16 px below the level point: a
        // point at y 100 puts them at 116.
        EXPECT_EQ((body.y >> 8) + body.h, p.y + 16);
    }
}

}  // namespace
