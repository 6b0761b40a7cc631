// The temple song's bells: at fixed moments of the temple's hub songs a bell
// rings at its pitch and every small bell of that bell's number swings once,
// but only for the bells whose quest is done. One system record
// (totummyBellsSys, order 100), opened by the temple level's show.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

#include "drune/systems.h"

namespace systems::totummybells {

inline constexpr int kBells = 3;
inline constexpr int kEvents = 62;
inline constexpr uint16_t kNone = 0xFFFF;

struct Event {
    float time;  // song seconds
    uint16_t value;  // note 0..4
};

// Event i lies in period i / 5 (40/7 s long) at one of five offsets.
constexpr Event makeEvent(int i) {
    constexpr double kOffsets[5] = {0.0, 5.0 / 7.0, 15.0 / 14.0, 30.0 / 7.0, 5.0};
    constexpr uint16_t kValues[5] = {3, 0, 1, 2, 4};
    return {static_cast<float>((i / 5) * 40.0 / 7.0 + kOffsets[i % 5]), kValues[i % 5]};
}
template <int... I>
constexpr auto makeEvents(std::integer_sequence<int, I...>) {
    return std::array<Event, sizeof...(I)>{makeEvent(I)...};
}
inline constexpr auto Events = makeEvents(std::make_integer_sequence<int, kEvents>{});

inline constexpr uint16_t bellsByVal[5] = {1, 2, 1, 0, 0};
inline constexpr int32_t ratesByVal[5] = {707, 841, 944, 1060, 1261};
// The finished-quest bit of each bell.
inline constexpr uint16_t bellQuests[kBells] = {66, 65, 64};
inline constexpr uint16_t kBellSound = 17;
inline constexpr int32_t kBellVolume = 57;

struct TotummyBellsSys : drune::systems::System {
    uint16_t pendingValue;  // the note to sound; kNone
    uint8_t ringMask;       // bit b: bell b rings this frame
};

struct State {
    TotummyBellsSys* totummyBellsSys = nullptr;
    float lastTime = 0;
    float curTime = 0;
    int64_t i = 0;  // the next event
    bool operator==(const State&) const = default;
};
extern State state;

// Bit b of the ring mask (0 without the system).
bool smallBellImpulse(int64_t bell);

void moduleInit();

}  // namespace systems::totummybells

void openTotummyBellsSys();
