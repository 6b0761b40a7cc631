// The story can be finished: a walk from a new game's save to the credits
// over the story graph, built from the game's own tables: the regions'
// declared story steps (scripts/storysteps.h), the script starters, the
// levels' entity records (where each starter sits, and the doors, whose
// destinations are asked under each story state) and the world map (from
// any level with the ship, along the unlocked locations as the map moves its
// cursor, to their levels or the scripts some of them run). The walk keeps
// the whole graph: every story state it gets to (with the level the player
// stands in) and the steps between them, so that it can tell, for each
// state, whether some path from it still reaches the credits.
//
// Reading a failure:
// - "no path from a new game reaches the credits": the walk names the last
//   story state it got to and the levels open there; the steps it never
//   took follow, those that lie behind the first step missing in one line.
// - "<step> is never reached": no path from a new game gets there. The walk
//   names the last story state it got to, the levels open there and the
//   step's guard; the fault is a guard no step satisfies, a trigger in a
//   level no door or location opens (a door or a trigger the player gets to
//   only with the jetpack counts as out of reach while he has none), or an
//   effect declared wrongly. A step's trigger is its starter's records, the
//   records of the character whose talk starts it or the pickup items whose
//   collection does.
// - "<step> lies on the way, but its starter <run...> is a stand-in": the
//   starter, run in the game where the walk first took the step (its guard
//   met, its trigger in reach), left the story alone, as a script not
//   written would; the walk, taken again without its steps, names the state
//   where it meets the trigger: the story would wait there for good.
// - "after <step> the story goes neither on nor to the credits from": a dead
//   end, anywhere in the graph (also off the shortest way to the credits):
//   every state the step leads to from a state that still had a way to the
//   credits, where none is left, with the number of states that lie behind,
//   those where the story stops (no step goes on) and the shortest way to
//   the first of them.
// - "the trigger of <starter> in <level> lies where no path goes": a written
//   script the player can never start.
// - "<run...> in level <n>, for <step> ..., moved the story": the script,
//   started where none of its steps is due (its own guard false, what the
//   way to its trigger ensures true), changed story fields: a script that
//   does not test what its step declares, or a step of it not declared.
// - "where <step> leads: it never showed <scene> ..." or "it never led to
//   level <n> ...": the step's script, run in the game, did not switch to the
//   scene or level its step declares (a scene switch left out of it).
// - To follow the walk, set STORYGRAPH_TRACE=1: every step it takes is
//   printed with the level it is taken in, the level the player ends in and
//   the state it leaves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "drune/scenes.h"
#include "locations.h"
#include "missions.h"
#include "savedata.h"
#include "scenes/navigator.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/storysteps.h"
#include "scriptstarters.h"
#include "story_test.h"
#include "systems/cutscene.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/spawnkinds.h"
#include "systems/world.h"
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

