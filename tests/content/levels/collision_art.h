// Collision matches the art: a level's collision cells held against its
// picture as the tile engine draws it from the generated map (the tile set,
// the map's words with their flips and banks; every animated set at its first
// frame), over the places the player reaches (the traversal,
// tools/levels/reach, with the jetpack: every place he comes back to with it):
//   unseen     a solid or one-way cell his body comes within a pixel of,
//              whose solid part is drawn as nothing solid: clear (what lies
//              behind the playfield shows) or in the far wall's colours
//   floating   a floor drawn where nothing holds him up: a lit top edge in
//              the colours the level tops its own floors with, over no solid
//              or one-way cell
//   snag       with a direction held from every standing place, both ways
//              (running along the floor, off its ledges and on from where he
//              lands), he is stopped where nothing is drawn in his way: the
//              ground drawn ahead of him rises no more steeply than a slope
// Cells that something other than the tile map draws count as drawn: the
// blocks the spawn hooks write (their actors draw them) and, in the levels
// that open the mine, its rocks.
// A level excuses what it means: "hidden <c0> <r0> <c1> <r1> <why>" lines of
// its description (cells) cover findings on purpose (a passage drawn as
// rock, a block kept out of sight).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "systems/leveldata.h"
#include "tests/harness/picture.h"
#include "tools/levels/reach/level_checks.h"

namespace collisionart {

// The level palette's bank of the far wall and caves behind the playfield
// (tools/levels/levelkit/palette.py).
inline constexpr int kFarBank = 3;

// A level's picture: one byte a pixel, the palette bank in the high nibble
// and the colour in the low one; 0 is clear.
struct Picture {
    int32_t width = 0, height = 0;  // pixels, powers of two
    std::vector<uint8_t> px;
    // The level repeats both ways, and so does its picture.
    uint8_t at(int64_t x, int64_t y) const {
        return px[static_cast<size_t>((y & (height - 1)) * width + (x & (width - 1)))];
    }
    uint8_t& ref(int64_t x, int64_t y) { return px[static_cast<size_t>((y & (height - 1)) * width + (x & (width - 1)))]; }
};

// The picture as the tile engine draws the level's map.
Picture draw(const systems::levels::LevelData& level);

// A drawn pixel of the playfield (ground, walls, platforms, what hurts or
// drowns), not clear and not the far wall.
inline bool looksSolid(uint8_t px) { return px != 0 && (px >> 4) != kFarBank; }

struct Finding {
    enum Kind { unseen, floating, snag };
    Kind kind;
    int32_t x, y;  // the pixel it is about: the cell's corner, the floor's edge, the cell that stops him
    std::string what;
    int32_t bodyLeft = 0, bodyFeet = 0;  // a snag: where he stands, stopped
};

// The "hidden" lines of a level description, and the one that covers a finding.
using Hidden = levelchecks::CellRect;
std::span<const Hidden> hiddenLines(const levelchecks::LevelCheck& check);
const Hidden* excused(std::span<const Hidden> hidden, const Finding& finding);

// How much of the census's work was done, so that a test can tell a census
// that looked from one that saw nothing.
struct Seen {
    int64_t touchedCells = 0;  // solid and one-way cells his body came near
    int64_t edges = 0;         // drawn top edges in the floors' colours
    int64_t stops = 0;         // places a walk was stopped
};

// Every finding of the level against the picture given.
std::vector<Finding> census(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check,
                            const Picture& picture, Seen* seen = nullptr);

// A picture of the place of a finding, three times its size: the level's
// colours (clear as a dark grey), the cells that collide outlined, the
// finding marked.
harness::Picture shot(const systems::levels::LevelData& level, const Picture& picture, const Finding& finding);

}  // namespace collisionart
