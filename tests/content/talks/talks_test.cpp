// Every talk is its level's own and keeps the hero in the level: each thing a
// player talks to or works with Up in every level (tests/content/talks/
// census.h says how it is met, in the story its record asks for) starts a
// script the story runs on the level's planet, and one of that level when
// only its records name it (hosts.h), and that script, played with every
// line read, walks the hero nowhere he could not stand, drops him nowhere he
// did not come from and shows nothing outside the level. A thing the census
// cannot talk to is named below with why, or fails. One case a level, which
// prints how many things it judged and each it excused, and why;
// WENDLE_TALKS_REPORT=1 prints what each thing started and from where.
// The census's own checks last: the story it sets is the one the game's own
// procedures see; a terminal and two characters planted where they speak for
// another level, and a terminal planted off its street.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "actors/door.h"
#include "actors/interactable.h"
#include "actors/prop.h"
#include "actors/ship.h"
#include "actors/temple/totummydoor.h"
#include "actors/trainstationdoor.h"
#include "savedata.h"
#include "systems/spawnkinds.h"
#include "tests/content/talks/census.h"
#include "tools/levels/reach/level_checks.h"

namespace {

// A thing the census does not judge, named by its level, kind and entity
// point, and why. A thing not judged and not named fails; an excuse that
// names nothing the census left unjudged fails too.
struct Excuse {
    const char* scene;
    const char* kind;
    int32_t x, y;
    const char* why;
};
// The reasons that several things share.
constexpr const char* kPatrol = "a patrolling prison bot (role 0): its kind talks only as a warden";
constexpr const char* kStandingGuard = "a standing guard bot (role 5): its kind talks only as a warden";
constexpr const char* kNothingOnUp = "its kind does nothing on Up: it offers no talk in any story state";
constexpr const char* kPetted = "Up has the hero pat the frog, a move of his own and no script";
constexpr const char* kHelpPage = "Up opens the two-player help page, a popup and no script";
constexpr const char* kChopoHidden =
    "made hidden: the race's script raises the Chopo of the post the hero has reached, and only that one talks";
constexpr const char* kPreciseHidden = "made hidden (state 1): the cave's script shows her, and only then she talks";
constexpr const char* kAstronomerNeverTalks =
    "his record makes him in mode 0 (his parameter is 0): he stands and claims no talk, so no arrow shows over "
    "him; only mode 5 talks, and the story gives it to none of his records, only to the Professor its departure "
    "scene makes outside the observatory";
constexpr const char* kTrialDoor = "shut until its trial is solved in the room: a code set there, not a flag of the save";
constexpr const char* kFriendsAtTheStation =
    "they stand in the arrival's trigger, and its cutscene takes them away (it removes the four and sets the "
    "flag that keeps their records from making them again); their talks are the prison's and the upper city's: "
    "the inmates' kinds claim a talk on every planet and start one only there, so a player who stops just short "
    "of the trigger by Klik sees his arrow and Up starts nothing";
constexpr const char* kHeldByTheCitizen =
    "the citizen who stands on it holds the talk arrow and starts the same script (judged as the citizen's)";
constexpr const char* kTrainDoor =
    "it takes Up only once a train has stopped at it and opened (no interaction before), and the census stands at "
    "it with no train";
constexpr Excuse kExcuses[] = {
    {"Croxco_Junkyard", "Crox", 1216, 1776,
     "his talk at this place is the finding, which the trigger he waits in starts as the hero reaches him (the same "
     "script his Up starts): played there, it moves the story past him, and Up after it starts nothing that lasts"},
    {"Echelon_Council_Room", "Planck", 1056, 544, kNothingOnUp},
    {"Echelon_Council_Room", "Planck", 872, 544, kNothingOnUp},
    {"Echelon_Industrial", "Rudodir", 1256, 738, "his record stands him in mode 0, in which he claims no talk; the gate's scripts give him his modes"},
    {"Echelon_Industrial", "AccessGate", 968, 288, kNothingOnUp},
    {"Echelon_Industrial", "AccessGate", 1192, 288, kNothingOnUp},
    {"Echelon_Industrial", "AccessGate", 1416, 288, kNothingOnUp},
    {"Echelon_Industrial", "AccessGate", 1640, 288, kNothingOnUp},
    {"Echelon_Industrial", "PrisonBot", 1408, 1233, kPatrol},
    {"Echelon_Residential_Mall", "PrisonBot", 776, 609, kPatrol},
    {"Echelon_Residential_Mall", "PrisonBot", 1256, 609, kPatrol},
    {"Echelon_Residential_Mall", "PrisonBot", 744, 1473, kPatrol},
    {"Echelon_Residential_Mall", "PrisonBot", 1672, 1473, kPatrol},
    {"Echelon_Trainstation", "Rudodir", 1344, 274, "the arrival its place starts takes him away, and so it does again when the hero comes back; the friends' talks there are the others'"},
    {"Echelon_Trainstation", "Klik", 1232, 272, kFriendsAtTheStation},
    {"Echelon_Trainstation", "Spatchi", 1264, 256, kFriendsAtTheStation},
    {"Echelon_Trainstation", "Vorore", 1304, 273, kFriendsAtTheStation},
    {"Echelon_Trainstation", "Astronomer", 1136, 1216, kAstronomerNeverTalks},
    {"Echelon_Trainstation", "TrainStationDoor", 96, 512, kTrainDoor},
    {"Echelon_Trainstation", "TrainStationDoor", 208, 512, kTrainDoor},
    {"Echelon_Trainstation", "TrainStationDoor", 320, 512, kTrainDoor},
    {"Echelon_Trainstation", "TrainStationDoor", 480, 848, kTrainDoor},
    {"Echelon_Trainstation", "TrainStationDoor", 608, 848, kTrainDoor},
    {"Echelon_Trainstation", "TrainStationDoor", 736, 848, kTrainDoor},
    {"Echelon_Trainstation", "PrisonBot", 240, 1537, kPatrol},
    {"Echelon_True_Core", "PlanckInjured", 304, 464, kNothingOnUp},
    {"LunarMine1", "PrisonBot", 424, 673, kPatrol},
    {"LunarMine1", "PrisonBot", 168, 1953, kPatrol},
    {"LunarMine1", "PrisonBot", 200, 2721, kPatrol},
    {"LunarMine1", "PrisonBot", 184, 3489, kPatrol},
    {"LunarMine1", "PrisonBot", 216, 3745, kPatrol},
    {"LunarMine3", "PrisonBot", 392, 673, kPatrol},
    {"LunarMine3", "PrisonBot", 440, 929, kPatrol},
    {"LunarMine3", "PrisonBot", 360, 3489, kPatrol},
    {"LunarMine3", "PrisonBot", 56, 3745, kPatrol},
    {"LunarMine4", "PrisonBot", 232, 1937, kPatrol},
    {"LunarPen", "PrisonBot", 256, 593, kStandingGuard},
    {"LunarPen", "PrisonBot", 1040, 593, kPatrol},
    {"LunarPen", "PrisonBot", 1904, 897, kPatrol},
    {"LunarPen", "PrisonBot", 1040, 225, kPatrol},
    {"LunarPen_Cell_B", "DaBomb", 352, 320, kNothingOnUp},
    {"LunarPen_Cell_D", "Rudodir", 384, 304, "hidden behind the crates (mode 1) until he bursts out; he claims no talk there"},
    {"LunarPen_Escape", "PrisonBot", 1536, 481, kPatrol},
    {"LunarPen_Escape", "PrisonBot", 2000, 609, kStandingGuard},
    {"MP_Echelon_Industrial", "PrisonBot", 560, 545, kPatrol},
    {"MP_Echelon_Residential", "PcHelper", 744, 1920, kHelpPage},
    {"MP_Echelon_Residential", "PrisonBot", 880, 1345, kPatrol},
    {"MP_Totummy_Puzzle_1", "TotummyDoor", 64, 624, kTrialDoor},
    {"MP_Totummy_Puzzle_2", "TotummyDoor", 960, 544, kTrialDoor},
    {"MP_Totummy_Puzzle_2", "Interactable", 385, 552, kHeldByTheCitizen},
    {"MP_Totummy_Temple", "PcHelper", 376, 400, kHelpPage},
    {"MP_Wytchberg", "PcHelper", 256, 1456, kHelpPage},
    {"MP_Zandunia", "Frog", 1200, 1140, kPetted},
    {"MP_Zandunia", "Frog", 760, 1588, kPetted},
    {"Multiplayer1", "PcHelper", 552, 352, kHelpPage},
    {"OrangeIsland2", "Frog", 96, 740, kPetted},
    {"Outpost_Basement", "Astronomer", 296, 464, kAstronomerNeverTalks},
    {"Outpost_Basement", "Astronomer", 1280, 816, kAstronomerNeverTalks},
    {"Outpost_Observatory", "PlanckInjured", 864, 272, kNothingOnUp},
    {"RudodirLevel15", "PrisonBot", 560, 289, kPatrol},
    {"RudodirLevel15", "PrisonBot", 880, 289, kPatrol},
    {"RudodirLevel15", "PrisonBot", 1104, 289, kPatrol},
    {"RudodirLevel15", "PrisonBot", 1616, 289, kPatrol},
    {"RudodirLevel15", "PrisonBot", 336, 289, kPatrol},
    {"Rumbly_Jungle_Core", "Precise", 368, 380, kPreciseHidden},
    {"Rumbly_Jungle_Core", "Precise", 149, 140, kPreciseHidden},
    {"Totummy_Puzzle_1", "TotummyDoor", 800, 704, kTrialDoor},
    {"Totummy_Puzzle_2", "TotummyDoor", 736, 784, kTrialDoor},
    {"Totummy_Puzzle_2", "Interactable", 240, 784, kHeldByTheCitizen},
    {"Totummy_Puzzle_3", "TotummyDoor", 416, 624, kTrialDoor},
    {"Totummy_Puzzle_hard", "TotummyDoor", 936, 736, kTrialDoor},
    {"Totummy_Temple", "TotummyDoor", 776, 1072, "the fight's door: it leads nowhere (level point 0) and the fight's script works it"},
    {"Zandunia", "Chopo", 1888, 736, kChopoHidden},
    {"Zandunia", "Chopo", 1888, 1488, kChopoHidden},
    {"Zandunia", "Frog", 1096, 1060, kPetted},
    {"Zandunia", "Frog", 1720, 1012, kPetted},
    {"Zandunia", "Frog", 1280, 1524, kPetted},
    {"Zandunia", "Frog", 1024, 404, kPetted},
    {"Zandunia_warehouse", "Door", 1264, 928,
     "standing at it before the warehouse's outcome is decided sets off Plestro's lock-in (the trigger over it), "
     "which shuts it; it opens again once the warehouse is cleared, a quest its record does not ask for"},
    {"Zootel", "Zookeeper", 688, 1916, "he walks to the point of the zoo the story gives him as the hero comes and talks only once he stands there; the census, which sets the hero by his record, meets him walking"},
    {"Zootel", "Zoowater", 1104, 1184, kNothingOnUp},
    {"Zootel", "Zoowater", 1168, 1184, kNothingOnUp},
    {"Zootel", "Zoowater", 1232, 1184, kNothingOnUp},
};

const Excuse* excuseFor(const talks::Finding& f) {
    for (const Excuse& e : kExcuses)
        if (levelchecks::levelChecks[f.level].scene == std::string(e.scene) && f.kind == e.kind && f.x == e.x &&
            f.y == e.y)
            return &e;
    return nullptr;
}

// A fault the census lets go, in the one level and for the one kind named,
// and why. An allowance no talk of its level needs fails.
struct Allowance {
    const char* scene;
    const char* kind;
    const char* fault;  // a part of what the census says is wrong
    const char* why;
};
constexpr Allowance kAllowances[] = {
    {"MP_Croxco_Junkyard", "Crox", "the hero falls",
     "his two-player talk opens the secret exit's trapdoor at the end of the belt he stands on, which carries the "
     "hero onto it while he listens: the drop is the way the talk shows"},
    {"LunarPen", "PrisonBot", "the hero falls",
     "the mine entrance warden's talk opens the mine's trapdoor under the hero (and, before the drill is his, kicks "
     "him through it): the drop down the shaft is the way to the day's work"},
};

const Allowance* allowanceFor(const talks::Finding& f) {
    for (const Allowance& a : kAllowances)
        if (levelchecks::levelChecks[f.level].scene == std::string(a.scene) && f.kind == a.kind &&
            f.what.find(a.fault) != std::string::npos)
            return &a;
    return nullptr;
}

class Level : public talks::Census, public testing::WithParamInterface<int> {};

TEST_P(Level, EveryTalkIsTheLevelsOwnAndKeepsTheHeroInIt) {
    const int level = GetParam();
    const levelchecks::LevelCheck& check = levelchecks::levelChecks[level];
    ASSERT_EQ(check.entityCount, systems::levels::levelList[level]->spawnCount) << "the entity lines are the table's";
    const bool report = std::getenv("WENDLE_TALKS_REPORT") != nullptr;
    std::string faults, unjudged, excused;
    std::vector<const Allowance*> used;
    std::vector<const Excuse*> usedExcuses;
    int judged = 0, passedBy = 0;
    for (const talks::Finding& f : censusOfLevel(level)) {
        const Allowance* allowed = f.ok ? nullptr : allowanceFor(f);
        const Excuse* excuse = f.judged ? nullptr : excuseFor(f);
        if (allowed) used.push_back(allowed);
        if (excuse) usedExcuses.push_back(excuse);
        if (f.judged) ++judged;
        if (allowed || excuse) {
            ++passedBy;
            excused += std::string("\n  ") + f.what + " (" + (allowed ? allowed->why : excuse->why) + ")";
        }
        if (report)
            std::printf("%s %s\n", !f.judged ? excuse ? "excused" : "UNJUDGED" : f.ok ? "ok     " : allowed ? "allowed" : "FAIL   ",
                        f.what.c_str());
        if (!f.ok && !allowed) faults += "\n  " + f.what;
        if (!f.judged && !excuse) unjudged += "\n  " + f.what;
    }
    std::printf("%s: %d things judged, %d excused%s\n", check.scene, judged, passedBy, excused.c_str());
    EXPECT_TRUE(faults.empty()) << "talks that are not the level's or that take the hero out of it:" << faults;
    EXPECT_TRUE(unjudged.empty()) << "things the census could not talk to, and no excuse names:" << unjudged;
    for (const Allowance& a : kAllowances) {
        if (check.scene != std::string(a.scene)) continue;
        EXPECT_NE(std::find(used.begin(), used.end(), &a), used.end())
            << "the allowance for " << a.kind << " (\"" << a.fault << "\") is needed by no talk here";
    }
    for (const Excuse& e : kExcuses) {
        if (check.scene != std::string(e.scene)) continue;
        EXPECT_NE(std::find(usedExcuses.begin(), usedExcuses.end(), &e), usedExcuses.end())
            << "the excuse for " << e.kind << " (" << e.x << ", " << e.y << ") names nothing the census left unjudged";
    }
}

INSTANTIATE_TEST_SUITE_P(TalksCensus, Level, testing::Range(0, levelchecks::kLevels),
                         [](const testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "_" + levelchecks::levelChecks[p.param].scene;
                         });

// The census's own check of the story it sets: each talk's record whose
// conditions the save can say holds them once they are made (its guard lets
// it be, its offer offers), read through the game's own procedures; and what
// the save cannot say is named, not guessed.
class TalksAsks : public talks::Census {};

TEST_F(TalksAsks, WhatEachRecordAsksHoldsInTheGameOnceMade) {
    namespace lv = systems::levels;
    int made = 0;
    std::string faults, unmade;
    for (int level = 0; level < levelchecks::kLevels; ++level) {
        const levelchecks::LevelCheck& check = levelchecks::levelChecks[level];
        const lv::LevelData* data = lv::levelList[level];
        for (int64_t i = 0; i < data->spawnCount && i < check.entityCount; ++i) {
            const lv::SpawnInfo& info = data->spawns[i];
            const auto* impl = systems::spawnkinds::implOf(info.kind, check.players == 2);
            const std::string condition = check.entityConds[i];
            if (!impl || !impl->interact || condition.empty()) continue;
            savedata::reset(false);
            const talks::Asked asked = talks::makeHold(condition, savedata::sav);
            const std::string where = std::string(check.scene) + ":" + std::to_string(check.entityLines[i]) + " " +
                                      impl->getName() + " \"" + condition + "\"";
            if (!asked.ok) {
                unmade += "\n  " + where + ": " + asked.error;
                continue;
            }
            ++made;
            // Its one procedure: an interactable's offer, a door's flag (it
            // is open), any other kind's guard.
            const bool interactable = impl == &actors::interactable::InteractableImpl;
            // (A ship's shows it and names its point in the same form.)
            const bool way = impl == &actors::door::DoorImpl || impl == &actors::totummydoor::TotummyDoorImpl ||
                             impl == &actors::trainstationdoor::TrainStationDoorImpl || impl == &actors::ship::ShipImpl;
            const bool offers = !interactable || info.procAs<actors::interactable::OfferProc>()() != nullptr;
            bool there = true;
            if (way && info.spawnProc) {
                bool open = true;
                uint32_t destination = 0;
                info.procAs<systems::levels::DestinationProc>()(&open, &destination);
                there = open;
            } else if (!interactable && info.spawnProc && impl->canSpawn == actors::prop::canSpawnByGuard) {
                there = info.procAs<systems::levels::SpawnGuard>()();
            }
            if (!there || !offers)
                faults += "\n  " + where + ": set " + asked.set + ", and still it " +
                          (offers ? "is kept away" : "offers nothing");
        }
    }
    std::printf("conditions made from the save: %d; not: %s\n", made, unmade.c_str());
    EXPECT_GT(made, 0);
    EXPECT_TRUE(faults.empty()) << "records whose conditions the census made and the game does not see hold:" << faults;
    // What the save cannot say is an error, not a guess.
    struct Case {
        const char* condition;
        const char* error;  // empty: made
    };
    const Case cases[] = {
        {"!(prisonDay % 3 == 0 && flag(prisonDayFlags, 4)) && lunarPenStage <= 1", ""},
        {"prisonDay % 3 == 0", "'prisonDay % 3 == 0' is not made from the save"},
        {"alive(Astronomer)", "'alive(Astronomer)' is not made from the save"},
        {"quest(999)", "'quest(999)' names no bit of the save"},
        {"gatheringForTheBomb() || lunarPenStage == 9", ""},
    };
    for (const Case& c : cases) {
        savedata::reset(false);
        const talks::Asked asked = talks::makeHold(c.condition, savedata::sav);
        EXPECT_EQ(asked.ok, *c.error == 0) << c.condition << ": " << asked.error;
        EXPECT_EQ(asked.error, c.error) << c.condition;
    }
}

// The census's own check: the residential street's terminal put back on
// Wytchberg's plateau, Kitpan of the residential roofs set down on Zandunia
// and the mall's music man set down on the street below the mall each speak
// for another level; the street's terminal set down on the roofs, where its
// walk-up is the street's, walks the hero off them.
class TalksCensusCheck : public talks::Census {};

TEST_F(TalksCensusCheck, SeesATalkOfAnotherLevelAndAWalkOffTheFloor) {
    struct Case {
        const char* scene;
        talks::Planted planted;
        const char* seen;  // in what the census says
    };
    const Case cases[] = {
        {"Wytchberg", {"InfoPoint", 1760, 784, 0}, "a talk of Echelon_Residential, whose records alone name it"},
        {"Zandunia", {"Kitpan", 1232, 1008}, "a talk of Echelon_Residential, whose records alone name it"},
        // The mall's music man on the street below it: the district's
        // scripts run on both planets, his talk in the mall alone.
        {"Echelon_Residential", {"Plug", 940, 800}, "a talk of Echelon_Residential_Mall, whose records alone name it"},
        {"Echelon_Residential", {"InfoPoint", 1200, 128, 0}, "the hero falls"},
    };
    for (const Case& c : cases) {
        int level = -1;
        for (int l = 0; l < levelchecks::kLevels; ++l)
            if (levelchecks::levelChecks[l].scene == std::string(c.scene)) level = l;
        ASSERT_GE(level, 0) << c.scene;
        const std::vector<talks::Finding> found = censusOfLevel(level, &c.planted);
        ASSERT_EQ(found.size(), 1u) << c.scene;
        std::printf("%s\n", found[0].what.c_str());
        EXPECT_FALSE(found[0].ok) << found[0].what;
        EXPECT_NE(found[0].what.find(c.seen), std::string::npos) << found[0].what;
    }
}

}  // namespace
