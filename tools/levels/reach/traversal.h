// A search over the player's movement through a level's cells: from the
// starts, standing places are joined by walks, falls and jumps simulated with
// the world's own collision (the run speed, the plain and the jet jump, the
// air control and gravity of the player's physics), until no new place is
// found. It answers which targets the player can touch.
//
// Not modelled: actors that carry or block the player (lifts, platforms,
// closed trapdoors, gates), conveyors (but on request), ice, knockback; spawn hooks that
// write cells at open are applied (rocks, obsidian and fixed death rays are
// solid, breakable blocks are taken as shot away).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "systems/leveldata.h"
#include "tools/levels/reach/level_checks.h"

namespace levelreach {

// The player's body (pixels) and run speed (24.8) in the one-player normal
// form, as the search flies him.
inline constexpr int32_t kBodyW = 14, kBodyH = 27;
inline constexpr int32_t kRunSpeed = 512;

struct Stand {
    int32_t x;     // body left, pixels
    int32_t feet;  // body bottom, pixels
    bool operator==(const Stand&) const = default;
};

// How a trajectory is flown: the run direction on the ground and in the air
// (by air frame), the jump and when Jump is let go.
struct Plan {
    int32_t dir = 0;          // -1, 0, 1: held first
    int32_t walkFrames = 0;   // frames run on the ground before anything else
    int32_t jump = 0;         // 0 none, 1 plain, 2 jet
    int32_t startVx = 0;
    int32_t airPattern = 0;   // 0 hold dir; 1 dir then let go; 2 still then dir; 3 dir then back
    int32_t release = -1;     // air frame Jump is let go, -1 never
    int32_t jetAfterFall = -1;  // air frame of a jet blast after walking off a ledge
};


// The keys of a frame of a hop, as flown: a direction and whether Jump is held.
inline constexpr uint8_t kKeyLeft = 1, kKeyRight = 2, kKeyJump = 4;

// One hop of a route: from a standing place, the plan flown and the keys it
// holds frame by frame, to the standing place where it lands.
struct Hop {
    Stand from;
    Plan plan;
    Stand to;
    std::vector<uint8_t> keys;
    std::vector<Stand> flown;  // where the body is after each frame of the keys (RouteOptions::flown)
};

// A hop found by the search (or, from == to, standing still), by the
// indices of its stands, with the targets it touches on its way.
struct Link {
    int32_t from, to;
    std::vector<int32_t> touched;
};

struct Result {
    std::vector<bool> reached;  // per target of the level's check
    std::vector<Stand> stands;  // every standing place found
    std::vector<Link> links;    // when asked for: every hop found between them
};

// Where the search sees the body (its top-left, pixels): at every start and
// after every frame it flies.
using BodySeen = std::function<void(int32_t left, int32_t top)>;

// Loads the level's cells into the world's live map as the search sees them:
// with the cells the spawn hooks write as the level opens (rocks, obsidian,
// death rays), but for the blocks the description marks separate.
void loadLevel(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check);

// Loads the level (loadLevel) and searches it with the given jump (jet
// false: the plain jump).
// With `belts` the conveyors carry the player as the game's do (pushing
// him along on them, the push dying away once he is off), as in the
// mines, whose belts run; without, they are plain floor.
// With `links` the hops are kept too (which places lead where, and what
// is touched on the way); `onBody` is told every place the body passes.
Result explore(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check, bool jet, bool belts = false,
               bool links = false, const BodySeen& onBody = {});

// A walk over the level loaded (loadLevel) with one direction held, as a
// player holds it: from a standing place, running along the floor, off its
// ledges and on from where he lands, with the search's physics (belts are
// plain floor). `step` is told where he is after every frame (his body's
// left and its bottom), his speed across (24.8) and whether he stands on
// something; it ends the walk by answering false.
enum class WalkEnd {
    stopped,  // standing, something solid keeps him from moving on
    hurt,     // he walked or fell into what hurts, or into a liquid
    ended,    // `step` ended it
};
struct Walked {
    WalkEnd end;
    Stand at;  // where he is when it ends
};
Walked walk(Stand from, int32_t dir, const std::function<bool(const Stand& at, int32_t vx, bool onFloor)>& step);

// How route() may go: the cells under `shut` solid (what actors close, such
// as shut trapdoors) and those under `open` empty (blocks the player has
// broken); with `standIn` the way ends standing in the goal (where a player
// must stand to talk), not only touching it on the way; with `firmLandings`
// every hop lands with the ground under the body's middle (on the very edge
// of a ledge the game's landing may come out a pixel or two off, and over).
struct RouteOptions {
    std::span<const levelchecks::Rect> shut = {};
    std::span<const levelchecks::Rect> open = {};
    bool standIn = false;
    bool firmLandings = false;
    std::span<const levelchecks::Rect> hurt = {};  // cells taken as spikes (a margin kept from the real ones)
    // Cells no way may touch from any side: neither stood on nor run or
    // fallen against (what kills at a touch, where no wall stands).
    std::span<const levelchecks::Rect> deadly = {};
    bool belts = false;  // the belts carry him (as explore()'s `belts`)
    // With firmLandings: nor over a cell that hurts (spikes, or a margin
    // kept from them), where a landing that comes out a pixel off is on them.
    bool firmOffSpikes = false;
    bool flown = false;  // each hop keeps where the body is after each frame (Hop::flown)
};

// The fewest hops from a standing place until the player's body touches the
// goal (pixels), searched as explore() does, the way `options` say; empty
// when no way is found. The last hop touches the goal on its way (or stands
// in it, with no keys). The hops are flown as the game plays keys: each
// starts and ends at rest (its keys end with the frames of slowing down),
// and with the jetpack every jump from the floor is the jet's.
std::vector<Hop> route(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check, Stand from,
                       const levelchecks::Rect& goal, bool jet, const RouteOptions& options = {});

// The same search towards several goals at once: the fewest hops until the
// body touches any of them, and which (`goal` -1 and no hops when none is
// reached). The nearest of a set of places (the shards of a gallery, the
// ore to drill) in one search.
struct Way {
    int goal = -1;
    std::vector<Hop> hops;
};
Way routeToAny(const systems::levels::LevelData& level, const levelchecks::LevelCheck& check, Stand from,
               std::span<const levelchecks::Rect> goals, bool jet, const RouteOptions& options = {});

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
