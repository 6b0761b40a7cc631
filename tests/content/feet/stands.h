// The entities the feet census looks at, generated from the level
// descriptions (build/generated/levels/stands.cpp): every character and
// creature, an entity whose kind says how it meets the floor (a `feet` line
// of content/levels/kinds.txt). Each stands on the floor under it unless its
// kind's line, its kind's line for a field it sets, or its own line says how
// it lives instead ("<way>: <reason>", the way one of flies, swims, hangs,
// sits).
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
    int32_t kindLine;    // the line of the kind table that excuses it; 0: its own line does, or none
};

struct LevelStanders {
    const char* file;  // the level description
    const Stander* standers;
    int32_t count;
};

extern const LevelStanders levelStanders[kLevels];

// The kind table's feet lines: how a kind meets the floor (the excuse,
// nullptr when it stands), or how those of it that set a field do.
struct KindFeet {
    const char* kind;
    const char* excuse;
    int32_t line;
    const char* field;  // "feet when <field>", or nullptr
};

extern const char* const kKindTable;  // the kind table's file
extern const KindFeet kindFeet[];
extern const int32_t kindFeetCount;

}  // namespace feet
