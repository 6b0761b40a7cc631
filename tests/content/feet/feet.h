// The feet census: every character and creature of every level, made to
// stand through the real game module (the feet probe in the headless
// harness), must show its drawn feet on the floor under it. What counts is
// the picture: the sprite entries the actor's own draw wrote, painted by the
// runner's scanline renderer over an empty backdrop; the lowest row with a
// painted pixel is where its feet are. The floor is the top of the first
// solid or one-way cell (or the slope's surface) under those feet or under
// the body's centre, as the game's world reads it, or of a platform actor
// (a lift) there. The feet stand on it when they meet it: their lowest row
// is the floor's top row or the row just above it (kHighest, kLowest).
// A frame with no floor near the feet is passed over only for a reason the
// finding names (nothing drawn; in the air by its own motion; on its way off
// a ledge as it walks); any other is a fault (feet in a floor too thin to
// find, or drawn over nothing, or a body hanging still in the air), and so
// is a character judged in no frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "abi/velmo_abi.h"
#include "tests/content/feet/stands.h"
#include "tests/harness/harness.h"
#include "tests/harness/picture.h"

namespace ruvo {
struct ScanlineRenderer;
}

namespace feet {

// Frames a character or creature is given to settle after it is made (to
// land where it was placed), and the frames over which its feet are
// measured: an idle loop or a walk cycle, and a creature's rest between two
// hops. The lowest its feet come against the floor in them counts.
inline constexpr int kSettleFrames = 8;
inline constexpr int kMeasureFrames = 48;
// Where drawn feet meet a floor: their lowest painted row on the row just
// above the floor's top row (a picture that rests on the floor, as the
// characters are drawn) or on its top row (one drawn a pixel into it, as
// most creatures are). The window
// holds those two rows alike, so it is centred on the line where feet and
// floor meet: a character sunk 2 px into its floor leaves it as surely as
// one raised 2 px over it, whichever of the two rows its feet rest on.
// (Rows are counted from the floor's top row, down.)
inline constexpr int kHighest = -1, kLowest = 0;
// A character a script sends on its way is measured once it has stood still
// for kStillFrames frames after it moved, or for kWaitFrames frames without
// moving (it was there already); one still on its way after kWalkFrames
// frames has not stopped.
inline constexpr int kStillFrames = 16;
inline constexpr int kWaitFrames = 60;
inline constexpr int kWalkFrames = 1500;
// A character whose line alone says it lives off the floor, yet that stays
// still with its feet less than this over the floor, is one set down a little
// high: it flies, swims, hangs or sits nowhere but in its line.
inline constexpr int kClear = 8;

// The functions of the feet probe, found in the loaded module.
struct Probe {
    void (*enter)(int32_t) = nullptr;
    bool (*stands)(int32_t) = nullptr;
    int32_t (*spawn)(int32_t) = nullptr;
    void (*follow)(int32_t) = nullptr;
    int32_t (*sprites)(int32_t, uint32_t*, int32_t) = nullptr;
    bool (*body)(int32_t, int32_t*) = nullptr;
    void (*move)(int32_t, int32_t, int32_t) = nullptr;
    void (*camera)(int32_t*) = nullptr;
    int32_t (*floor)(int32_t, int32_t, int32_t, int32_t, bool*) = nullptr;
    void (*remove)(int32_t) = nullptr;
    int32_t (*scriptPlaces)() = nullptr;
    bool (*scriptPlace)(int32_t, int32_t*, const char**, const char**, const char**, bool*) = nullptr;
    int32_t (*scriptMake)(int32_t) = nullptr;
    const char* (*scriptFaults)() = nullptr;
    void (*plant)(bool) = nullptr;
    int32_t (*followed)() = nullptr;
    const char* (*kind)(int32_t) = nullptr;
    int32_t (*levelOf)(const char*) = nullptr;
    bool bind(const char* modulePath);
};

// A sprite entry's three attribute words, as the game wrote them.
struct Entry {
    uint32_t attr0, attr1, attr2;
};

// The pixels the entries paint on the screen, found by painting them twice
// over backdrops of two colours (a pixel that keeps its colour is painted).
struct Painted {
    int width = 0, height = 0;
    std::vector<uint8_t> opaque;  // row by row
    bool any = false;
    int top = 0, bottom = 0;      // the first and last painted rows
    bool at(int x, int y) const { return opaque[static_cast<size_t>(y) * width + x] != 0; }
};

class Painter {
public:
    Painter();
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    // Paints the entries with the block's palettes, sprite tiles, matrices and
    // sprite mapping, nothing else on the screen.
    Painted paint(const hw::SharedHardwareBlock& block, const std::vector<Entry>& entries);
    // The pixels a background layer (0..3) paints on the screen, alone, with
    // the registers the game set in the last frame (its control, offsets and
    // matrices).
    Painted paintLayer(const hw::SharedHardwareBlock& block, int layer);
    // The lines first..last of the screen as the runner's renderer paints the
    // block with `oam` for its sprite table, the layers' registers as the
    // game set them and only what `dispcnt` shows, over the backdrop colour
    // (the rest of the picture is left as it was), colours only.
    harness::Picture picture(const hw::SharedHardwareBlock& block, const uint8_t* oam, uint16_t dispcnt,
                             uint16_t backdrop, int first, int last);
    // The block's sprite table (its matrices with it), every entry hidden but
    // `entries`.
    static std::vector<uint8_t> tableOf(const hw::SharedHardwareBlock& block, const std::vector<Entry>& entries);
    // The block's sprite table with `entries` hidden (every entry that holds
    // the words of one of them).
    static std::vector<uint8_t> tableWithout(const hw::SharedHardwareBlock& block, const std::vector<Entry>& entries);
    // The block's display control with only the layers `shown` (its bits 8..12) on.
    static uint16_t showing(const hw::SharedHardwareBlock& block, uint16_t shown);

private:
    // The pixels painted the same over two backdrops, in lines first..last.
    Painted opaqueIn(const hw::SharedHardwareBlock& block, const uint8_t* oam, uint16_t dispcnt, int first, int last);
    std::unique_ptr<ruvo::ScanlineRenderer> renderer_;
    std::vector<uint32_t> output_;
};

// One frame's look at the feet, in world pixels: the lowest painted row and
// the floor under it, the nearest of the floors under that row's painted
// pixels and under the body's centre column.
struct Feet {
    bool there = false;           // the actor was still there
    int32_t body[4] = {};         // its body then: x, y, w, h (pixels)
    bool drawn = false;
    int32_t row = 0;              // the lowest painted row
    int32_t left = 0, right = 0;  // its painted pixels' extent
    bool floorFound = false;
    int32_t floor = 0;            // the floor's top row
    // How far the lowest painted row lies below the floor's top row (above
    // it when negative).
    int32_t offset() const { return row - floor; }
    // Whether they meet the floor (kHighest..kLowest).
    bool meetsFloor() const { return offset() >= kHighest && offset() <= kLowest; }
};

// Where the feet lie against their floor, in the words that follow those
// naming them: " lies 3 px below the floor's top row 1104, in the floor",
// " lies 2 px above …, in the air", " is (rests on) the floor's top row …".
std::string againstFloor(const Feet& d);

// Looks at the feet of the actor in the slot after the frame just run: its
// body, its entries painted, their lowest row, the floor under it (searched
// from 12 pixels above the feet down to 64 pixels below them).
Feet look(harness::Session& session, const Probe& probe, Painter& painter, int32_t slot);

// What the census found for one stander. A character stands when the
// lowest its drawn feet come against the floor under it meets the floor
// (kHighest..kLowest). One without an excuse must stand. One its
// own line excuses must not (the excuse is not needed) and must not stay
// still just over its floor (kClear). One its kind's line excuses may do
// either: the line holds when some character of the kind is off its floor
// (kindExcuses).
struct Finding {
    int level = 0;
    Stander stander{};  // entity -1: a place a script puts the character at
    bool ok = false;
    bool stands = false;  // measured, and its feet on its floor
    std::string what;     // the failure, or how it stands
    // The screen at the frame measured, when WENDLE_FEET_PICTURES is set.
    harness::Picture screen;
};

// What the census's own checks change of a level's standers: only those of
// the kind named, each moved down by `lower` pixels once it has settled (up
// when negative), each excused by its own line with `excuse`.
struct Altered {
    const char* only = nullptr;
    int lower = 0;
    const char* excuse = nullptr;
    // The census's plants (places whose characters the list makes or places
    // outside a step) stand for the scripts' places.
    bool plants = false;
};

// The census of one level: enters it and measures each stander, excused or
// not.
std::vector<Finding> censusOfLevel(harness::Session& session, const Probe& probe, Painter& painter, int level,
                                   const Altered& altered = {});

// The places of one level that the story's scripts put characters at (the
// feet probe's list, each character made by its script's own steps and, when
// the script sends it on its way, measured once it has stopped), each held
// to its own excuse, else to its kind's line; `altered` as for a level's
// standers.
std::vector<Finding> censusOfScriptPlaces(harness::Session& session, const Probe& probe, Painter& painter, int level,
                                          const Altered& altered = {});
// How many places the probe lists.
int scriptPlaceCount(const Probe& probe);

// An excuse of the kind table (a kind's line, or its line for the entities
// that set a field) and whether it is needed: a character it excuses was
// seen off its floor. The characters of each line are measured, level by
// level, only until one is.
struct KindExcuse {
    int32_t line;
    const char* kind;
    const char* excuse;
    bool needed = false;
    std::string seen;  // the one off its floor, or what every one did
};
std::vector<KindExcuse> kindExcuses(harness::Session& session, const Probe& probe, Painter& painter);

}  // namespace feet
