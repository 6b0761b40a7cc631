// A popup stands in front of the scene it opens over: while one shows, no
// sprite the scene draws covers it. At the end of each frame's draws the
// popup's own sprite entries (what its draw put in the table, its key icons
// included) move to the front of the table, so that they lie over every
// other sprite and none of their clear pixels lends its priority to a
// sprite under them; every other entry of priority 0 takes priority 1,
// behind the popup's layer (background 0, priority 0) and still in front of
// every background of the scene, as it was. The dialogue box is not a popup
// (the characters who speak stand above it), nor is the world map's location
// panel (it stands over the map, its emblems are sprites of the map's).
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "korri/kit/oam.h"

namespace systems::overlay::popupfront {

struct State {
    // The popup's entries of this frame, [ownFirst, ownEnd); empty while no
    // popup shows.
    int64_t ownFirst = 0, ownEnd = 0;
    // Where the popup's draw began: the table's next entry and the number of
    // key icons queued.
    int64_t drawFirst = 0;
    int drawIcons = 0;
    drune::systems::System* frontSys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

// Around the current overlay's draw: before it, and after it with whether a
// popup shows (its key icons queued since are written into the table at
// once, among its own entries).
void beginOwn();
void endOwn(bool popupShows);

// The table's rule: entries [used, end) were drawn this frame, the popup's
// [ownFirst, ownEnd) among them (empty: nothing happens). The popup's move
// to the front (the lowest indices) and the others follow, each group in
// its order; the others of priority 0 take priority 1. Only the three
// attribute words move: the fill words hold the matrices.
void bringForward(OBJ_ATTR* table, int64_t used, int64_t end, int64_t ownFirst, int64_t ownEnd);

// Opens the system that applies the rule after every other draw (order 252),
// beside the overlay system; nothing when it is open.
void open();

void moduleInit();

}  // namespace systems::overlay::popupfront
