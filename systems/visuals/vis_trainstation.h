// The train station: a far hall scrolling slowly and, on one layer, either
// light shafts in the room before the station is repaired or the trains. Two
// trains, purple and green, run along wrapping 2048-pixel lines, brake into
// their platforms, open and close their doors and leave again; the shown one
// is the train picture behind a window exactly the train's size on screen.
#pragma once

#include <cstdint>

#include "systems/visuals/framework.h"

void openVis_station_sys();

namespace systems::visuals::vis_trainstation {

struct Train {
    int32_t pos = 0;       // 24.8: x of the train's left edge on its line, 0..2048 pixels
    int32_t topY = 0;      // 24.8: the top of the train picture, 111 pixels above the track
    uint8_t stopping = 0;  // 1: stop at the platform
    int32_t speed = 0;     // 24.8 per frame
    uint8_t phase = 0;     // 0 cruise, 1 approach, 2 brake, 3 stopped, 4 opening, 5 open, 6 closing
    int64_t timer = 0;     // frames stopped before the doors open
    int32_t dir = 0;       // cruising speed, +1024 or -1024
    int32_t stopX = 0;     // 24.8: pos at the platform
    int32_t trackY = 0;    // 24.8: the platform's height
    int32_t motion = 0;    // 0..256: 256 cruising, 0 standing
    bool operator==(const Train&) const = default;
};

enum Phase : uint8_t { tpCruise, tpApproach, tpBrake, tpStopped, tpOpening, tpOpen, tpClosing };

struct State {
    System* vis_station_sys = nullptr;
    uint8_t state = 0;          // layer state 0..7: 3 lights shown, 6 trains shown, 7 nothing
    int32_t fadeAmount = 0;     // 0..256, the light shafts' strength
    uint8_t canShowLights = 0;  // 0 in the second character's mission save
    Train trainPurple{};
    Train trainGreen{};
    bool operator==(const State&) const = default;
};
extern State state;
extern const SystemProcs vis_station_sys_Procs;

// Scripts: a train's position (24.8) and whether it should stop.
void setPos(Train& train, int32_t pos);
void setStopping(Train& train, uint8_t flag);
// Puts a train at its platform with its doors open, to stay.
void moveToStop(Train& train);
// The level's show, after the visual opened: the train of the platform the
// player arrives on stands there.
void trainStationCustomOpen();

// The trains' starting records.
void init();
// One stage of the layer states.
void step();
// One frame of a train.
void updateTrain(Train& train);
// The open step.
void opened(System* sys);

void moduleInit();

}  // namespace systems::visuals::vis_trainstation
