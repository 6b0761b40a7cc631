// A search over the player's movement through a level's cells: from the
// starts, standing places are joined by walks, falls and jumps simulated with
// the world's own collision (the run speed, the plain and the jet jump, the
// air control and gravity of the player's physics), until no new place is
// found. It answers which targets the player can touch.
//
// Not modelled: actors that carry or block the player (lifts, platforms,
// closed trapdoors, gates), conveyors, ice, knockback; spawn hooks that
// write cells at open are applied (rocks, obsidian and fixed death rays are
// solid, breakable blocks are taken as shot away).
#pragma once

#include <cstdint>
#include <vector>

#include "systems/leveldata.h"
#include "tools/levels/reach/level_checks.h"

namespace levelreach {

struct Stand {
    int32_t x;     // body left, pixels
    int32_t feet;  // body bottom, pixels
    bool operator==(const Stand&) const = default;
};

struct Result {
    std::vector<bool> reached;  // per target of the level's check
    std::vector<Stand> stands;  // every standing place found
};

// Loads the level's cells into the world's live map (with the spawn hooks'
// cells) and searches it with the given jump (jet false: the plain jump).
Result explore(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check, bool jet);

// The level's verdict: a level built for the plain jump is searched with it
// for every target not marked jet, and again with the jetpack for those that
// are. `reached` is per target, from the pass that counts for it;
// `jetStands` holds the second pass's places (empty without one).
struct Verdict {
    std::vector<bool> reached;
    std::vector<Stand> stands;
    std::vector<Stand> jetStands;
};
Verdict check(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check);

}  // namespace levelreach
