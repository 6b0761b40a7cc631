// The card that opens each prison day: the day's number on a plaque over
// the cell wall for 200 frames (the last 50 fading out), then cell B, where
// the day begins (scripts/lunarpenscripts.h: BeginPrisonDay). Showing it
// also moves the day: the first card of a game makes day 1 and puts the
// player in the prison outfit; every card from day 2 on opens the cell
// door in the morning.
#pragma once

#include <cstdint>

#include "drune/labels.h"
#include "drune/scenes.h"

namespace scenes::prison_day {

inline constexpr int16_t kCardFrames = 200;
inline constexpr int16_t kFadeFrames = 50;
inline constexpr int kCaptionBytes = 64;

struct State {
    bool hasShownDay = false;  // a card was shown since the module started
    int16_t timer = 0;         // frames left on the card
    drune::labels::Label label = {};
    char caption[kCaptionBytes] = {};
    bool operator==(const State&) const = default;
};
extern State state;

extern const drune::scenes::SceneObj PrisonDay;

// The day's caption in the language (its number in reading order; the
// right-to-left label lays it down so in Arabic); true when it had to be cut
// to the buffer.
bool formatCaption(char (&out)[kCaptionBytes], uint16_t day, uint8_t language);

void moduleInit();

}  // namespace scenes::prison_day
