// The story can be finished: a walk from a new game's save to the credits
// over the story graph, built from the game's own tables: the regions'
// declared story steps (scripts/storysteps.h), the script starters (written
// or stand-ins), the levels' entity records (where each starter sits, and the
// doors, whose destinations are asked under each story state) and the world
// map's unlocked locations (travel from any level with the ship).
//
// Reading a failure:
// - "<step> is never reached": no path from a new game gets there. The walk
//   names the last story state it got to, the levels open there and the
//   step's guard; the fault is a guard no step satisfies, a trigger in a
//   level no door or location opens (a door the player gets to only with
//   the jetpack counts as shut while he has none), or an effect declared
//   wrongly.
// - "nothing on the way is waiting for a stand-in": the walk stopped short
//   of the credits at a state from which only written scripts lie ahead: a
//   soft lock.
// - "the trigger of <starter> in <level> lies where no path goes": a written
//   script the player can never start.
// While regions are stand-ins, the walk ends at their triggers and prints
// the stand-ins it waits for; that is not a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "locations.h"
#include "savedata.h"
#include "scripts/storysteps.h"
#include "scriptstarters.h"
#include "story_test.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "tools/levels/reach/traversal.h"

namespace {

namespace story = scripts::story;
namespace lv = systems::levels;
using story::Field;

constexpr lv::SpawnKind kShipKind = 1;
constexpr lv::SpawnKind kDoorKinds[] = {16, 71, 98, 191};  // doors and passages: a destination procedure

constexpr uint32_t kNoJet = 2, kNoJetOrShield = 4;  // ability sets without the jetpack

using State = std::array<uint32_t, story::kFieldCount>;

const char* nameOf(int f) { return story::fieldInfo(static_cast<Field>(f)).name; }

// The story fields of the save record, and back (the walk's own fields are
// left as they are).
State fromSave() {
    State st{};
    for (int f = 0; f < story::kFieldCount; ++f)
        if (const auto read = story::fieldInfo(static_cast<Field>(f)).read) st[f] = read();
    return st;
}
void toSave(const State& st) {
    for (int f = 0; f < story::kFieldCount; ++f)
        if (const auto write = story::fieldInfo(static_cast<Field>(f)).write) write(st[f]);
}

std::string describe(const State& st) {
    std::ostringstream o;
    for (int f = 0; f < story::kFieldCount; ++f) o << (f ? ", " : "{") << nameOf(f) << " " << st[f];
    return o.str() + "}";
}

bool holds(const story::Guard& g, const State& st) {
    const uint32_t v = st[g.field];
    switch (g.test) {
        case story::Test::none: return true;
        case story::Test::is: return v == g.value;
        case story::Test::atMost: return v <= g.value;
        case story::Test::atLeast: return v >= g.value;
        case story::Test::bitsSet: return (v & g.value) == g.value;
        case story::Test::bitsClear: return (v & g.value) == 0;
        case story::Test::bitsAtLeast: return static_cast<uint32_t>(__builtin_popcount(v)) >= g.value;
    }
    return false;
}
bool holds(const story::Step& step, const State& st) {
    return std::all_of(std::begin(step.guard), std::end(step.guard), [&](const auto& g) { return holds(g, st); });
}
State apply(const story::Step& step, State st) {
    for (const story::Effect& e : step.effects) {
        uint32_t& v = st[e.field];
        if (e.change == story::Change::set) v = e.value;
        if (e.change == story::Change::setBits) v |= e.value;
        if (e.change == story::Change::clearBits) v &= ~e.value;
    }
    return st;
}
std::string describe(const story::Step& step) {
    std::ostringstream o;
    o << step.script << " (guard";
    for (const auto& g : step.guard)
        if (g.test != story::Test::none) o << " " << nameOf(g.field) << " " << int(g.test) << ":" << g.value;
    return o.str() + ")";
}

// The levels whose entity records carry the procedure.
std::set<int> levelsWith(const void* proc) {
    std::set<int> out;
    for (int id = 0; id < lv::kLevelCount; ++id) {
        const lv::LevelData* level = lv::levelList[id];
        for (int64_t i = 0; level && i < level->spawnCount; ++i)
            if (reinterpret_cast<const void*>(level->spawns[i].spawnProc) == proc) out.insert(id);
    }
    return out;
}

struct Walk {
    std::map<std::string, std::pair<State, int>> fired;  // steps that fired, with the first state and level
    std::set<int> levelsSeen;                     // levels open in some state
    bool credits = false;
    std::vector<std::pair<State, std::set<int>>> ends;  // states where no step moves the story, with their levels
    State deepest{};                                     // the last new state the walk found
    std::set<int> deepestLevels;
};

// Whether the player can get to the door of this record without the
// jetpack: the levels' traversal, searched from the level's starts with the
// plain jump, touches the door (a door it does not list counts as reached).
// With the jetpack every door is, as the traversal test holds each level to.
bool reachableWithoutJet(int levelId, const lv::SpawnInfo& rec) {
    static std::map<int, std::vector<bool>> plain;  // per level, per target of its check
    const levelchecks::LevelCheck& check = levelchecks::levelChecks[levelId];
    auto found = plain.find(levelId);
    if (found == plain.end())
        found = plain.emplace(levelId, levelreach::explore(*lv::levelList[levelId], check, false).reached).first;
    for (int32_t i = 0; i < check.targetCount; ++i) {
        const levelchecks::Target& t = check.targets[i];
        if (rec.x >= t.left && rec.x < t.right && rec.y >= t.top && rec.y < t.bottom)
            return found->second[static_cast<size_t>(i)];
    }
    return true;
}
bool hasJet(const State& st) {
    const uint32_t set = st[story::fAbilitySet];
    return set != kNoJet && set != kNoJetOrShield;
}

// Every level open from `from` under the state: doors whose destination the
// state allows and that the player gets to with the abilities he has, and
// the unlocked locations from a level with the ship.
std::set<int> openLevels(int from, const State& st) {
    toSave(st);
    std::set<int> seen{from};
    std::vector<int> todo{from};
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        const lv::LevelData* level = lv::levelList[id];
        for (int64_t i = 0; level && i < level->spawnCount; ++i) {
            const lv::SpawnInfo& rec = level->spawns[i];
            std::vector<int> to;
            if (rec.kind == kShipKind) {
                for (int l = 1; l < locations::kLocationCount; ++l)
                    if (st[story::fUnlockedLocations] >> l & 1)
                        if (auto lid = locations::getLevelId(static_cast<uint8_t>(l))) to.push_back(static_cast<int>(*lid));
            } else if (rec.spawnProc &&
                       std::find(std::begin(kDoorKinds), std::end(kDoorKinds), rec.kind) != std::end(kDoorKinds) &&
                       (hasJet(st) || reachableWithoutJet(id, rec))) {
                bool ok = true;
                uint32_t point = 0;
                rec.procAs<lv::DestinationProc>()(&ok, &point);
                if (ok && point > 0 && point < static_cast<uint32_t>(lv::kLevelPointCount))
                    to.push_back(lv::levelPointLevels[point]);
            }
            for (int t : to)
                if (t >= 0 && t < lv::kLevelCount && seen.insert(t).second) todo.push_back(t);
        }
    }
    return seen;
}

