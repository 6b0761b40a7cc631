// The mission results scene of two-player play (MultiplayerMissionResults):
// after the end door, both figures, an award banner for each player and a
// panel with the mission's number, the run's time, the par and best times,
// the mission's pawstars and the other route's mark; a key press of player 0
// hands over to the title through a soft reset.
//
// Entered from the backdrop's transition (the halves closed) it begins with
// the figures; entered straight it closes the backdrop first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "drune/labels.h"
#include "drune/scenes.h"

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

// A run's time as "hh:mm:ss" (at most 99:59:59), in every language: a right-
// to-left line lays a time down whole, left to right.
void formatRunTime(char* out, size_t size, uint64_t frames);
// `text` with its "%s" replaced by `value` (a text without one is copied).
void fillIn(char* out, size_t size, const char* text, const char* value);

// The panel's times for a mission: the run's (always left to right), then
// the par and the best time filled into their texts in the language. The
// best is the saved one, so after the run is stored a new best shows the
// run's own time.
struct PanelTimes {
    char run[16];
    char par[96];
    char best[96];
};
PanelTimes panelTimes(uint64_t missionId, uint64_t runFrames, uint8_t language);

// The mission number's two digits (of id + 1, "%02d") on the panel: each
// digit's value and its x relative to the panel; a 1 is narrower.
struct MissionDigits {
    int first, second;  // 0..9
    int32_t firstX, secondX;
};
inline constexpr int32_t kMissionDigitsY = 45;
MissionDigits missionDigits(uint64_t missionId);

// The row of a mission's pawstars on the panel: the spacing and the first
// icon's x relative to the panel.
int32_t pawstarSpacing(int64_t count);
int32_t firstPawstarX(int64_t count);

// After the results' fade: the mission's number (id + 1) and whether player 0
// plays by the keyboard alone go into the two words the title reads after the
// reload (0x210 and 0x212), and the game asks for a soft reset.
void handOff(uint64_t missionId);

// A sprite of the scene: its attribute template (tile and palette bank in
// attr2) and its graphic.
struct Sprite {
    uint32_t attr0 = 0, attr1 = 0, attr2 = 0;
    int32_t graphic = 0;
    bool operator==(const Sprite&) const = default;
};

struct Banner {
    char text[256] = {};
    int32_t x = 0, y = 0, targetX = 0, targetY = 0;  // 24.8
    drune::labels::Label label = {};
    float scale = 0.0f;  // how far the strip has unrolled, 0..1
    float rise = 0.0f;   // how far the rosette has risen, 0..1
    bool operator==(const Banner&) const = default;
};

struct Figure {
    int32_t x = 0, y = 0, targetX = 0, targetY = 0;  // 24.8
    bool operator==(const Figure&) const = default;
};

// The scene's record, made by show and freed by hide.
struct Results {
    uint8_t state = rsBackdropIn;
    Figure deduver, rorovaze;
    Sprite strip, rosette, tail;  // the banners' pieces
    Banner banner1, banner2;      // player 1's award (left), player 0's (right)
    int64_t blink = -1;
    Figure panel;
    Sprite digits[2];
    int32_t digitX[2] = {}, digitY[2] = {};  // relative to the panel
    Sprite bar;
    drune::labels::Label barLabel = {};
    Sprite pawstar;
    bool operator==(const Results&) const = default;
};

struct State {
    std::unique_ptr<Results> record;
    bool operator==(const State&) const = default;
};
extern State state;

extern const drune::scenes::SceneObj MultiplayerMissionResults;

// Enters a state: its log line ("State: " and the name), what it sets up,
// then the state itself.
void setState(uint8_t state);

}  // namespace scenes::mpmissionresults
