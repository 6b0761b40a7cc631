/*
 * Builds the lookup tables that say on which planets a story module runs and which levels name a
 * starter or place a kind, and answers queries on them. storyHosts() fills the three maps by
 * walking the levels' entity records, then the story's steps, then Alby's route. The sources are
 * joined through the starters' table, by procedure address for a record and by name for a step or
 * Alby's talk. The maps are filled with emplace, so the first reason found for a key stays and the
 * order of the walks decides which reason is reported.
 */
#include "tests/content/talks/hosts.h"

#include <cstring>
#include <string>

#include "actors/npcs/alby.h"
#include "scripts/storysteps.h"
#include "systems/actors.h"
#include "systems/leveldata.h"
#include "systems/spawnkinds.h"
#include "tools/levels/reach/level_checks.h"

namespace talks {

namespace {

namespace lv = systems::levels;

const starters::Starter* starterNamed(const std::string& name) {
    for (const starters::Starter& s : starters::starterTable)
        if (name == s.name) return &s;
    return nullptr;
}

// A record's procedure need not be a starter (it may be a guard or an offer), so no match is an
// ordinary answer and callers must take null.
const starters::Starter* starterOfProc(lv::EntityProc proc) {
    if (!proc) return nullptr;
    for (const starters::Starter& s : starters::starterTable)
        if (reinterpret_cast<lv::EntityProc>(s.start) == proc) return &s;
    return nullptr;
}

// The starter a story step names: its script's name up to the first space
// (a step declared twice says so after it); none for a step named by what
// starts it.
const starters::Starter* starterOfStep(const scripts::story::Step& step) {
    // With no space in the name, find gives npos and substr keeps it whole: "TalkToAlby" and
    // "TalkToAlby again" both give "runTalkToAlby".
    const std::string name = step.script;
    return starterNamed("run" + name.substr(0, name.find(' ')));
}

}  // namespace

// The 8 is the length of "scripts." with its dot; the two must change together.
bool storyModule(const char* module) { return std::strncmp(module, "scripts.", 8) == 0; }

std::string Hosts::planetsOf(const std::string& module) const {
    const auto found = planets.find(module);
    if (found == planets.end()) return "no planet";
    std::string out;
    for (const auto& [planet, why] : found->second)
        out += (out.empty() ? "planet " : ", planet ") + std::to_string(planet) + " (" + why + ")";
    return out;
}

// The level indexes levelPlanets unchecked, so it must be from 0 to kLevelCount - 1. A module
// absent from the table runs nowhere.
bool Hosts::runs(const std::string& module, int level) const {
    const auto found = planets.find(module);
    return found != planets.end() && found->second.count(lv::levelPlanets[level]) != 0;
}

// The starter's levels go in first, so a level that both maps name keeps the starter's reason. A
// null kind leaves the starter's levels alone.
std::map<int, std::string> Hosts::levelsOf(const std::string& starter, const char* kind) const {
    std::map<int, std::string> out;
    if (const auto found = starterLevels.find(starter); found != starterLevels.end()) out = found->second;
    if (kind)
        if (const auto found = kindLevels.find(kind); found != kindLevels.end())
            for (const auto& [level, why] : found->second) out.emplace(level, why);
    return out;
}

Hosts storyHosts() {
    Hosts hosts;
    const auto named = [&](const starters::Starter* s, int level, const std::string& why) {
        if (s) hosts.starterLevels[s->name].emplace(level, why);
    };
    for (int level = 0; level < lv::kLevelCount; ++level) {
        const lv::LevelData* data = lv::levelList[level];
        const std::string scene = levelchecks::levelChecks[level].scene;
        for (int64_t i = 0; i < data->spawnCount; ++i) {
            const lv::SpawnInfo& info = data->spawns[i];
            const std::string record = scene + "'s record #" + std::to_string(i);
            named(starterOfProc(info.spawnProc), level, record + " starts it");
            // A kind may have another implementation with two players, so both are asked; when
            // both give one name, the second emplace changes nothing.
            for (const bool twoPlayers : {false, true})
                if (const systems::actors::ActorImpl* impl = systems::spawnkinds::implOf(info.kind, twoPlayers))
                    hosts.kindLevels[impl->getName()].emplace(level, record + " places " + impl->getName());
        }
    }
    for (const scripts::story::Region& region : scripts::story::regions())
        for (const scripts::story::Step& step : region.steps())
            if (step.level >= 0 && step.level < lv::kLevelCount)
                named(starterOfStep(step), step.level,
                      std::string("the story's step ") + step.script + " in " + levelchecks::levelChecks[step.level].scene);
    // Modules outside scripts.* are dropped here, though starterLevels keeps their starters, so
    // runs() is false for them on every level.
    const auto add = [&](const starters::Starter* s, int planet, const std::string& why) {
        if (s && storyModule(s->module)) hosts.planets[s->module].emplace(planet, why);
    };
    for (int level = 0; level < lv::kLevelCount; ++level) {
        const lv::LevelData* data = lv::levelList[level];
        for (int64_t i = 0; i < data->spawnCount; ++i)
            if (const starters::Starter* s = starterOfProc(data->spawns[i].spawnProc))
                add(s, lv::levelPlanets[level],
                    std::string(levelchecks::levelChecks[level].scene) + "'s record #" + std::to_string(i) + " starts " +
                        s->name);
    }
    for (const scripts::story::Region& region : scripts::story::regions())
        for (const scripts::story::Step& step : region.steps())
            if (step.level >= 0 && step.level < lv::kLevelCount)
                add(starterOfStep(step), lv::levelPlanets[step.level],
                    std::string("the story's step ") + step.script + " in " + levelchecks::levelChecks[step.level].scene);
    // A planet he stops at twice keeps the lower visit count in its reason.
    for (int visits = 0; visits < actors::npcs::alby::kVisitStops; ++visits)
        add(starterNamed("runTalkToAlby"), actors::npcs::alby::progressPlanet(visits),
            "Alby waits there after " + std::to_string(visits) + " visits");
    return hosts;
}

}  // namespace talks
