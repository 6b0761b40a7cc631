// The entities the feet census looks at, generated from the level
// descriptions (build/generated/levels/stands.cpp): every entity whose kind
// the spawn kind table makes in actors/npcs, actors/creatures, actors/zootel
// or actors/robots. Each stands on the floor under it unless its kind's row in
// content/levels/kinds.txt or its own line says how it lives instead
// ("feet <way>: <reason>", the way one of flies, swims, hangs, sits).
#pragma once

#include <cstdint>

namespace feet {

inline constexpr int kLevels = 67;

struct Stander {
    int32_t entity;      // index in the level's entity table
    const char* kind;    // the kind's name
    int32_t line;        // of the level description
    int32_t x, y;        // the entity point, pixels
    const char* excuse;  // "<way>: <reason>", or nullptr: it stands on its floor
};

struct LevelStanders {
    const char* file;  // the level description
    const Stander* standers;
    int32_t count;
};

extern const LevelStanders levelStanders[kLevels];

// A place where a script makes a character stand: it creates the kind at a
// point, or creates it and then puts it there, or sends it walking there.
// The feet probe reads it too.
enum class Placing : int32_t {
    created = 0,     // made at (x, y) with the parameter, as the script's create does
    topLeft = 1,     // its body's top-left put at (x, y)
    feet = 2,        // its body centred on x with its bottom at y (where a walk ends)
    keeperStop = 3,  // the zookeeper at his stop number x, walked there along his floor
};

}  // namespace feet
