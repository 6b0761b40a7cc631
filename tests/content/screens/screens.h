// The screens' census: every camera place of a level shown through the real
// game module (the screens probe in the headless harness) and scored as a
// player would judge it, with the player hidden:
//   flat     the share of the screen's pixels in its largest region of one
//            colour (4-connected): a fill of one colour, where a backdrop's
//            gradient or pattern breaks into many regions of its own
//   repeat   the share of the screen's whole 16 x 16 cells (aligned to the
//            level's cells) showing its most common picture of more than one
//            colour: one tile repeated without variation
//   wall     the largest 4-connected group of cells of one such picture, as a
//            share of the screen's cells: a wall of one tile
//   kinds    how many kinds of thing (actors by kind) are on the screen
// A place counts when the player can stand somewhere on its screen (the
// traversal's standing places, with the jetpack), so rock the camera never
// shows is left out.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tests/content/screens/flat.h"
#include "tests/harness/harness.h"
#include "tests/harness/picture.h"
#include "tools/levels/reach/level_checks.h"

namespace screens {

inline constexpr int kScreenW = 320, kScreenH = 180;

struct Score {
    double flat = 0;          // 0..1
    uint32_t flatColour = 0;  // 0x00BBGGRR
    int flatX = 0, flatY = 0;  // a pixel of that region
    double repeat = 0;        // 0..1
    double wall = 0;          // 0..1
    int kinds = 0;
    int things = 0;
};

// Scores a picture whose top-left shows world pixel (left, top).
Score score(const harness::Picture& picture, int32_t left, int32_t top);

// A place of a level: the camera centre asked for and the one shown.
struct Place {
    int level = 0;
    int index = 0;          // in the walk over the level
    int32_t x = 0, y = 0;   // asked for (camera centre)
    int32_t left = 0, top = 0;  // the screen's top-left in the world, as shown
    bool seen = false;      // the player can stand on this screen
    Score score;
    std::vector<std::string> kindNames;
};

// The camera centres of a level one screen apart, row by row (the grid of
// the live-records walk).
std::vector<Place> grid(int level, int32_t widthPx, int32_t heightPx);

// The functions of the screens probe, found in the loaded module.
struct Probe {
    void (*enter)(int32_t) = nullptr;
    bool (*stands)(int32_t) = nullptr;
    void (*look)(int32_t, int32_t) = nullptr;
    void (*camera)(int32_t*) = nullptr;
    int32_t (*things)(const char**, int32_t) = nullptr;
    void (*arrive)(int32_t) = nullptr;    // travel to a level point
    void (*player)(int32_t*) = nullptr;   // the player's body (x, y, w, h) and whether he is on the floor
    bool bind(const char* modulePath);
};

// Sends the game to the level (`enter`) and waits (in frames) until it
// stands there (`stands`) and has settled.
enum class Entry { stands, handsOver, never };
Entry enterLevel(harness::Session& session, void (*enter)(int32_t), bool (*stands)(int32_t), int level);
inline Entry enterLevel(harness::Session& session, const Probe& probe, int level) {
    return enterLevel(session, probe.enter, probe.stands, level);
}
// Shows the place: the camera held there for a few frames, then the picture
// taken and scored. The place's left/top and score are filled in.
harness::Picture shoot(harness::Session& session, const Probe& probe, Place& place);

// The standing places' test: whether a standing place lies on the screen.
using StandsOn = std::function<bool(int32_t left, int32_t top)>;

// Walks a level: enters it, shows every place of its grid in turn and hands
// each (with its picture, `seen` filled in from standsOn) to onPlace. The
// level's entry is returned; the places are walked only when it stands.
using OnPlace = std::function<void(Place& place, harness::Picture& picture)>;
Entry walkLevel(harness::Session& session, const Probe& probe, int level, int32_t widthPx, int32_t heightPx,
                const StandsOn& standsOn, const OnPlace& onPlace);

// A level description's own word on screens meant to be flat: "flat c0 r0 c1
// r1 <why>" lines of its .level file (cells). A place is excused when its
// screen's centre lies in such a rectangle.
using Excuse = levelchecks::CellRect;
std::span<const Excuse> excuses(const levelchecks::LevelCheck& check);
const Excuse* excused(std::span<const Excuse> list, const Place& place);

// Pictures.
// A small copy (1/scale each way) of a picture.
harness::Picture shrink(const harness::Picture& picture, int scale);
// A frame of `thickness` pixels around the rectangle, in `colour`.
void frame(harness::Picture& picture, int x, int y, int w, int h, int thickness, uint32_t colour);
// Pastes `small` with its top-left at (x, y).
void paste(harness::Picture& into, const harness::Picture& small, int x, int y);

}  // namespace screens