struct Trigger {
    const story::Step* step;
    std::set<int> levels;
};

Walk walk(const std::vector<story::Step>& steps) {
    std::vector<Trigger> triggers;
    for (const story::Step& s : steps) {
        Trigger t{&s, {}};
        if (s.level == story::kFromRecords) {
            const auto start = starters::findStarter(("run" + std::string(s.script)).c_str());
            EXPECT_NE(start, nullptr) << s.script << ": no starter of that name";
            if (start) t.levels = levelsWith(reinterpret_cast<const void*>(start));
            EXPECT_FALSE(t.levels.empty()) << s.script << ": no level record starts it";
        } else if (s.level >= 0) {
            t.levels = {s.level};
        }
        triggers.push_back(t);
    }

    savedata::reset(false);
    Walk w;
    using Node = std::pair<State, int>;  // the story state and the level the player stands in (-1: a new game)
    std::set<Node> seen{{fromSave(), -1}};
    std::vector<Node> todo{{fromSave(), -1}};
    for (size_t next = 0; next < todo.size(); ++next) {
        const auto [st, at] = todo[next];
        const std::set<int> open = at < 0 ? std::set<int>{} : openLevels(at, st);
        w.levelsSeen.insert(open.begin(), open.end());
        w.credits = w.credits || st[story::fCredits] != 0;
        bool moved = false;
        for (const Trigger& t : triggers) {
            const bool here = at < 0 ? t.step->level == story::kNewGame
                                     : std::any_of(t.levels.begin(), t.levels.end(), [&](int l) { return open.count(l); });
            if (!here || !holds(*t.step, st)) continue;
            const State after = apply(*t.step, st);
            if (after == st) continue;
            moved = true;
            const int trigger = t.levels.empty() ? at : *std::find_if(t.levels.begin(), t.levels.end(),
                                                                     [&](int l) { return open.count(l) > 0; });
            w.fired.insert({t.step->script, {st, trigger}});
            int to = t.step->arrival;
            if (to < 0) to = trigger;
            if (seen.insert({after, to}).second) todo.push_back({after, to});
        }
        if (!moved) w.ends.push_back({st, open});
        w.deepest = st;
        w.deepestLevels = open;
    }
    return w;
}

std::vector<story::Step> allSteps() {
    std::vector<story::Step> out;
    for (const story::Region& r : story::regions())
        for (const story::Step& s : r.steps()) out.push_back(s);
    return out;
}

std::string levelsText(const std::set<int>& levels) {
    std::ostringstream o;
    for (int l : levels) o << " " << l;
    return o.str();
}

