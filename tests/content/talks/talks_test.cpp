// Every talk is its level's own and keeps the hero in the level: each thing a
// player talks to or works with Up in every level (tests/content/talks/
// census.h says how it is met) starts a script the story runs on the level's
// planet (hosts.h says where the story runs each module), and that script,
// played with every line read, walks the hero nowhere he could not stand,
// drops him nowhere he did not come from and shows nothing outside the
// level. One case a level; WENDLE_TALKS_REPORT=1 prints what each thing
// started and from where.
// The census's own check last: a terminal and a character planted where
// they speak for another level, and a terminal planted off its street.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/content/talks/census.h"
#include "tools/levels/reach/level_checks.h"

namespace {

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
    std::string faults;
    std::vector<const Allowance*> used;
    for (const talks::Finding& f : censusOfLevel(level)) {
        const Allowance* allowed = f.ok ? nullptr : allowanceFor(f);
        if (allowed) used.push_back(allowed);
        if (report)
            std::printf("%s %s%s\n", f.ok ? "ok     " : allowed ? "allowed" : "FAIL   ", f.what.c_str(),
                        allowed ? (std::string(" (") + allowed->why + ")").c_str() : "");
        if (!f.ok && !allowed) faults += "\n  " + f.what;
    }
    EXPECT_TRUE(faults.empty()) << "talks that are not the level's or that take the hero out of it:" << faults;
    for (const Allowance& a : kAllowances) {
        if (check.scene != std::string(a.scene)) continue;
        EXPECT_NE(std::find(used.begin(), used.end(), &a), used.end())
            << "the allowance for " << a.kind << " (\"" << a.fault << "\") is needed by no talk here";
    }
}

INSTANTIATE_TEST_SUITE_P(TalksCensus, Level, testing::Range(0, levelchecks::kLevels),
                         [](const testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "_" + levelchecks::levelChecks[p.param].scene;
                         });

// The census's own check: the residential street's terminal put back on
// Wytchberg's plateau, and Kitpan of the residential roofs set down on
// Zandunia, each speak for another level; the street's terminal set down on
// the roofs, where its walk-up is the street's, walks the hero off them.
class TalksCensusCheck : public talks::Census {};

TEST_F(TalksCensusCheck, SeesATalkOfAnotherLevelAndAWalkOffTheFloor) {
    struct Case {
        const char* scene;
        talks::Planted planted;
        const char* seen;  // in what the census says
    };
    const Case cases[] = {
        {"Wytchberg", {"InfoPoint", 1760, 784, 0}, "a script of scripts.echelonresidentialscripts"},
        {"Zandunia", {"Kitpan", 1232, 1008}, "a script of scripts.echelonresidentialscripts"},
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
