// The Zootel's tour: the walk triggers that send the zookeeper after the
// hero, and what he says at each exhibit about the species living there,
// with the vacant rooms' lines where none has arrived. At the aquarium he
// counts the fish kinds caught; while it is empty he shows, once, where its
// delivery should come from on the world map.
#include <bit>
#include <iterator>

#include "actors/npcs/zookeeper.h"
#include "savedata.h"
#include "scripts/steps.h"
#include "scripts/zootelscripts.h"
#include "scripts/zootelscripts_internal.h"
#include "textids.h"

namespace scripts::zootelscripts {

namespace {

using namespace detail;
namespace zk = actors::npcs::zookeeper;

// Map location numbers. kSaltsoupBasin also serves as a bit index into savedata's
// unlockedLocations, so 6 tests the mask 0x40.
constexpr uint8_t kZootelLocation = 14, kSaltsoupBasin = 6;
// Compared for equality with the number of bits set in fishKindsCaught, so it must stay equal to
// the number of kinds that can be recorded there.
constexpr int kFishKinds = 12;
constexpr int32_t kMapLookAtX = 160 * 256;

// Shorthand for lines without a number in them; the aquarium calls steps::say directly where it
// passes a count.
void say(uint16_t text) { steps::say(kZookeeper, text); }

// Sets a target only when the keeper's point differs, so a trigger that fires again for the same
// point does not send him off anew.
void walkTo(uint8_t point) {
    if (keeperPoint() != point) zk::setZooKeeperTarget(point);
}

// The shared fallback for a room with none of its species. The piripiribana and xenorat rooms and
// the aquarium have their own lines instead.
void Zookeeper_Vacant_Exhibit() {
    say(txtzookeeper_hmmavacantroom);
    say(txtzookeeper_imsureaguestwillarriveanydaynow);
}

void Zookeeper_Ensis_Exhibition() {
    const bool plain = has(spEnsis), alpha = has(spAlphaEnsis);
    if (!plain && !alpha) return Zookeeper_Vacant_Exhibit();
    // Neither species has already returned above, so the last arm can only mean the alpha type
    // alone.
    say(plain && alpha ? txtzookeeper_ahtheensisbothtypesthepinkonesarenasty
        : plain        ? txtzookeeper_ahherestheensis
                       : txtzookeeper_ahherestheensisjustthenastyalphatypesofar);
    say(txtzookeeper_theseguysareprettyterritorialandannoying);
}

void Zookeeper_Bawa_Exhibition() {
    const bool plain = has(spBawa), alpha = has(spAlphaBawa);
    if (!plain && !alpha) return Zookeeper_Vacant_Exhibit();
    say(txtzookeeper_thisisthebawasroomstayoutfromunderthem);
    // With only the plain kind present the general line is enough. The alpha kind adds a second
    // line, chosen by whether the plain one lives here too.
    if (alpha)
        say(plain ? txtzookeeper_wehavebothtypesyoucanjumpoffthegreenones
                  : txtzookeeper_weonlyhavethealphatypedonthopontheseones);
}

void Zookeeper_Yaomo_Exhibition() {
    const bool plain = has(spYaomo), alpha = has(spAlphaYaomo);
    if (!plain && !alpha) return Zookeeper_Vacant_Exhibit();
    say(plain && alpha ? txtzookeeper_inthisroomtheyaomobothtypes
        : plain        ? txtzookeeper_inthisroomtheyaomo
                       : txtzookeeper_inthisroomtheyaomopricklyinpink);
    say(txtzookeeper_thegreenonesareprettyfuntorideongiddyup);
}

void Zookeeper_Flower_Exhibition() {
    const bool flower = has(spIreflower), snapper = has(spSnapperpillar);
    if (!flower && !snapper) return Zookeeper_Vacant_Exhibit();
    // One of the two is certain here, so when they are not both present, a missing flower means
    // the snapperpillar is the one that arrived.
    if (flower && snapper)
        say(txtzookeeper_theirefloweranditscousinthesnapperpillar);
    else
        say(flower ? txtzookeeper_theireflowerandthesnapperpillarsoon
                   : txtzookeeper_theireflowerscomingsoonbutheresitscousin);
    // These two are independent: with both species in the room both warnings follow the opening
    // line, making three lines in all.
    if (flower) say(txtzookeeper_carefulwhereyoutreadtheireflowerhasatemper);
    if (snapper) say(txtzookeeper_thesnapperpillarisalsoquicktoangerspringytoo);
}

void Zookeeper_Vacant_Piripiribana_Exhibit() {
    say(txtzookeeper_hmmavacantroom);
    say(txtzookeeper_ohnoileftthetaprunningagain);
}

void Zookeeper_Piripiribana_Exhibition() {
    if (!has(spPiripiribana)) return Zookeeper_Vacant_Piripiribana_Exhibit();
    say(txtzookeeper_thisisthepiripiribanatheyhavereallysharpteeth);
    say(txtzookeeper_andtheirbreathitsbad);
    say(txtzookeeper_ihatefish);
}

void Zookeeper_Mossbats_Exhibition() {
    // Adds three yes-or-no answers into 0 to 3. Small and large without medium give 2, which picks
    // the line about sizes still missing.
    const int sizes = has(spMossbatSmall) + has(spMossbatMedium) + has(spMossbatLarge);
    if (sizes == 0) return Zookeeper_Vacant_Exhibit();
    say(txtzookeeper_mossbatsthebiggestonesaredangerous);
    say(txtzookeeper_theycomeinthreesizessmallmediumandouch);
    say(sizes == 3 ? txtzookeeper_wehaveallthree : txtzookeeper_wedonthaveeverysizeyetbutwereworkingonit);
}

void Zookeeper_Kapparama_Exhibition() {
    if (!has(spKapparama)) return Zookeeper_Vacant_Exhibit();
    say(txtzookeeper_thisisthekapparamasroomtheyreallcrybabies);
    say(txtzookeeper_theiroveractivetearductscanblastyouuphigh);
    say(txtzookeeper_theycanswimandyoucanridethemlikeaboattoo);
}

void Zookeeper_Chiggy_Exhibition() {
    if (!has(spChiggy)) return Zookeeper_Vacant_Exhibit();
    say(txtzookeeper_crunchyontheoutsidesoftontheinsidethechiggy);
    say(txtzookeeper_theylovetorollypolywhenintheirobsidianshells);
}

// Unlike the other rooms, the vacant case here has a lasting effect: it sets zfPenthouseShown
// after its lines. The occupied case returns first and leaves the flag alone.
void Zookeeper_Xenorat_Exhibition() {
    if (has(spXeno)) {
        say(txtzookeeper_webetterkeepawayfromthisoneitlooksscary);
        say(txtzookeeper_icantfindanyrecordofitanditateitsroommate);
        say(txtzookeeper_ifitescapeswellalldie);
        return;
    }
    say(txtzookeeper_hmmavacantroom);
    say(txtzookeeper_thisoneshighsecurityjustincase);
    setFlag(zfPenthouseShown);
}

void Zookeeper_Robo_Exhibition() {
    const bool guard = has(spPrisonBot), robo = has(spRoboEnsis), scan = has(spScanBot),
               maintenance = has(spMaintenanceBot);
    // Past this point at least one robot lives here, so the two introductory lines are always
    // followed by something about a resident.
    if (!guard && !robo && !scan && !maintenance) return Zookeeper_Vacant_Exhibit();
    say(txtzookeeper_wellididntreallyintendtoincludetheseguysbut);
    say(txtzookeeper_thisisourrobotexhibitioniguess);
    if (robo) say(txtzookeeper_roboensislikeanensisbutmetalforsomereason);
    if (scan) say(txtzookeeper_scanbotonhisstupidwheel);
    if (maintenance) say(txtzookeeper_maintenancebotthehandsyone);
    if (guard) {
        say(txtzookeeper_echelonsecurityguardtheyworkforthecouncil);
        say(txtzookeeper_ihatethem);
    }
    // Hints at more to come unless all four are in. With only the scanbot and the guard he says
    // six lines: two of introduction, one for the scanbot, two for the guard and this one.
    if (!(guard && robo && scan && maintenance)) say(txtzookeeper_andtheresprobablyotherstechnologyisacurse);
}

void Zookeeper_Aquarium() {
    const uint16_t fish = savedata::sav.fishKindsCaught;
    if (fish != 0) {
        say(txtzookeeper_inhereisourdeepseaaquariumillstayoutside);
        say(txtzookeeper_someoftheseonesgivemethecreepypeepers);
        // Each kind caught is one bit, so the bit count is the number of kinds: 0b1011 gives 3.
        // The number goes along with either text below.
        const int kinds = std::popcount(fish);
        if (kinds == kFishKinds)
            steps::say(kZookeeper, txtzookeeper_wehavealldvarietiesfromsaltsoupbasinall, kinds);
        else
            steps::say(kZookeeper, txtzookeeper_wehavedvarietiesstraightoutofsaltsoupbasin, kinds);
        return;
    }
    say(txtzookeeper_inhereisourdeepseaaquariumbutitsempty);
    say(txtzookeeper_werewaitingonadeliveryfromsaltsoupbasin);
    // Once the basin is unlocked the two lines above suffice, and the map scene is left out.
    if (savedata::sav.unlockedLocations & (1u << kSaltsoupBasin)) return;
    // The order matters: the screen goes dark, the wait matches the fade's 16, and the map opens
    // behind it. He speaks while the map is up, and it is closed before the fade back in.
    steps::fadeOut(0, 16);
    steps::wait(16);
    steps::openMapReveal(kZootelLocation, {kSaltsoupBasin}, kMapLookAtX);
    say(txtzookeeper_couldyougofindoutwhereitsgotto);
    steps::closeMap();
    steps::fadeIn(25);
}

}  // namespace

namespace detail {

// Says the lines belonging to a walk point. Points outside the exhibits, such as the front desk or
// the lifts, are ignored without a word.
void exhibitTalk(uint8_t point) {
    using Talk = void (*)();
    // Indexed by point minus kFirstExhibit, so the order here has to follow the walk points used
    // by the triggers below: ensis, bawa, yaomo and so on, with the aquarium last.
    static constexpr Talk kTalks[] = {
        Zookeeper_Ensis_Exhibition,     Zookeeper_Bawa_Exhibition,        Zookeeper_Yaomo_Exhibition,
        Zookeeper_Flower_Exhibition,    Zookeeper_Piripiribana_Exhibition, Zookeeper_Mossbats_Exhibition,
        Zookeeper_Kapparama_Exhibition, Zookeeper_Chiggy_Exhibition,       Zookeeper_Xenorat_Exhibition,
        Zookeeper_Robo_Exhibition,      Zookeeper_Aquarium,
    };
    // Catches an exhibit added or removed on one side only. It cannot notice two entries that have
    // changed places.
    static_assert(std::size(kTalks) == kDoorToAquarium - kFirstExhibit + 1);
    if (point >= kFirstExhibit && point <= kDoorToAquarium) kTalks[point - kFirstExhibit]();
}

}  // namespace detail

void ZookeeperToDoorToZoo(Coro&) {
    // Does nothing while the tutorial is unfinished and there are no guests; either one alone is
    // enough to let him go to the door.
    if (!(flags() & zfTutorialPassed) && guests() == 0) return;
    walkTo(kDoorToZoo);
    // Runs even when walkTo had nothing to do because he already stands at the door.
    Zookeeper_CheckDoor();
}

void ZookeeperToFrontDesk() { walkTo(kFrontDesk); }
// Points 2 to 11 are the exhibits in the order of kTalks; a new number here needs its talk at the
// matching place in that table.
void ZookeeperToEnsisExhibition() { walkTo(2); }
void ZookeeperToBawaExhibition() { walkTo(3); }
void ZookeeperToYaomoExhibition() { walkTo(4); }
void ZookeeperToIreflowerExhibition() { walkTo(5); }
void ZookeeperToPiripiribanaExhibition() { walkTo(6); }
void ZookeeperToMossbatExhibition() { walkTo(7); }
void ZookeeperToKapparamaExhibition() { walkTo(8); }
void ZookeeperToChiggyExhibition() { walkTo(9); }
void ZookeeperToXenoratExhibition() { walkTo(10); }
void ZookeeperToRoboExhibition() { walkTo(11); }
void ZookeeperToDoorToAquarium() { walkTo(kDoorToAquarium); }
// The lift stops follow the aquarium door: 13 to 16 on the left and 17 to 20 on the right. They
// lie past the range exhibitTalk answers to, so no exhibit talk belongs to them.
void ZookeeperToLiftLeft1() { walkTo(13); }
void ZookeeperToLiftLeft2() { walkTo(14); }
void ZookeeperToLiftLeft3() { walkTo(15); }
void ZookeeperToLiftLeft4() { walkTo(16); }
void ZookeeperToLiftRight1() { walkTo(17); }
void ZookeeperToLiftRight2() { walkTo(18); }
void ZookeeperToLiftRight3() { walkTo(19); }
void ZookeeperToLiftRight4() { walkTo(20); }

}  // namespace scripts::zootelscripts