// The fields that differ, as "name from -> to".
std::string changes(const State& from, const State& to) {
    std::ostringstream o;
    for (int f = 0; f < story::kFieldCount; ++f)
        if (from[f] != to[f]) o << " " << nameOf(f) << " " << from[f] << " -> " << to[f] << ";";
    return o.str();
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
        case story::Test::anySet: return (v & g.value) != 0;
        case story::Test::bitsAtMost: return static_cast<uint32_t>(__builtin_popcount(v)) <= g.value;
    }
    return false;
}
bool holds(const story::Step& step, const State& st) {
    return std::all_of(std::begin(step.guard), std::end(step.guard), [&](const auto& g) { return holds(g, st); });
}
// The terms the script tests itself, and those the way to its trigger
// ensures.
bool ownTermsHold(const story::Step& step, const State& st) {
    return std::all_of(std::begin(step.guard), std::end(step.guard), [&](const auto& g) { return g.reach || holds(g, st); });
}
bool reachHolds(const story::Step& step, const State& st) {
    return std::all_of(std::begin(step.guard), std::end(step.guard), [&](const auto& g) { return !g.reach || holds(g, st); });
}
State apply(const story::Step& step, State st) {
    if (step.rule) {
        step.rule(st.data());
        return st;
    }
    for (const story::Effect& e : step.effects) {
        uint32_t& v = st[e.field];
        if (e.change == story::Change::set) v = e.value;
        if (e.change == story::Change::setBits) v |= e.value;
        if (e.change == story::Change::clearBits) v &= ~e.value;
        if (e.change == story::Change::copy) v = st[e.value];
    }
    return st;
}
// Whether the script moves the story here by this step: its own terms hold
// (and its rule, when it has one, changes something).
bool scriptHolds(const story::Step& step, const State& st) {
    return ownTermsHold(step, st) && (!step.rule || apply(step, st) != st);
}
std::string describe(const story::Step& step) {
    std::ostringstream o;
    o << step.script << " (guard";
    for (const auto& g : step.guard)
        if (g.test != story::Test::none)
            o << " " << nameOf(g.field) << " " << int(g.test) << ":" << g.value << (g.reach ? " on the way" : "");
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
    using Node = std::pair<State, int>;  // the story state and the level the player stands in (-1: a new game)
    struct Edge {
        size_t from, to;
        const story::Step* step;
    };
    std::map<std::string, std::pair<State, int>> fired;  // steps that fired, with the first state and level
    std::set<int> levelsSeen;                     // levels open in some state
    State start{};  // a new game's
    bool credits = false;
    // The graph, in the order the walk found the states (the first is a new
    // game's): the levels open in each, and the steps taken between them.
    std::vector<Node> nodes;
    std::vector<std::set<int>> open;
    std::vector<Edge> edges;
    // Steps whose starter is a stand-in, met with their guard holding and
    // their trigger in reach: the first state and the trigger's level.
    std::map<std::string, std::pair<State, int>> standInsOnTheWay;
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

// The world map from a level with the ship, under the story in the save:
// the cursor starts on the planet's location and moves along unlocked
// neighbours (the map passes over some); each location it comes to rest on
// can be chosen: its level, or story::kWorldMap + the location when choosing
// it runs a script in place of the level.
std::vector<int> travel(int from) {
    namespace nav = scenes::navigator;
    const auto unlocked = [](uint8_t loc) { return loc && (savedata::sav.unlockedLocations >> loc & 1); };
    const uint8_t start = locations::getLocationByPlanet(lv::levelPlanets[from]);
    std::set<uint8_t> rests{start};
    for (std::vector<uint8_t> todo{start}; !todo.empty();) {
        const uint8_t loc = todo.back();
        todo.pop_back();
        for (int d = 0; d < 4; ++d) {
            uint8_t next = locations::locationData[loc].neighbours[d];
            if (!unlocked(next)) continue;
            for (int on = d; nav::passedOver(next);) {
                on = on == 2 ? 3 : on;
                const uint8_t past = locations::locationData[next].neighbours[on];
                if (!unlocked(past)) break;
                next = past;
            }
            if (rests.insert(next).second) todo.push_back(next);
        }
    }
    std::vector<int> out;
    for (uint8_t loc : rests) {
        if (nav::specialScript(loc))
            out.push_back(story::kWorldMap + loc);
        else if (const auto level = locations::getLevelId(loc))
            out.push_back(static_cast<int>(*level));
    }
    return out;
}

// Every level open from `from` under the state: doors whose destination the
// state allows and that the player gets to with the abilities he has, and
// what the world map leads to from a level with the ship.
std::set<int> openLevels(int from, const State& st) {
    toSave(st);
    std::set<int> seen{from};
    std::vector<int> todo{from};
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        const lv::LevelData* level = id < lv::kLevelCount ? lv::levelList[id] : nullptr;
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
                to = travel(id);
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
                if (t >= 0 && seen.insert(t).second) todo.push_back(t);
        }
    }
    return seen;
}

// The starters found to be stand-ins (by name): run in the game where
// their step is due, they leave the story alone. The walk does not take
// their steps.
using StandIns = std::set<std::string>;
bool standIn(const story::Step& s, const StandIns& standIns) { return standIns.count(starterName(s)) != 0; }

// A step's trigger: by level, the records that set it off (none for a step
// that names its level: anywhere in it).
struct Trigger {
    const story::Step* step;
    std::map<int, std::vector<const lv::SpawnInfo*>> records;
    bool standIn = false;  // its starter is a stand-in

