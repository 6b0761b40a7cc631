/*
 * Keeps a single open flag in place of an animation: both opening calls set it, closing clears it,
 * and the two completion queries read it in opposite senses, so exactly one of them holds at any
 * moment.
 */
#include "actors/trainstationdoor_links.h"

#include "korri/modules.h"

namespace actors::trainstationdoor {

namespace standin {
constinit State state;
}  // namespace standin

namespace {
void count(standin::Call c) { ++standin::state.calls[c]; }
}  // namespace

void trainDoorOpen() {
    count(standin::dcOpen);
    standin::state.open = true;
}
void trainDoorOpenImmediate() {
    count(standin::dcOpenImmediate);
    standin::state.open = true;
}
bool trainDoorOpenComplete() { return standin::state.open; }
void trainDoorClose() {
    count(standin::dcClose);
    standin::state.open = false;
}
// True from the start, since the flag begins as false.
bool trainDoorCloseComplete() { return !standin::state.open; }
bool trainDoorIsManuallyClosed() {
    const bool closed = standin::state.manuallyClosed;
    standin::state.manuallyClosed = false;
    return closed;
}
void trainDoor_setToGreen() { count(standin::dcGreen); }
void trainDoor_setToPurple() { count(standin::dcPurple); }
// Stays false whatever the open flag says, even after trainDoorOpen.
bool trainDoorSystemOpen() { return false; }

void moduleInit() { standin::state = {}; }
WENDLE_MODULE(372, actors_trainstationdoor_links_standin, moduleInit)
WENDLE_MODULE_STATE(actors_trainstationdoor_links_standin, standin::state)

}  // namespace actors::trainstationdoor
