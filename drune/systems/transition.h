// Transitions: one at a time, a palette fade or an iris (the circular
// window) closes the screen to black or opens it, then calls its completion
// procedure, which may start the next transition.
#pragma once

#include <cstdint>

#include "drune/systems.h"
#include "drune/types.h"

namespace drune::systems::transition {

enum TransitionKind : uint8_t { tkFade = 0, tkCircle = 1, tkLimitedCircle = 2 };

struct Transition : System {
    int32_t limit;  // 24.8 radius at which a limited opening is complete
    bool closing;   // ends on a black screen
    void (*onDone)();
};

struct TransitionState {
    Transition* transitionSys = nullptr;
    uint8_t transitionKind = tkFade;  // kind of the last transition, kept after it ends
    bool operator==(const TransitionState&) const = default;
};
extern TransitionState state;

inline constexpr auto& transitionSys = state.transitionSys;
inline constexpr auto& transitionKind = state.transitionKind;

// Each does nothing while a transition runs (its onDone is then never called).
void closingFade(int32_t speed, void (*onDone)());
void openingFade(int32_t speed, void (*onDone)());
void closingCircle(void (*onDone)());
void closingCircle(void (*onDone)(), types::Vec2i point);
void openingCircle(void (*onDone)());
void limitedOpeningCircle(void (*onDone)(), int32_t radius, const types::Vec2i* followed);

void moduleInit();

}  // namespace drune::systems::transition

// The general form behind the named ones (fades at speed 25); false when a
// transition already runs.
bool openTransitionSys(uint8_t kind, bool closing, void (*onDone)());
