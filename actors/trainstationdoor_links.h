// What the train station's visual asks of the trains' doors: open, close,
// whether they have finished, whether the player closed them by hand, and
// their livery colours. Stand-ins until the door system lands: a door opens
// and closes at once, the calls are counted for tests and a test may say
// that the player closed the door.
#pragma once

#include <cstdint>

namespace actors::trainstationdoor {

void trainDoorOpen();
void trainDoorOpenImmediate();
bool trainDoorOpenComplete();
void trainDoorClose();
bool trainDoorCloseComplete();
// Returns and clears the manually-closed flag.
bool trainDoorIsManuallyClosed();
void trainDoor_setToGreen();
void trainDoor_setToPurple();
// Whether the door system is open (trainStationDoorSys not nil).
bool trainDoorSystemOpen();

namespace standin {
enum Call : uint8_t { dcOpen, dcOpenImmediate, dcClose, dcGreen, dcPurple, kCallCount };
struct State {
    int calls[kCallCount] = {};
    bool open = false;            // the door stands open
    bool manuallyClosed = false;  // set by tests: the player closed it
    bool operator==(const State&) const = default;
};
extern State state;
}  // namespace standin

void moduleInit();

}  // namespace actors::trainstationdoor
