// What every generated level module shares (tools/levelscenes writes one
// module a level from content/scenes/levels.txt): the steps of a level's
// show that are more than one call, and the trace of the steps a show ran,
// in order, which tests read.
//
// A level's show, in this order: free the sprite graphics, set the display,
// open the world (its conveyor mode and ship point), the animated tiles and
// the tile engine; player input, overlays, scripts, camera and player; the
// effect and prop systems of the fixed list (the optional ones the level
// names); the actor pool, the shard counter and the spawner; the late
// systems; snap the camera to the player and fill the map; the song; the
// visual condition and the area visual; one full spawner pass; the level's
// extra steps; a default opening transition when none runs.
#pragma once

#include <cstdint>

#include "drune/audio/music.h"

namespace output::scenes::tmpl {

inline constexpr int kTraceSteps = 96;

struct State {
    // The steps of the shows run since the trace was last cleared: the text
    // of each step's call.
    const char* trace[kTraceSteps] = {};
    int traceCount = 0;
    bool operator==(const State&) const = default;
};
extern State state;

void traceStep(const char* step);
void clearTrace();

// Steps 1 and 2: every sprite tile and palette freed; sprites on, with the
// one-dimensional tile mapping.
void freeSpriteGraphics();
void setDisplay();
void setConveyorMode(uint8_t mode);
// The level's map from the first video tile after its animated tiles.
void openTileEngine(int32_t levelId);
// Stores the chooser (or none) and, unless the player arrives at an altar,
// asks it for the song (none or song 0 fades the music out).
void setSongChooser(drune::audio::Music (*chooser)());
void setVisualCondition(uint32_t (*condition)());
void setReturnToShipMode(uint8_t mode);
// Opens a transition of the last kind, opening, unless one runs.
void openDefaultTransition();

void moduleInit();

}  // namespace output::scenes::tmpl

// One step of a generated show, hide or update: traced, then run.
#define LEVEL_STEP(...)                                  \
    do {                                                 \
        ::output::scenes::tmpl::traceStep(#__VA_ARGS__); \
        __VA_ARGS__;                                     \
    } while (0)
