// The feet census's measure for the characters a played game holds: any
// actor of the game's pool on screen, whoever made it (a level's spawner, a
// script's step or a script's own code), looked at by look() with the
// census's window, between two frames of a game played through a probe that
// records what the actors draw (tests/content/feet/probe/played_probe.h).
// An actor is a character when its kind has a feet line in the kind table,
// or the census makes one of its kind at a script place;
// it is held as the census holds it: a character its kind's line says lives
// off the floor is not held to it; one its own line says so (its level
// record's, or that of the census's script places of its kind in its level,
// for one a script made) may stand or live off its floor, but not stay just
// over it (kClear); any other must meet its floor.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/content/feet/feet.h"

namespace feet {

// A character whose body has kept its height for this many frames stands
// (or hangs, sits, hovers) where it is; one whose body moved up or down
// more lately is on its way by its own motion (a jump, a fall, a flight, a
// swim) and its feet are not measured at that moment.
inline constexpr int kSteadyFrames = 8;

// The played probe's functions, found in the loaded module.
struct Played {
    Probe probe;  // its body, sprites, camera and floor: what look() reads
    int32_t (*actors)(int32_t*, int32_t) = nullptr;
    void (*measuring)(int32_t) = nullptr;
    const char* (*kind)(int32_t) = nullptr;
    int32_t (*steady)(int32_t) = nullptr;
    int32_t (*serial)(int32_t) = nullptr;
    bool (*madeAt)(int32_t, int32_t*) = nullptr;
    int32_t (*comingToRest)(int32_t, int32_t*, int32_t) = nullptr;
    int32_t (*entity)(int32_t) = nullptr;
    const char* (*rides)(int32_t) = nullptr;
    int32_t (*hero)(uint32_t*, int32_t) = nullptr;
    bool (*speaker)(int32_t*, const char**) = nullptr;
    int32_t (*speakerActors)(int32_t*, int32_t*, const char**, int32_t*, int32_t) = nullptr;
    int32_t (*line)() = nullptr;
    const char* (*nameTagRow)(int32_t, const char**) = nullptr;
    void (*plant)(const char*, int32_t, int32_t) = nullptr;
    bool bind(const char* modulePath);
};

// The census's script places (the feet probe's list, read from its module):
// the kind each makes (a character, whatever the kind table says), in its
// level, and its own excuse (empty: none): that place's character lives off
// its floor by design.
struct ScriptPlace {
    int level;
    std::string kind, excuse;
};
std::vector<ScriptPlace> scriptPlaces(const char* feetProbeModule);

// One actor on screen after the frame just run.
struct OnScreen {
    int32_t slot = -1;
    int32_t serial = 0;  // the actor's own number (a slot is used again)
    std::string kind;
    int32_t entity = -1;  // the level's record that made it; -1: a script did
    int32_t body[4] = {};
    bool character = false;  // its kind has a feet line, or a script place of the census makes it
    // "<way>: <reason>" that holds it off its floor, or none; `own`: its own
    // line's (its record's, or its script place's) rather than its kind's.
    std::string excuse;
    bool own = false;
};
std::vector<OnScreen> onScreen(const Played& played, int level, const std::vector<ScriptPlace>& places);
// Those a script made (not a level's record) whose bodies came to rest in
// the frame just run (their height kept for kSteadyFrames frames).
std::vector<OnScreen> cameToRest(const Played& played, int level, const std::vector<ScriptPlace>& places);

// The census's measure of one character's feet now: `measured` false when
// the moment does not measure it (its kind's excuse, its own motion, nothing
// of it drawn, its feet off the screen, a see-through projection, a ride on
// another actor); else `holds` whether it meets its floor as its excuse
// asks, or, held to its floor and off it, stands on the drawn top of one of
// the `others` (a character under it). `what` says which, in words.
struct Footing {
    bool measured = false;
    bool holds = false;
    bool outOfView = false;  // not measured: nothing of it drawn, or its feet off the screen
    std::string what;
};
Footing footing(harness::Session& session, const Played& played, Painter& painter, const OnScreen& actor,
                const std::vector<OnScreen>& others);

// The pixels an actor's entries (or the hero's, slot -1) paint on the screen
// now.
Painted painted(harness::Session& session, const Played& played, Painter& painter, int32_t slot);

// The pixels of the actor (or the hero, slot -1) that the frame the game drew
// shows: those its entries paint where the frame differs from the same frame
// drawn again without its entries (behind a layer drawn over it, under
// another sprite, or not drawn at all, a pixel is not shown). `alone` is what
// its entries paint by themselves.
Painted shownInFrame(harness::Session& session, const Played& played, Painter& painter, int32_t slot,
                     const Painted& alone);

}  // namespace feet