    // The first level open here where the player gets to the trigger with
    // the state's abilities, or -1.
    // A character stands only while his record's spawn guard allows it (the
    // save holds the state).
    int where(const std::set<int>& open, const State& st) const {
        for (const auto& [level, recs] : records) {
            if (!open.count(level)) continue;
            const auto there = [&](const lv::SpawnInfo* r) {
                return (!step->by || !r->spawnProc || r->procAs<lv::SpawnGuard>()()) &&
                       (hasJet(st) || reachableWithoutJet(level, *r));
            };
            if (recs.empty() || std::any_of(recs.begin(), recs.end(), there)) return level;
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
                        (g.test == story::Test::is || g.test == story::Test::atMost || g.test == story::Test::bitsAtMost ||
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

// The steps' triggers, and each level's records that set off a step by
// their own box (`triggerRecords`, for the traversal without the jetpack).
std::vector<Trigger> triggersOf(const std::vector<story::Step>& steps, const StandIns& standIns = {}) {
    std::vector<Trigger> triggers;
    triggerRecords.clear();
    for (const story::Step& s : steps) {
        Trigger t{&s, {}, standIn(s, standIns)};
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
    return triggers;
}

Walk walk(const std::vector<story::Step>& steps, const StandIns& standIns = {}) {
    const std::vector<bool> eager = addsOnly(steps);
    const std::vector<Trigger> triggers = triggersOf(steps, standIns);

    static const bool trace = std::getenv("STORYGRAPH_TRACE") != nullptr;
    savedata::reset(false);
    Walk w;
    w.start = fromSave();
    std::map<Walk::Node, size_t> index{{{w.start, -1}, 0}};
    w.nodes.push_back({w.start, -1});
    for (size_t next = 0; next < w.nodes.size(); ++next) {
        const auto [st, at] = w.nodes[next];
        w.open.push_back(at < 0 ? std::set<int>{} : openLevels(at, st));
        const std::set<int>& open = w.open.back();
        for (int level : open)
            if (level < lv::kLevelCount) w.levelsSeen.insert(level);
        w.credits = w.credits || st[story::fCredits] != 0;
        // Whether the step is taken here; its new state goes to the walk.
        auto take = [&](const Trigger& t) {
            const int trigger = at < 0 ? (t.step->level == story::kNewGame ? at : -2) : t.where(open, st);
            if (trigger == -2 || (at >= 0 && trigger < 0) || !holds(*t.step, st)) return false;
            const State after = apply(*t.step, st);
            int to = t.step->arrival;
            if (to < 0) to = trigger;
            // A step that changes nothing but where the player stands is
            // taken when it moves him; any other only when it moves the story.
            if (after == st && (!movesOnly(*t.step) || to == at)) return false;
            if (t.standIn) {  // the story would wait here for its script
                w.standInsOnTheWay.insert({t.step->script, {st, trigger}});
                return false;
            }
            // A script chosen on the world map is checked in the level the
            // ship stood in.
            w.fired.insert({t.step->script, {st, trigger >= story::kWorldMap ? at : trigger}});
            if (trace)
                std::cout << "[ trace    ] " << t.step->script << " in " << trigger << " to " << to << ": " << describe(after) << "\n";
            const auto [found, fresh] = index.insert({{after, to}, w.nodes.size()});
            if (fresh) w.nodes.push_back({after, to});
            w.edges.push_back({next, found->second, t.step});
            return true;
        };
        // The first step that only adds marks, or else every other.
        bool moved = false;
        for (size_t k = 0; k < triggers.size() && !moved; ++k) moved = eager[k] && take(triggers[k]);
        if (!moved)
            for (size_t k = 0; k < triggers.size(); ++k)
                if (!eager[k]) take(triggers[k]);
    }
    return w;
}

// For each state of the walk, whether some path from it reaches the credits.
std::vector<bool> toCredits(const Walk& w) {
    std::vector<std::vector<size_t>> into(w.nodes.size());
    for (const Walk::Edge& e : w.edges) into[e.to].push_back(e.from);
    std::vector<bool> out(w.nodes.size());
    std::vector<size_t> todo;
    for (size_t i = 0; i < w.nodes.size(); ++i)
        if (w.nodes[i].first[story::fCredits]) {
            out[i] = true;
            todo.push_back(i);
        }
    while (!todo.empty()) {
        const size_t i = todo.back();
        todo.pop_back();
        for (size_t from : into[i])
            if (!out[from]) {
                out[from] = true;
                todo.push_back(from);
            }
    }
    return out;
}

// The steps of the shortest way from a new game to the state, each with the
// level the player ends in.
std::vector<std::string> wayTo(const Walk& w, size_t state) {
    std::vector<const Walk::Edge*> by(w.nodes.size());  // the edge each state was first reached by
    for (const Walk::Edge& e : w.edges)
        if (!by[e.to] && e.to != 0) by[e.to] = &e;
    std::vector<std::string> way;
    for (size_t at = state; by[at]; at = by[at]->from)
        way.insert(way.begin(), std::string(by[at]->step->script) + " (" + std::to_string(w.nodes[at].second) + ")");
    return way;
}
// The steps of the shortest way from a new game to the credits.
std::vector<std::string> wayToTheCredits(const Walk& w) {
    for (size_t i = 0; i < w.nodes.size(); ++i)
        if (w.nodes[i].first[story::fCredits]) return wayTo(w, i);
    return {};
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
    if (e.change == C::copy) return true;
    switch (g.test) {
        case T::is: return sets && e.value == g.value;
        case T::atLeast: return sets && e.value >= g.value;
        case T::atMost: return sets && e.value <= g.value;
        case T::bitsAtMost: return sets || e.change == C::clearBits;
        case T::bitsSet:
        case T::anySet:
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
std::set<std::string> lyingBehind(const std::vector<story::Step>& steps, const Walk& w, const std::set<int>& planets,
                                  const StandIns& standIns) {
    const auto isStandIn = [&](const story::Step& s) { return standIn(s, standIns); };
    std::set<std::string> out;
    auto unreachedPlanets = [&](const story::Step& s) {
        std::set<int> levels;
        if (s.level == story::kFromRecords)
            for (const auto& [level, recs] : triggerOf(s)) levels.insert(level);
        else if (s.level >= 0 && s.level < lv::kLevelCount)
            levels.insert(s.level);
        if (levels.empty()) return false;
        for (int level : levels)
            if (planets.count(lv::levelPlanets[level])) return false;
        return true;
    };
    for (const story::Step& s : steps)
        if (!isStandIn(s) && !w.fired.count(s.script) && unreachedPlanets(s)) out.insert(s.script);
    for (bool grew = true; grew;) {
        grew = false;
        for (const story::Step& s : steps) {
            if (isStandIn(s) || w.fired.count(s.script) || out.count(s.script)) continue;
            for (const story::Guard& g : s.guard) {
                // A guard a new game meets already waits for no step.
                if (g.test == story::Test::none || holds(g, w.start)) continue;
                bool produced = false, allBehind = true;
                for (const story::Step& p : steps)
                    for (const story::Effect& e : p.effects)
                        if (e.field == g.field && &p != &s && couldMeet(g, e)) {
                            produced = true;
                            allBehind = allBehind && (isStandIn(p) || out.count(p.script));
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

// What the walk tells: its faults, one each, and for the report the size
// of the graph and the shortest way to the credits.
struct Verdict {
    std::vector<std::string> faults;
    bool credits = false;
    size_t states = 0, moves = 0;
    std::vector<std::string> way;  // the steps' names
};

Verdict verdict(const std::vector<story::Step>& steps, const Walk& w, const StandIns& standIns = {}) {
    Verdict v{{}, w.credits, w.nodes.size(), w.edges.size(), wayToTheCredits(w)};
    std::vector<std::string>& faults = v.faults;
    // A step met on the way whose script is a stand-in: the story would stop
    // there.
    for (const auto& [script, at] : w.standInsOnTheWay) {
        const auto s = std::find_if(steps.begin(), steps.end(), [&](const story::Step& x) { return script == x.script; });
        std::ostringstream o;
        o << describe(*s) << " lies on the way, but its starter " << starterName(*s)
          << " is a stand-in (run in the game where its step is due, it leaves the story alone): its guard holds at "
          << describe(at.first) << " with its trigger in level " << at.second << " in reach";
        faults.push_back(o.str());
    }
    const Walk::Node& last = w.nodes.back();
    std::set<int> planets;
    for (int level : w.levelsSeen) planets.insert(lv::levelPlanets[level]);
    std::set<std::string> behind;
    const std::set<std::string> stepsBehind = w.credits ? std::set<std::string>{} : lyingBehind(steps, w, planets, standIns);
    for (const story::Step& s : steps) {
        if (w.fired.count(s.script) || w.standInsOnTheWay.count(s.script)) continue;
        if (stepsBehind.count(s.script)) {
            behind.insert(std::string("the step ") + s.script);
            continue;
        }
        std::ostringstream o;
        o << describe(s) << " is never reached; the walk's last state is " << describe(last.first) << " with the levels"
          << levelsText(w.open.back()) << " open";
        faults.push_back(o.str());
    }
    // Every starter in a level record lies where some path goes. A
    // level on a planet the walk has not set foot on may lie behind the
    // first step missing: it is named with the credits' fault.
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
    if (!w.credits) {
        std::ostringstream o;
        o << "no path from a new game reaches the credits; the walk's last state is " << describe(last.first)
          << " with the levels" << levelsText(w.open.back()) << " open";
        if (!behind.empty()) {
            o << "; " << behind.size() << " written triggers and steps lie behind what is missing:";
            for (const auto& where : behind) o << " " << where << ";";
        }
        faults.push_back(o.str());
        return v;
    }
    // The dead ends: by the step that leads into one, every state it leads
    // to from a state with a way to the credits, where none is left; how
    // many states lie behind them, and those among them where the story
    // stops (no step goes on).
    const std::vector<bool> live = toCredits(w);
    std::vector<std::vector<size_t>> from(w.nodes.size());
    for (const Walk::Edge& e : w.edges) from[e.from].push_back(e.to);
    std::map<std::string, std::set<size_t>> into;
    for (const Walk::Edge& e : w.edges)
        if (live[e.from] && !live[e.to]) into[e.step->script].insert(e.to);
    const auto state = [&](size_t i) { return describe(w.nodes[i].first) + " in level " + std::to_string(w.nodes[i].second); };
    for (const auto& [script, entries] : into) {
        std::set<size_t> lost(entries.begin(), entries.end());
        for (std::vector<size_t> todo(entries.begin(), entries.end()); !todo.empty();) {
            const size_t i = todo.back();
            todo.pop_back();
            for (size_t to : from[i])
                if (lost.insert(to).second) todo.push_back(to);
        }
        std::ostringstream o;
        o << "after " << script << " the story goes neither on nor to the credits from " << entries.size() << " states ("
          << lost.size() << " with those behind them):";
        for (size_t i : entries) o << "\n    " << state(i);
        o << "\n  the story stops at:";
        for (size_t i : lost)
            if (from[i].empty()) o << "\n    " << state(i);
        o << "\n  the way to the first of them:";
        for (const std::string& step : wayTo(w, *entries.begin())) o << " " << step << ";";
        faults.push_back(o.str());
    }
    return v;
}

// The starters the check in the game runs, by name: the game's own, but for
// those `swapped` puts another procedure in place of.
using Starts = std::map<std::string, starters::StartProc>;
starters::StartProc startOf(const std::string& name, const Starts& swapped) {
    const auto s = swapped.find(name);
    return s != swapped.end() ? s->second : starters::findStarter(name.c_str());
}

class StoryGraph : public test::StoryTest {
protected:
    // The story fields now, the ability set read from the player (scripts
    // change it there).
    static State now() {
        State st = fromSave();
        st[story::fAbilitySet] = systems::player::getState();
        return st;
    }
    // Enters the level (at the level point, when there is one) with the
    // state in the save and the player's abilities; the story then, with the
    // walk's own fields (the credits, not in the save) taken from `st`.
    State enterWith(const State& st, int level, int point) {
        // In the game the prison's cell is entered after the day's card,
        // which marks itself shown and works out the bomb's state: the check
        // does the same.
        auto prepare = [&] {
            toSave(st);
            scenes::prison_day::state.hasShownDay = true;
            scripts::lunarpenscripts::updateDaBombState();
        };
        if (point >= 0)
            enterLevelPoint(point, prepare);
        else
            enterLevel(level, prepare);
        systems::player::setState(static_cast<uint8_t>(st[story::fAbilitySet]));
        return withOwnFields(now(), st);
    }
    static State withOwnFields(State st, const State& own) {
        for (int f = 0; f < story::kFieldCount; ++f)
            if (!story::fieldInfo(static_cast<Field>(f)).read) st[f] = own[f];
        return st;
    }
    // Where the last script run led, frame by frame from its start: the
    // scenes shown and the levels the world stood in, each once in the
    // order they came.
    struct Led {
        std::vector<const drune::scenes::SceneObj*> scenes;
        std::vector<int> levels;
    };
    Led led;
    void noteWhereItLeads() {
        const drune::scenes::SceneObj* scene = drune::scenes::currentScene;
        if (std::find(led.scenes.begin(), led.scenes.end(), scene) == led.scenes.end()) led.scenes.push_back(scene);
        const int level = static_cast<int>(systems::world::state.currentLevelId);
        if (std::find(led.levels.begin(), led.levels.end(), level) == led.levels.end()) led.levels.push_back(level);
    }
    // Runs the script to its end, and on until the scene it switches to is
    // shown (`led`); the story it leaves, with the walk's own fields (the
    // credits, not in the save) taken from `own`: at its end, or for a step
    // whose effects come on arrival, on its first frame in the step's arrival.
    State runScript(starters::StartProc start, const State& own, const story::Step* step = nullptr) {
        led = {};
        const bool onArrival = step && step->effectsOnArrival;
        std::optional<State> arrived;
        auto look = [&] {
            noteWhereItLeads();
            if (onArrival && !arrived && static_cast<int>(systems::world::state.currentLevelId) == step->arrival)
                arrived = withOwnFields(now(), own);
        };
        start();
        look();
        confirmLines(6000, look);
        EXPECT_FALSE(scriptRunning());
        State after = withOwnFields(now(), own);
        // A script that ends in another scene (the ship's take-off to the
        // world map, a fade that goes on when it is over) has it shown before
        // the next level is entered.
        for (int n = 0; n < 600 && (drune::scenes::status != drune::scenes::ssIdle ||
                                    drune::systems::transition::transitionSys || drune::scenes::deferredFn);
             ++n) {
            frame();
            look();
        }
        if (onArrival) {
            EXPECT_TRUE(arrived) << step->script << " never led to level " << step->arrival;
            if (arrived) after = *arrived;
        }
        return after;
    }
    static std::string sceneName(const drune::scenes::SceneObj* scene) {
        for (const drune::scenes::SceneEntry& e : drune::scenes::declaredScenes())
            if (e.scene() == scene) return e.name;
        return scene == &drune::scenes::NilScene ? "no scene" : "a scene not declared";
    }
    // Whether the last script run led where the step declares: the scene it
    // names shown, and for a step whose effects come on arrival the level of
    // its arrival stood in; "" or what it did.
    std::string ledWhereDeclared(const story::Step& step) const {
        std::ostringstream o;
        if (step.scene && std::find(led.scenes.begin(), led.scenes.end(), step.scene) == led.scenes.end()) {
            o << "it never showed " << sceneName(step.scene) << ", only";
            for (const auto* scene : led.scenes) o << " " << sceneName(scene);
        }
        if (step.effectsOnArrival && std::find(led.levels.begin(), led.levels.end(), step.arrival) == led.levels.end()) {
            o << (o.tellp() > 0 ? "; " : "") << "it never led to level " << step.arrival << ", only to";
            for (int level : led.levels) o << " " << level;
        }
        return o.str();
    }

    // The main test's verdict. The walk's steps that a starter runs are run
    // in the game, each where the walk first took it: a starter that leaves
    // the story alone there, where its step is due and declares a change, is
    // a stand-in (the story would wait at its trigger for good), and the walk
    // is taken again without the steps it starts. The game's starters, but
    // for those `swapped` replaces.
    Verdict judge(const std::vector<story::Step>& steps, const Starts& swapped = {}) {
        const Walk w = walk(steps);
        StandIns standIns;
        for (const story::Step& s : steps) {
            const std::string name = starterName(s);
            const auto fired = w.fired.find(s.script);
            const starters::StartProc start = startOf(name, swapped);
            if (!start || s.level == story::kNewGame || fired == w.fired.end() || standIns.count(name)) continue;
            const auto& [before, level] = fired->second;
            // A passage (its script moves only the player) and a change the
            // save does not keep cannot be told from the story bytes.
            if (withOwnFields(apply(s, before), before) == before) continue;
            // The game gives the same answer each time: the mutations ask
            // once for the starters they leave as they are.
            static std::map<std::tuple<starters::StartProc, State, int, int>, bool> leavesAlone;
            const auto [known, fresh] = leavesAlone.insert({{start, before, level, s.point}, false});
            if (fresh) {
                const State entered = enterWith(before, level, s.point);
                known->second = runScript(start, entered, &s) == entered;
            }
            if (known->second) standIns.insert(name);
        }
        return standIns.empty() ? verdict(steps, w) : verdict(steps, walk(steps, standIns), standIns);
    }
};

// What the starter of a script not written would start: a script that ends
// at once, leaving everything as it was.
void standInScript(drune::lib::lcoro::Coro&) {}
void standInStarter() { systems::cutscene::startScript(standInScript); }

story::Step* stepNamed(std::vector<story::Step>& steps, const std::string& script) {
    const auto s = std::find_if(steps.begin(), steps.end(), [&](const story::Step& x) { return script == x.script; });
    EXPECT_NE(s, steps.end()) << script;
    return s == steps.end() ? nullptr : &*s;
}

// From a new game every path the story can take can still reach the
// credits, and one does: no starter on the way, run in the game where its
// step is due, leaves the story alone (a stand-in), no state
// the player can get to is a dead end, no declared step and no written
// trigger lies where no path goes.
TEST_F(StoryGraph, FromANewGameTheStoryReachesTheCreditsAndNoStateIsADeadEnd) {
    const Verdict v = judge(allSteps());
    for (const std::string& f : v.faults) ADD_FAILURE() << f;
    EXPECT_TRUE(v.credits);
    std::cout << "[ story    ] " << v.states << " story states, " << v.moves << " steps between them; the shortest way to the credits takes "
              << v.way.size() << " steps:";
    for (const std::string& s : v.way) std::cout << " " << s << ";";
    std::cout << "\n";
}

// Each way to break the story fails the main test with a fault that names
// it: a starter on the way replaced by a stand-in (one that starts a script
// that ends at once), which the check in the game finds, a guard on an ability
// not owned by then (the first talk asking for the jetpack, which the crash
// took), a guard on a flag no script sets (Crox found again, behind a mark
// of his yard nothing sets), and a dead end off the way to the credits (a
// step in Zandunia that puts the core where the council is never met), which
// is found though other paths still reach the credits.
TEST_F(StoryGraph, EachWayToBreakTheStoryFailsTheMainTest) {
    using T = story::Test;
    using C = story::Change;
    constexpr int kZandunia = 50;
    struct Mutation {
        const char* what;
        Starts swapped;  // starters replaced by a stand-in
        std::function<void(std::vector<story::Step>&)> change;
        std::vector<std::string> named;  // what the faults say
        bool credits;
    };
    const Mutation mutations[] = {
        {"the script back inside the outpost a stand-in", {{"runOutpostBackInside", standInStarter}}, {},
         {"OutpostBackInside (guard", "but its starter runOutpostBackInside is a stand-in", "no path from a new game reaches the credits"},
         false},
        {"the laser drill's end a stand-in", {{"runCompletedLaserDrill", standInStarter}}, {},
         {"but its starter runCompletedLaserDrill is a stand-in", "no path from a new game reaches the credits"}, false},
        {"the council's end a stand-in", {{"runCouncilEnding", standInStarter}}, {},
         {"but its starter runCouncilEnding is a stand-in", "no path from a new game reaches the credits"}, false},
        {"a guard on an ability not owned yet", {},
         [](std::vector<story::Step>& steps) {
             stepNamed(steps, "OutpostEnterObservatory")->guard[1] = {story::fAbilitySet, T::is, 0};
         },
         {"OutpostEnterObservatory (guard outpostStage 2:1 abilitySet 1:0) is never reached",
          "no path from a new game reaches the credits"},
         false},
        {"a flag no script sets", {},
         [](std::vector<story::Step>& steps) {
             stepNamed(steps, "CompletedLaserDrillAndFoundCrox")->guard[1] = {story::fCroxcoFlags, T::bitsSet, 1u << 15};
         },
         {"CompletedLaserDrillAndFoundCrox (guard questDone 0-31 4:536870912 croxcoFlags 4:32768) is never reached",
          "no path from a new game reaches the credits"},
         false},
        {"a dead end off the way to the credits", {},
         [](std::vector<story::Step>& steps) {
             steps.push_back({"a wrong turn in Zandunia", kZandunia, {{story::fCoreStage, T::is, 0}}, {{story::fCoreStage, C::set, 9}}});
         },
         {"after a wrong turn in Zandunia the story goes neither on nor to the credits from", "coreStage 9,",
          "the story stops at:\n    {"},
         true},
    };
    for (const Mutation& m : mutations) {
        SCOPED_TRACE(m.what);
        std::vector<story::Step> steps = allSteps();
        if (m.change) m.change(steps);
        const Verdict v = judge(steps, m.swapped);
        EXPECT_FALSE(v.faults.empty());
        EXPECT_EQ(v.credits, m.credits);
        for (const std::string& piece : m.named)
            EXPECT_TRUE(std::any_of(v.faults.begin(), v.faults.end(),
                                    [&](const std::string& f) { return f.find(piece) != std::string::npos; }))
                << "no fault says \"" << piece << "\"; the faults:\n"
                << [&] {
                       std::string all;
                       for (const std::string& f : v.faults) all += f.substr(0, 400) + "\n";
                       return all;
                   }();
    }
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
        const Walk w = walk(steps);
        const std::vector<std::string> faults = verdict(steps, w).faults;
        const bool named = std::any_of(faults.begin(), faults.end(), [](const std::string& f) {
            return f.rfind("the jet ledge's pickup (guard", 0) == 0 && f.find("is never reached") != std::string::npos;
        });
        EXPECT_EQ(named, !c.reached);
        EXPECT_EQ(w.fired.count("the jet ledge's pickup"), c.reached ? 1u : 0u);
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
// trigger the walk never came near is a fault, on a planet it set foot on or
// not. Here the outpost's story ends at the ship with the credits.
TEST_F(StoryGraph, AtTheCreditsEveryTriggerLeftBehindIsAFault) {
    std::vector<story::Step> steps(story::outpostSteps().begin(), story::outpostSteps().end());
    auto last = std::find_if(steps.begin(), steps.end(),
                             [](const story::Step& s) { return std::string(s.script) == "OutpostFinal_Inside"; });
    ASSERT_NE(last, steps.end());
    *last = {"the credits at the ship", 34, {{story::fOutpostStage, story::Test::is, 14}}, {{story::fCredits, story::Change::set, 1}}};
    const Walk w = walk(steps);
    EXPECT_TRUE(w.credits);
    const std::vector<std::string> faults = verdict(steps, w).faults;
    ASSERT_FALSE(faults.empty());
    for (const std::string& f : faults)
        EXPECT_NE(f.find("lies where no path goes"), std::string::npos) << f;
}

// Each declared step with a starter does in the booted game what it
// declares: in its level, from the first story state the walk started it in,
// its script leaves exactly the declared effects on the story fields (the
// ability set read from the player, where scripts change it), and leads
// where the step says: the scene it names is shown (the final cutscene, the
// carnival into the credits), and the level of its arrival stood in where
// its effects come on arrival (the fight's fade to the true core).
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
        ASSERT_EQ(changes(before, enterWith(before, level, step.point)), "") << "entering level " << level << " moved the story";
        const State expected = apply(step, before);
        EXPECT_EQ(describe(runScript(start, expected, &step)), describe(expected));
        EXPECT_EQ(ledWhereDeclared(step), "") << "where " << step.script << " leads";
        checked.push_back(step.script);
    }
    std::cout << "[ story    ] checked in the game:";
    for (const auto& name : checked) std::cout << " " << name;
    std::cout << "\n";
}

// Each script started where none of its steps is due leaves the story
// alone: from states the walk gets to with the script's trigger in reach
// (and what the way to it ensures holding) where no step of the script has
// its own guard met, it changes no story field. For each term of a step's
// own guard, the first and the last such state the walk finds where that
// term alone is false (the side of the guard that matters); and the state
// the step itself leaves (the trigger met again).
TEST_F(StoryGraph, AScriptWhoseStepsAreNotDueLeavesTheStoryAlone) {
    const std::vector<story::Step> steps = allSteps();
    const Walk w = walk(steps);
    const std::vector<Trigger> triggers = triggersOf(steps);
    std::map<std::string, std::vector<size_t>> byStarter;  // a script's steps (a talk may have several)
    for (size_t k = 0; k < steps.size(); ++k)
        if (steps[k].level != story::kNewGame && starters::findStarter(starterName(steps[k]).c_str()))
            byStarter[starterName(steps[k])].push_back(k);
    size_t checked = 0;
    for (const auto& [name, group] : byStarter) {
        auto due = [&](const State& st) {
            return std::any_of(group.begin(), group.end(), [&](size_t k) { return scriptHolds(steps[k], st); });
        };
        struct Try {
            State st;
            int level;
            size_t step;
            std::string why;  // the side of the guard it stands on
        };
        std::vector<Try> tries;
        std::set<std::pair<State, int>> tried;
        // Whether the script can be started in the walk's state `i` on the
        // way to step k's trigger with none of its steps due; it is tried
        // there.
        auto consider = [&](size_t k, size_t i, const std::string& why) {
            const State& st = w.nodes[i].first;
            if (w.nodes[i].second < 0 || due(st) || !reachHolds(steps[k], st)) return false;
            toSave(st);
            int level = triggers[k].where(w.open[i], st);
            if (level < 0) return false;
            if (level >= story::kWorldMap) level = w.nodes[i].second;  // chosen on the map
            if (tried.insert({st, level}).second) tries.push_back({st, level, k, why});
            return true;
        };
        for (size_t k : group) {
            const story::Step& s = steps[k];
            for (const story::Guard& g : s.guard) {
                if (g.test == story::Test::none || g.reach) continue;
                auto sharp = [&](size_t i) {
                    const State& st = w.nodes[i].first;
                    bool only = !holds(g, st);
                    for (const story::Guard& h : s.guard) only = only && (&h == &g || h.reach || holds(h, st));
                    return only && consider(k, i, describe(s) + " with only its guard's term " + nameOf(g.field) + " false");
                };
                // The first such state the walk finds, and the last (the
                // story furthest on).
                for (size_t i = 0; i < w.nodes.size(); ++i)
                    if (sharp(i)) break;
                for (size_t i = w.nodes.size(); i-- > 0;)
                    if (sharp(i)) break;
            }
            const auto fired = w.fired.find(s.script);
            if (fired == w.fired.end()) continue;
            const State after = apply(s, fired->second.first);
            for (size_t i = 0; i < w.nodes.size(); ++i)
                if (w.nodes[i].first == after && consider(k, i, std::string("once ") + s.script + " is over")) break;
        }
        const starters::StartProc start = starters::findStarter(name.c_str());
        for (const Try& t : tries) {
            // Entering may meet another step's trigger on the way in (the
            // upper city's arrival): the script is tried from there, when
            // none of its steps is due then.
            const State entered = enterWith(t.st, t.level, steps[t.step].point);
            if (entered != t.st && due(entered)) continue;
            EXPECT_EQ(changes(entered, runScript(start, entered)), "")
                << name << " in level " << t.level << ", for " << t.why << ", moved the story from " << describe(entered);
            ++checked;
        }
    }
    std::cout << "[ story    ] " << checked << " scripts started where none of their steps is due\n";
}

}  // namespace
