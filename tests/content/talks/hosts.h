// Where the story runs its scripts, as the game's own tables say it: a
// script module (a `module` line of wendle/scriptstarters.txt, the starters'
// table) runs on a planet when one of the entity records of the planet's
// levels names a starter of the module (a trigger, a switch, a bullet
// trigger, an altar exit), when the story's declared steps
// (scripts/storysteps.h) start a script of the module in one of its levels,
// or, for the travelling visitor's talks, when his route (the planet he
// waits on after each visit, actors/npcs/alby.h) stops there. A talk a
// character or a terminal starts belongs to its level when its module runs
// on the level's planet.
//
// A talk whose starter the records of one level alone name (a trigger's,
// a switch's or an altar exit's script, a story step started there, or the
// character whose talk it is, when that kind stands in no other level)
// belongs to that level (its module still runs on the planet).
//
// The modules that are not the story's (actors.*, scenes.*, systems.*: a
// door's passage, the ship's boarding, a kind's own moves) go with their
// kinds wherever a level places them; only the story's modules (scripts.*)
// are held to their planets.
#pragma once

#include <map>
#include <string>

#include "scriptstarters.h"

namespace talks {

struct Hosts {
    // Module -> the planets it runs on, each with the first thing that says
    // so ("Wytchberg's record #6 starts runEndShrinkTutorial").
    std::map<std::string, std::map<int, std::string>> planets;

    // Starter name -> the levels whose records name it, each with the first
    // record that does.
    std::map<std::string, std::map<int, std::string>> starterLevels;
    // Kind name -> the levels whose records place it, with the first record.
    std::map<std::string, std::map<int, std::string>> kindLevels;

    // The module's planets and why, or "no planet".
    std::string planetsOf(const std::string& module) const;
    bool runs(const std::string& module, int level) const;

    // The levels the talk's records name: its starter's, and the kind's
    // that started it when given (a character's own talk).
    std::map<int, std::string> levelsOf(const std::string& starter, const char* kind) const;
};

// The table built from the starters, the levels' records, the story's steps
// and the visitor's route.
Hosts storyHosts();

// A module the story's table holds to its planets (scripts.*).
bool storyModule(const char* module);

}  // namespace talks
