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
//   level no door or location opens (a door or a trigger the player gets to
//   only with the jetpack counts as out of reach while he has none), or an
//   effect declared wrongly. A step's trigger is its starter's records, the
//   records of the character whose talk starts it or the pickup items whose
//   collection does.
// - "nothing on the way is waiting for a stand-in": the walk stopped short
//   of the credits at a state from which only written scripts lie ahead: a
//   soft lock.
// - "the trigger of <starter> in <level> lies where no path goes": a written
//   script the player can never start.
// - To follow the walk, set STORYGRAPH_TRACE=1: every step it takes is
//   printed with the level it is taken in, the level the player ends in and
//   the state it leaves.
// While regions are stand-ins, the walk ends at their triggers and prints
// the stand-ins it waits for; that is not a failure. A step declared before
// its script is written (the credits' step, until the final chapter lands)
// is not taken: it is printed among the waits. Once the walk reaches the
// credits, every written trigger it never came near is a fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "locations.h"
#include "missions.h"
#include "savedata.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/storysteps.h"
#include "scriptstarters.h"
#include "story_test.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/spawnkinds.h"
#include "tools/levels/reach/traversal.h"

namespace {

namespace story = scripts::story;
namespace lv = systems::levels;
using story::Field;

constexpr lv::SpawnKind kShipKind = 1, kPickupItemKind = 33, kTriggerKind = 40;
constexpr lv::SpawnKind kDoorKinds[] = {16, 71, 98, 191};  // doors and passages: a destination procedure

constexpr uint32_t kNoJet = 2, kNoJetOrShield = 4;  // ability sets without the jetpack
// The levels only Rudodir's mission goes to, played from the title once the
// campaign is done: the old laboratory (2) and the works behind the
// industrial district's "when mission" door (3).
constexpr int kRudodirMissionLevels[] = {2, 3};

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

// The entity records, by level, that `is` picks.
template <typename Is>
std::map<int, std::vector<const lv::SpawnInfo*>> recordsWhere(Is is) {
    std::map<int, std::vector<const lv::SpawnInfo*>> out;
    for (int id = 0; id < lv::kLevelCount; ++id) {
        const lv::LevelData* level = lv::levelList[id];
        for (int64_t i = 0; level && i < level->spawnCount; ++i)
            if (is(level->spawns[i])) out[id].push_back(&level->spawns[i]);
    }
    return out;
}
std::map<int, std::vector<const lv::SpawnInfo*>> recordsWith(const void* proc) {
    return recordsWhere([&](const lv::SpawnInfo& r) { return reinterpret_cast<const void*>(r.spawnProc) == proc; });
}
// The levels whose entity records carry the procedure.
std::set<int> levelsWith(const void* proc) {
    std::set<int> out;
    for (const auto& [level, records] : recordsWith(proc)) out.insert(level);
    return out;
}

// A step's starter: its script's name up to the first space (a script
// declared twice, a talk that moves the story again, says so after it).
std::string starterName(const story::Step& s) {
    const std::string script = s.script;
    return "run" + script.substr(0, script.find(' '));
}

// The records that set off a step declared from the records: the
// character's, the pickup items' or the starter's.
std::map<int, std::vector<const lv::SpawnInfo*>> triggerOf(const story::Step& s) {
    if (s.by)
        return recordsWhere([&](const lv::SpawnInfo& r) {
            return r.kind < systems::spawnkinds::kKindCount && systems::spawnkinds::kindImpls[r.kind] == s.by;
        });
    if (s.pickups.count)
        return recordsWhere([&](const lv::SpawnInfo& r) {
            const unsigned kind = r.spawnParam >> 2 & 0xFF;
            return r.kind == kPickupItemKind && kind >= s.pickups.first && kind < s.pickups.first + s.pickups.count;
        });
    const auto start = starters::findStarter(starterName(s).c_str());
    EXPECT_NE(start, nullptr) << s.script << ": no starter of that name";
    return start ? recordsWith(reinterpret_cast<const void*>(start)) : std::map<int, std::vector<const lv::SpawnInfo*>>{};
}

struct Walk {
    std::map<std::string, std::pair<State, int>> fired;  // steps that fired, with the first state and level
    std::set<int> levelsSeen;                     // levels open in some state
    State start{};  // a new game's
    bool credits = false;
    std::vector<std::pair<State, std::set<int>>> ends;  // states where no step moves the story, with their levels
    State deepest{};                                     // the last new state the walk found
    std::set<int> deepestLevels;
};

// The box a player touches to set off a record: a trigger's own box, or 16
// pixels square around the record's point (a pickup item, a character's
// feet).
levelchecks::Rect boxOf(const lv::SpawnInfo& rec) {
    const auto x = static_cast<int32_t>(rec.x), y = static_cast<int32_t>(rec.y);
    if (rec.kind == kTriggerKind) {
        const int32_t w = static_cast<int32_t>(rec.spawnParam & 0x7FF), h = static_cast<int32_t>(rec.spawnParam >> 16 & 0xFFF);
        return {x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
    }
    return {x - 8, y - 8, x + 8, y + 8};
}

// Whether the player can get to a record without the jetpack: the levels'
// traversal, searched from the level's starts with the plain jump, touches
// it. A door is looked up among the level check's targets (a door the check
// does not list counts as reached); a record that sets off a story step by
// its own box, searched once per level with every such record of the level
// (`triggerRecords`, filled before the walk). With the jetpack every door
// and trigger is, as the traversal test holds each level to.
std::map<int, std::vector<const lv::SpawnInfo*>> triggerRecords;
bool reachableWithoutJet(int levelId, const lv::SpawnInfo& rec) {
    struct Plain {
        std::vector<const lv::SpawnInfo*> records;  // the trigger records searched for
        std::vector<levelchecks::Target> targets;   // the check's, then the trigger records'
        std::vector<bool> reached;
    };
    static std::map<int, Plain> plain;
    const levelchecks::LevelCheck& check = levelchecks::levelChecks[levelId];
    const std::vector<const lv::SpawnInfo*>& records = triggerRecords[levelId];
    auto found = plain.find(levelId);
    if (found == plain.end() || found->second.records != records) {
        plain.erase(levelId);
        Plain p;
        p.records = records;
        p.targets.assign(check.targets, check.targets + check.targetCount);
        for (const lv::SpawnInfo* r : records) {
            const levelchecks::Rect b = boxOf(*r);
            p.targets.push_back({b.left, b.top, b.right, b.bottom, "story trigger", "", false});
        }
        levelchecks::LevelCheck withTriggers = check;
        withTriggers.targets = p.targets.data();
        withTriggers.targetCount = static_cast<int32_t>(p.targets.size());
        p.reached = levelreach::explore(*lv::levelList[levelId], withTriggers, false).reached;
        found = plain.emplace(levelId, std::move(p)).first;
    }
    const auto mine = std::find(records.begin(), records.end(), &rec);
    if (mine != records.end())
        return found->second.reached[static_cast<size_t>(check.targetCount + (mine - records.begin()))];
    for (int32_t i = 0; i < check.targetCount; ++i) {
        const levelchecks::Target& t = check.targets[i];
        if (rec.x >= t.left && rec.x < t.right && rec.y >= t.top && rec.y < t.bottom)
            return found->second.reached[static_cast<size_t>(i)];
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
                // A ship stands only while its condition holds (Xenolith's
                // from Petrias' warp on).
                bool ok = true;
                uint32_t point = 0;
                if (rec.spawnProc) rec.procAs<lv::DestinationProc>()(&ok, &point);
                if (!ok) continue;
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

// A step declared before its script is written: its starter is a stand-in.
// Every starter runs its script now (the script starter table refuses a row
// without one).
bool standIn(const story::Step&) { return false; }

// A step's trigger: by level, the records that set it off (none for a step
// that names its level: anywhere in it).
struct Trigger {
    const story::Step* step;
    std::map<int, std::vector<const lv::SpawnInfo*>> records;
    bool standIn = false;  // its starter is not written yet

    // The first level open here where the player gets to the trigger with
    // the state's abilities, or -1.
    int where(const std::set<int>& open, const State& st) const {
        for (const auto& [level, recs] : records) {
            if (!open.count(level)) continue;
            if (recs.empty() || hasJet(st) ||
                std::any_of(recs.begin(), recs.end(), [&](const lv::SpawnInfo* r) { return reachableWithoutJet(level, *r); }))
                return level;
        }
        return -1;
    }
};

// A step with no effect but its arrival: a passage a script opens.
bool movesOnly(const story::Step& s) {
    return std::none_of(std::begin(s.effects), std::end(s.effects),
                        [](const story::Effect& e) { return e.change != story::Change::none; });
}

// The steps that only add marks no other step sets, clears or asks to be
// clear (a pickup, a side talk): taken as soon as they can be, they take
// nothing from the rest of the story, so the walk takes the first of them
// that it can and tries no other order (every order of the pickups and side
// talks would make the walk too long to run).
std::vector<bool> addsOnly(const std::vector<story::Step>& steps) {
    std::vector<bool> out;
    for (const story::Step& s : steps) {
        bool only = !movesOnly(s);
        for (const story::Effect& e : s.effects) {
            if (e.change == story::Change::none) continue;
            if (e.change != story::Change::setBits) only = false;
            for (const story::Step& other : steps) {
                if (&other == &s) continue;
                for (const story::Guard& g : other.guard)
                    if (g.field == e.field &&
                        (g.test == story::Test::is || g.test == story::Test::atMost ||
                         (g.test == story::Test::bitsClear && (g.value & e.value) != 0)))
                        only = false;
                for (const story::Effect& o : other.effects)
                    if (o.field == e.field && o.change != story::Change::none && o.change != story::Change::setBits)
                        only = false;
            }
        }
        out.push_back(only);
    }
    return out;
}

Walk walk(const std::vector<story::Step>& steps) {
    const std::vector<bool> eager = addsOnly(steps);
    std::vector<Trigger> triggers;
    triggerRecords.clear();
    for (const story::Step& s : steps) {
        Trigger t{&s, {}, standIn(s)};
        if (s.level == story::kFromRecords) {
            t.records = triggerOf(s);
            EXPECT_FALSE(t.records.empty()) << s.script << ": no level record starts it";
            for (const auto& [level, recs] : t.records)
                triggerRecords[level].insert(triggerRecords[level].end(), recs.begin(), recs.end());
        } else if (s.level >= 0) {
            t.records[s.level] = {};
        }
        triggers.push_back(t);
    }

    static const bool trace = std::getenv("STORYGRAPH_TRACE") != nullptr;
    savedata::reset(false);
    Walk w;
    w.start = fromSave();
    using Node = std::pair<State, int>;  // the story state and the level the player stands in (-1: a new game)
    std::set<Node> seen{{fromSave(), -1}};
    std::vector<Node> todo{{fromSave(), -1}};
    for (size_t next = 0; next < todo.size(); ++next) {
        const auto [st, at] = todo[next];
        const std::set<int> open = at < 0 ? std::set<int>{} : openLevels(at, st);
        w.levelsSeen.insert(open.begin(), open.end());
        w.credits = w.credits || st[story::fCredits] != 0;
        // Whether the step is taken here; its new state goes to the walk.
        auto take = [&](const Trigger& t) {
            if (t.standIn) return false;  // the story waits for it
            const int trigger = at < 0 ? (t.step->level == story::kNewGame ? at : -2) : t.where(open, st);
            if (trigger == -2 || (at >= 0 && trigger < 0) || !holds(*t.step, st)) return false;
            const State after = apply(*t.step, st);
            int to = t.step->arrival;
            if (to < 0) to = trigger;
            // A step that changes nothing but where the player stands is
            // taken when it moves him; any other only when it moves the story.
            if (after == st && (!movesOnly(*t.step) || to == at)) return false;
            w.fired.insert({t.step->script, {st, trigger}});
            if (trace)
                std::cout << "[ trace    ] " << t.step->script << " in " << trigger << " to " << to << ": " << describe(after) << "\n";
            if (seen.insert({after, to}).second) todo.push_back({after, to});
            return true;
        };
        // The first step that only adds marks, or else every other.
        bool moved = false;
        for (size_t k = 0; k < triggers.size() && !moved; ++k) moved = eager[k] && take(triggers[k]);
        if (!moved)
            for (size_t k = 0; k < triggers.size(); ++k)
                if (!eager[k]) moved = take(triggers[k]) || moved;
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

// Whether an effect can be what meets a guard on its field.
bool couldMeet(const story::Guard& g, const story::Effect& e) {
    using T = story::Test;
    using C = story::Change;
    const bool sets = e.change == C::set;
    switch (g.test) {
        case T::is: return sets && e.value == g.value;
        case T::atLeast: return sets && e.value >= g.value;
        case T::atMost: return sets && e.value <= g.value;
        case T::bitsSet:
        case T::bitsAtLeast: return (sets || e.change == C::setBits) && (e.value & g.value) != 0;
        case T::bitsClear: return sets || (e.change == C::clearBits && (e.value & g.value) != 0);
        case T::none: return false;
    }
    return false;
}

// The written steps the walk never took that lie behind the stand-ins: those
// set off only on planets the walk never set foot on, and those with a guard
// that only steps lying behind (or stand-ins) can meet. Until the credits
// are reached they are reported, not faults.
std::set<std::string> lyingBehind(const std::vector<story::Step>& steps, const Walk& w, const std::set<int>& planets) {
    std::set<std::string> out;
    auto unreachedPlanets = [&](const story::Step& s) {
        std::set<int> levels;
        if (s.level == story::kFromRecords)
            for (const auto& [level, recs] : triggerOf(s)) levels.insert(level);
        else if (s.level >= 0)
            levels.insert(s.level);
        if (levels.empty()) return false;
        for (int level : levels)
            if (planets.count(lv::levelPlanets[level])) return false;
        return true;
    };
    for (const story::Step& s : steps)
        if (!standIn(s) && !w.fired.count(s.script) && unreachedPlanets(s)) out.insert(s.script);
    for (bool grew = true; grew;) {
        grew = false;
        for (const story::Step& s : steps) {
            if (standIn(s) || w.fired.count(s.script) || out.count(s.script)) continue;
            for (const story::Guard& g : s.guard) {
                // A guard a new game meets already waits for no step.
                if (g.test == story::Test::none || holds(g, w.start)) continue;
                bool produced = false, allBehind = true;
                for (const story::Step& p : steps)
                    for (const story::Effect& e : p.effects)
                        if (e.field == g.field && &p != &s && couldMeet(g, e)) {
                            produced = true;
                            allBehind = allBehind && (standIn(p) || out.count(p.script));
                        }
                if (produced && allBehind) {
                    out.insert(s.script);
                    grew = true;
                    break;
                }
            }
        }
    }
    return out;
}

// The walk's faults, one line each; the stand-ins each end waits for go to
// `waits`.
std::vector<std::string> verdict(const std::vector<story::Step>& steps, std::vector<std::string>* waits = nullptr) {
    const Walk w = walk(steps);
    std::vector<std::string> faults;
    std::vector<std::string> declaredStandIns;
    std::set<int> planets;
    for (int level : w.levelsSeen) planets.insert(lv::levelPlanets[level]);
    std::set<std::string> behind;
    const std::set<std::string> stepsBehind = w.credits ? std::set<std::string>{} : lyingBehind(steps, w, planets);
    for (const story::Step& s : steps)
        if (standIn(s)) {
            declaredStandIns.push_back(s.script);
        } else if (stepsBehind.count(s.script)) {
            behind.insert(std::string("the step ") + s.script);
        } else if (!w.fired.count(s.script)) {
            std::ostringstream o;
            o << describe(s) << " is never reached; the walk's last state is " << describe(w.deepest)
              << " with the levels" << levelsText(w.deepestLevels) << " open";
            faults.push_back(o.str());
        }
    // Every written starter in a level record lies where some path goes. A
    // level on a planet the walk has not set foot on may lie behind the
    // stand-ins: it is reported, and a fault once the credits are reached.
    // The two-player levels and Rudodir's are played from the title's missions,
    // not on the story's way.
    std::set<int> missionLevels(std::begin(kRudodirMissionLevels), std::end(kRudodirMissionLevels));
    for (const missions::MissionRecord& m : missions::missionData) missionLevels.insert(static_cast<int>(m.levelId));
    for (const starters::Starter& s : starters::starterTable) {
        for (int level : levelsWith(reinterpret_cast<const void*>(s.start))) {
            if (w.levelsSeen.count(level) || missionLevels.count(level)) continue;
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
        const std::set<std::string> waiting;  // every starter runs its script: none waits for one
        if (waiting.empty())
            faults.push_back("the walk stops short of the credits at " + describe(st) +
                             " and nothing on the way is waiting for a stand-in");
        if (!waits || !told.insert(waiting).second) continue;
        std::ostringstream o;
        o << "at " << describe(st) << " the story waits for " << waiting.size() << " stand-in scripts:";
        for (const auto& name : waiting) o << " " << name;
        waits->push_back(o.str());
    }
    if (waits && !declaredStandIns.empty()) {
        std::ostringstream o;
        o << declaredStandIns.size() << " declared steps wait for their scripts:";
        for (const auto& name : declaredStandIns) o << " " << name;
        waits->push_back(o.str());
    }
    if (waits && !behind.empty()) {
        std::ostringstream o;
        o << behind.size() << " written triggers and steps lie behind them:";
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

// A trigger the player gets to only with the jetpack is out of reach while
// it is gone: a pickup item on a ledge of the garden kept for the jetpack
// (pickup 38) cannot start a step whose guard asks for the crash's state,
// when the jetpack has not come back yet; asked for once it has, it can.
TEST_F(StoryGraph, ATriggerBehindTheJetpackWaitsForIt) {
    struct Case {
        uint32_t abilitySet;
        bool reached;
    };
    for (const Case& c : {Case{kNoJetOrShield, false}, Case{3, true}}) {
        SCOPED_TRACE(c.abilitySet);
        std::vector<story::Step> steps = allSteps();
        steps.push_back({"the jet ledge's pickup", story::kFromRecords,
                         {{story::fOutpostStage, story::Test::is, 1}, {story::fAbilitySet, story::Test::is, c.abilitySet}},
                         {{story::fQuestDoneLow, story::Change::setBits, 1u << 31}}, -1, nullptr, {38, 1}});
        const std::vector<std::string> faults = verdict(steps);
        const bool named = std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
            return f.rfind("the jet ledge's pickup (guard", 0) == 0 && f.find("is never reached") != std::string::npos;
        });
        EXPECT_EQ(named, !c.reached);
        EXPECT_EQ(walk(steps).fired.count("the jet ledge's pickup"), c.reached ? 1u : 0u);
    }
}

// A pickup whose mark another step asks to be clear is tried in every
// order, not taken as soon as it can be: the talk before it (in the garden,
// once the outpost is left) still comes, though the pickup (on the garden's
// jet ledge) is within reach long before.
TEST_F(StoryGraph, APickupAnotherStepMustComeBeforeIsTriedInEveryOrder) {
    constexpr uint32_t kPickedUp = 1u << 31, kTalked = 1u << 2;
    std::vector<story::Step> steps = allSteps();
    steps.push_back({"the jet ledge's pickup", story::kFromRecords, {}, {{story::fQuestDoneLow, story::Change::setBits, kPickedUp}},
                     -1, nullptr, {38, 1}});
    steps.push_back({"the talk before the pickup", 34,
                     {{story::fOutpostStage, story::Test::is, 14}, {story::fQuestDoneLow, story::Test::bitsClear, kPickedUp}},
                     {{story::fQuestDoneLow, story::Change::setBits, kTalked}}});
    const Walk w = walk(steps);
    EXPECT_EQ(w.fired.count("the jet ledge's pickup"), 1u);
    EXPECT_EQ(w.fired.count("the talk before the pickup"), 1u);
}

// The walk ends at the credits: once the last step is taken, every written
// trigger the walk never came near is a fault, planets behind the stand-ins
// or not. Here the outpost's story ends at the ship with the credits.
TEST_F(StoryGraph, AtTheCreditsEveryTriggerLeftBehindIsAFault) {
    std::vector<story::Step> steps(story::outpostSteps().begin(), story::outpostSteps().end());
    auto last = std::find_if(steps.begin(), steps.end(),
                             [](const story::Step& s) { return std::string(s.script) == "OutpostFinal_Inside"; });
    ASSERT_NE(last, steps.end());
    *last = {"the credits at the ship", 34, {{story::fOutpostStage, story::Test::is, 14}}, {{story::fCredits, story::Change::set, 1}}};
    EXPECT_TRUE(walk(steps).credits);
    const std::vector<std::string> faults = verdict(steps);
    ASSERT_FALSE(faults.empty());
    for (const std::string& f : faults)
        EXPECT_NE(f.find("lies where no path goes"), std::string::npos) << f;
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
        const auto start = starters::findStarter(starterName(step).c_str());
        const auto fired = w.fired.find(step.script);
        if (!start || step.level == story::kNewGame || fired == w.fired.end()) continue;
        SCOPED_TRACE(step.script);
        const auto& [before, level] = fired->second;
        // In the game the prison's cell is entered after the day's card,
        // which marks itself shown and works out the bomb's state: the check
        // does the same.
        auto prepare = [&] {
            toSave(before);
            scenes::prison_day::state.hasShownDay = true;
            scripts::lunarpenscripts::updateDaBombState();
        };
        if (step.point >= 0)
            enterLevelPoint(step.point, prepare);
        else
            enterLevel(level, prepare);
        systems::player::setState(static_cast<uint8_t>(before[story::fAbilitySet]));
        State now = fromSave();
        now[story::fAbilitySet] = systems::player::getState();
        ASSERT_EQ(describe(now), describe(before)) << "entering level " << level << " moved the story";
        start();
        confirmLines(6000);
        EXPECT_FALSE(scriptRunning());
        State after = fromSave();
        after[story::fAbilitySet] = systems::player::getState();
        // The walk's own fields (the credits) are not in the save: taken as declared.
        const State expected = apply(step, before);
        for (int f = 0; f < story::kFieldCount; ++f)
            if (!story::fieldInfo(static_cast<Field>(f)).read) after[f] = expected[f];
        EXPECT_EQ(describe(after), describe(expected));
        checked.push_back(step.script);
        // A script that ends in another scene (the ship's take-off to the
        // world map) has it shown before the next level is entered.
        for (int n = 0; n < 600 && (drune::scenes::status != drune::scenes::ssIdle ||
                                    drune::systems::transition::transitionSys);
             ++n)
            frame();
    }
    std::cout << "[ story    ] checked in the game:";
    for (const auto& name : checked) std::cout << " " << name;
    std::cout << "\n";
}

}  // namespace