// The walk's faults, one line each; the stand-ins each end waits for go to
// `waits`.
std::vector<std::string> verdict(const std::vector<story::Step>& steps, std::vector<std::string>* waits = nullptr) {
    const Walk w = walk(steps);
    std::vector<std::string> faults;
    for (const story::Step& s : steps)
        if (!w.fired.count(s.script)) {
            std::ostringstream o;
            o << describe(s) << " is never reached; the walk's last state is " << describe(w.deepest)
              << " with the levels" << levelsText(w.deepestLevels) << " open";
            faults.push_back(o.str());
        }
    // Every written starter in a level record lies where some path goes. A
    // level on a planet the walk has not set foot on may lie behind the
    // stand-ins: it is reported, and a fault once the credits are reached.
    std::set<int> planets;
    for (int level : w.levelsSeen) planets.insert(lv::levelPlanets[level]);
    std::set<std::string> behind;
    for (const starters::Starter& s : starters::starterTable) {
        if (!s.written) continue;
        for (int level : levelsWith(reinterpret_cast<const void*>(s.start))) {
            if (w.levelsSeen.count(level)) continue;
            const std::string where = std::string(s.name) + " in level " + std::to_string(level);
            if (w.credits || planets.count(lv::levelPlanets[level]))
                faults.push_back("the trigger of " + where + " lies where no path goes");
            else
                behind.insert(where);
        }
    }
    if (w.credits) return faults;
    std::set<std::set<std::string>> told;
    for (const auto& [st, open] : w.ends) {
        std::set<std::string> waiting;
        for (const starters::Starter& s : starters::starterTable)
            if (!s.written)
                for (int level : levelsWith(reinterpret_cast<const void*>(s.start)))
                    if (open.count(level)) waiting.insert(s.name);
        if (waiting.empty())
            faults.push_back("the walk stops short of the credits at " + describe(st) +
                             " and nothing on the way is waiting for a stand-in");
        if (!waits || !told.insert(waiting).second) continue;
        std::ostringstream o;
        o << "at " << describe(st) << " the story waits for " << waiting.size() << " stand-in scripts:";
        for (const auto& name : waiting) o << " " << name;
        waits->push_back(o.str());
    }
    if (waits && !behind.empty()) {
        std::ostringstream o;
        o << behind.size() << " written triggers lie on planets behind them:";
        for (const auto& where : behind) o << " " << where << ";";
        waits->push_back(o.str());
    }
    return faults;
}

class StoryGraph : public test::StoryTest {};

TEST_F(StoryGraph, FromANewGameTheStoryGoesOnOrWaitsOnlyForStandIns) {
    std::vector<std::string> waits;
    const std::vector<std::string> faults = verdict(allSteps(), &waits);
    for (const std::string& f : faults) ADD_FAILURE() << f;
    for (const std::string& line : waits) std::cout << "[ story    ] " << line << "\n";
}

// A guard on an ability not owned by then (the first talk asking for the
// jetpack, which the crash took) cuts the story: the walk names the step.
TEST_F(StoryGraph, AGuardOnAnAbilityNotOwnedYetIsFound) {
    std::vector<story::Step> steps = allSteps();
    auto talk = std::find_if(steps.begin(), steps.end(),
                             [](const story::Step& s) { return std::string(s.script) == "OutpostEnterObservatory"; });
    ASSERT_NE(talk, steps.end());
    talk->guard[1] = {story::fAbilitySet, story::Test::is, 0};
    const std::vector<std::string> faults = verdict(steps);
    ASSERT_FALSE(faults.empty());
    EXPECT_EQ(faults[0].rfind("OutpostEnterObservatory (guard outpostStage", 0), 0u) << faults[0];
    EXPECT_NE(faults[0].find("is never reached"), std::string::npos) << faults[0];
}

// Each declared step with a starter does in the booted game what it
// declares: in its level, from the first story state the walk started it in,
// its script leaves exactly the declared effects on the story fields (the
// ability set read from the player, where scripts change it).
TEST_F(StoryGraph, EachStepDoesWhatItDeclares) {
    const std::vector<story::Step> steps = allSteps();
    const Walk w = walk(steps);
    std::vector<std::string> checked;
    for (const story::Step& step : steps) {
        const auto start = starters::findStarter(("run" + std::string(step.script)).c_str());
        const auto fired = w.fired.find(step.script);
        if (!start || step.level == story::kNewGame || fired == w.fired.end()) continue;
        SCOPED_TRACE(step.script);
        const auto& [before, level] = fired->second;
        enterLevel(level, [&] { toSave(before); });
        systems::player::setState(static_cast<uint8_t>(before[story::fAbilitySet]));
        State now = fromSave();
        now[story::fAbilitySet] = systems::player::getState();
        ASSERT_EQ(describe(now), describe(before)) << "entering level " << level << " moved the story";
        start();
        confirmLines(6000);
        EXPECT_FALSE(scriptRunning());
        State after = fromSave();
        after[story::fAbilitySet] = systems::player::getState();
        EXPECT_EQ(describe(after), describe(apply(step, before)));
        checked.push_back(step.script);
    }
    std::cout << "[ story    ] checked in the game:";
    for (const auto& name : checked) std::cout << " " << name;
    std::cout << "\n";
}

}  // namespace
