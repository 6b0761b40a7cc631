// The daze stars: a ring of stars circling over a stunned head. The system
// owns one set of sprite tiles and one animation that every record shows, and
// draws at most two records. A stunned actor takes a record with create,
// writes the stars' world position into it every frame (and state 2 to make
// it blink), and gives it back with destroy.
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::dazefx {

enum DazeState : uint8_t {
    dsFree = 0,
    dsShown = 1,
    dsBlinking = 2,  // shown 4 frames, hidden 4, on the world's frame counter
};

struct DazeStar {
    uint8_t state;
    int32_t x, y;  // world pixels, the centre of the stars
    bool operator==(const DazeStar&) const = default;
};

inline constexpr int kRecords = 2;
inline constexpr int64_t kFrames = 7;

struct State {
    drune::systems::System* dazeFxSys = nullptr;
    DazeStar dazes[kRecords] = {};
    int64_t next = 0;        // the record the next create takes
    uint16_t count = 0;      // records handed out and not given back
    int64_t animTimer = 0;   // frames left of the current picture
    int64_t animFrame = 0;   // 0..6
    bool repaint = false;    // copy the current picture at the next draw
    uint32_t attr0 = 0, attr1 = 0, attr2 = 0;  // the 32 x 32 template
    bool held = false;       // tiles and palette taken
    // Handed to a holder while both records are held: written, never drawn.
    DazeStar spare = {};
    bool spareLogged = false;
    bool operator==(const State&) const = default;
};
extern State state;

void open();
// A record for a new holder, shown.
DazeStar* create();
// Gives the holder's record back and empties the holder; nothing for an
// empty holder.
void destroy(DazeStar** holder);

void moduleInit();

}  // namespace systems::dazefx

void openDazeFxSys();
