// The mission results scene of two-player play (MultiplayerMissionResults):
// after the end door, both figures, an award banner for each player and a
// panel with the mission's number, the run's time, the par and best times,
// the mission's pawstars and the other route's mark; a key press of player 0
// hands over to the title through a soft reset.
//
// So far: the states and their times, the panel's layout and formats, and
// the hand-off.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scenes::mpmissionresults {

enum ResultsState : uint8_t {
    rsBackdropIn = 0,
    rsDogsIn = 1,
    rsAccoladesShow1 = 2,
    rsAccoladesShow2 = 3,
    rsAccoladesHide = 4,
    rsResultsIn = 5,
    rsResultsShow = 6,
    rsResultsOut = 7,  // never entered
    rsFadeOut = 8,
};
// The state's name as the log shows it ("State: " and the name).
const char* stateName(uint8_t state);
// The state the timer (seconds since the backdrop began to close) leads to
// from `state`: each of the first states lasts until its time is past;
// ResultsShow waits for a key and the last two for nothing.
uint8_t stateAfter(uint8_t state, double seconds);

inline constexpr uint32_t kLongestShownTime = 21599940;  // 99:59:59, frames

// A run's time as "hh:mm:ss" (at most 99:59:59); in Arabic the seconds come
// first and each number's digits are reversed, so that it reads right to left.
void formatRunTime(char* out, size_t size, uint64_t frames, bool arabic);
// `text` with its "%s" replaced by `value` (a text without one is copied).
void fillIn(char* out, size_t size, const char* text, const char* value);

// The mission number's two digits (of id + 1, "%02d") on the panel: each
// digit's value and its x relative to the panel; a 1 is narrower.
struct MissionDigits {
    int first, second;  // 0..9
    int32_t firstX, secondX;
};
inline constexpr int32_t kMissionDigitsY = 47;
MissionDigits missionDigits(uint64_t missionId);

// The row of a mission's pawstars on the panel: the spacing and the first
// icon's x relative to the panel.
int32_t pawstarSpacing(int64_t count);
int32_t firstPawstarX(int64_t count);

// After the results' fade: the mission's number (id + 1) and whether player 0
// plays by the keyboard alone go into the two words the title reads after the
// reload (0x210 and 0x212), and the game asks for a soft reset.
void handOff(uint64_t missionId);

}  // namespace scenes::mpmissionresults
