// What the traversal checks in each level, generated from the level
// descriptions (build/generated/levels/level_checks.cpp): where the player
// starts, what it must reach, and where it has no jetpack.
#pragma once

#include <cstdint>

namespace levelchecks {

inline constexpr int kLevels = 67;

struct Rect {
    int32_t left, top, right, bottom;  // pixels, right and bottom exclusive
};

// Something the player must be able to touch: a door, exit, checkpoint,
// level point or an entity marked required. `separate` names why it is
// reached some other way (a lift, a script) and is empty otherwise; `jet`
// marks what a level built for the plain jump keeps for the jetpack.
struct Target {
    int32_t left, top, right, bottom;
    const char* what;
    const char* separate;
    bool jet;
};

// A rectangle of cells (inclusive) where a census finds something on purpose,
// and why: the description's "hidden" lines (collision the art hides) and
// "flat" lines (screens meant to be flat).
struct CellRect {
    int32_t c0, r0, c1, r1;
    const char* why;
    bool holds(int64_t c, int64_t r) const { return c0 <= c && c <= c1 && r0 <= r && r <= r1; }
};

// A player start: the body's centre.
struct Start {
    int32_t x, y;
};

struct LevelCheck {
    const char* scene;
    const char* file;
    bool authored;  // stand-ins are only checked for their level points
    bool jet;       // the jump the level is built for
    int32_t players;
    int32_t planet;  // as content/levels/levels.txt gives it
    const Target* targets;
    int32_t targetCount;
    const Start* starts;
    int32_t startCount;
    const Rect* noJet;  // regions where the jetpack is gone
    int32_t noJetCount;
    const int32_t* absent;  // entity records marked separate whose block cells the search leaves out
    int32_t absentCount;
    const CellRect* hidden;
    int32_t hiddenCount;
    const CellRect* flat;
    int32_t flatCount;
    bool mine;  // it opens the lunar mine, whose system draws the rock markers (content/scenes/levels.txt)
    const int32_t* entityLines;  // the description's line of each entity, in the entity table's order
    int32_t entityCount;
    // What each entity's record asks of the story before it is there and
    // offers its talk or its way (its guard, an interactable's "when", a
    // door's flag and the "when" of its first way, a door's, a ship's or an
    // altar exit's, joined with &&, as written), in the same order; "" when
    // it asks nothing.
    const char* const* entityConds;
};

extern const LevelCheck levelChecks[kLevels];

}  // namespace levelchecks
