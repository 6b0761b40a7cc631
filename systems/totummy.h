// The temple's totem puzzle: one or two sets (A and B) of three components
// that the clockwork keys turn a quarter turn at a time. A set's code is its
// three positions as a 6-bit number (component 2 x 16 + component 1 x 4 +
// component 0); when every active set shows its target code the room's
// completion script runs, once a visit (never when the puzzle was solved on
// an earlier visit). Four auxiliary counters step with the keys for the
// temple hands.
//
// One system record (totummySys, order 100), opened by the puzzle rooms'
// show procedures with the level id: the initial positions come from the
// level's totem component entities (kind 97: parameter bits 10-11 the
// component, 12-13 the set, 14-15 the position).
#pragma once

#include <cstdint>

#include "drune/systems.h"

namespace systems::totummy {

inline constexpr int kSets = 2, kComponents = 3, kCounters = 4;
inline constexpr int kPuzzles = 6;
// Frames a turning component shows each animation frame.
inline constexpr int64_t kFrameTime = 3;

struct Component {
    int64_t state;      // 0..3: the quarter turn it is going to
    int64_t solution;   // 0..3
    int64_t frame;      // 0..15; at rest: state x 4
    int64_t timer;
    int64_t direction;  // -1 or 1
    int64_t bump;       // the direction for the 3 updates after a turn ends, else 0
    uint8_t solved;     // at rest on its solution
};

struct TotemSet {
    Component components[kComponents];
    int64_t code;
};

struct AuxCounter {
    int64_t state;
    int64_t maximum;
    uint8_t refresh;
};

struct TotummySys : drune::systems::System {
    TotemSet sets[kSets];
    AuxCounter counters[kCounters];
    uint8_t setActive[kSets];
    int64_t solution[kSets];  // 6-bit codes
    int64_t puzzleNumber;     // 1..6, 0 none
    uint8_t solutionSet;
    uint8_t completionHandled;
    uint8_t turnSoundPlayed;  // this frame
};

struct State {
    TotummySys* totummySys = nullptr;
    bool operator==(const State&) const = default;
};
extern State state;

inline constexpr uint16_t kTurnSound = 160;

void setTotummyPuzzleNumber(int64_t puzzle);
void setPuzzleSolution(bool setAActive, bool setBActive, int64_t solutionA, int64_t solutionB);
void totummyTurnLeft(int64_t set, int64_t component, int64_t delay);
void totummyTurnRight(int64_t set, int64_t component, int64_t delay);
void totummyAuxControl(int64_t counter, int64_t delta);
int64_t getTotummyCode(int64_t set);
bool checkPuzzleSolved();
int64_t getTotummyAnimFrame(int64_t set, int64_t component);
int64_t getTotummyBump(int64_t set, int64_t component);
bool checkTotummyComponentSolved(int64_t set, int64_t component);
bool getTotummyAnimFrameDirty(int64_t set, int64_t component);
void setTotummyAuxMaxState(int64_t counter, int64_t maximum);
int64_t getTotummyAuxState(int64_t counter);
bool getTotummyAuxRefresh(int64_t counter);
void setTotummyAuxRefresh(int64_t counter, bool refresh);

void moduleInit();

}  // namespace systems::totummy

void openTotummySys(int32_t levelId);
