// The page a second copy of the game shows when another copy, started
// earlier, already holds the save folder: it says so and, once the player
// confirms, the program ends. This copy writes nothing into the folder, so
// the other copy's saves stay as it made them.
#pragma once

#include <cstdint>

#include "drune/scenes.h"
#include "scenes/messagepage.h"

namespace scenes::savefolderinuse {

extern const drune::scenes::SceneObj SaveFolderInUse;

enum Step : uint8_t {
    stStart = 0,    // black: the page is put up
    stShown = 1,    // waiting for confirm or cancel
    stLeaving = 2,  // fading out
    stDone = 3,     // the program was asked to end
};

struct State {
    int64_t timer = 0;  // +1 each update
    Step step = stStart;
    messagepage::Page page = {};
    bool operator==(const State&) const = default;
};
extern State state;

void moduleInit();

}  // namespace scenes::savefolderinuse
