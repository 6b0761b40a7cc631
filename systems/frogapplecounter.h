// The fruit counter of the second character's missions: while the pause
// popup is up, an animated frog apple and "found/total" slide down into the
// top-left corner; when the popup closes they slide back up and the counter
// removes itself.
#pragma once

#include <cstdint>

#include "drune/anims.h"
#include "drune/labels.h"
#include "drune/systems.h"
#include "korri/kit/oam.h"

namespace systems::frogapplecounter {

struct FrogAppleCounterSys : drune::systems::System {
    OBJ_ATTR obj;                    // 16 x 16, 4 tiles and a palette bank of its own
    drune::anims::AnimState anim;    // animation 690
    int32_t lastFrame;               // graphic frame in the tiles, -1 none yet
    uint8_t state;                   // 0 shown or sliding in, 1 sliding out
    int32_t x, y;                    // 24.8; y from -20 px down to 1 px
    char text[12];
    drune::labels::Label label;
};

inline constexpr uint8_t kShowing = 0;
inline constexpr uint8_t kLeaving = 1;
inline constexpr int32_t kHiddenY = -20 * 256;
inline constexpr int32_t kShownY = 1 * 256;

struct State {
    FrogAppleCounterSys* frogAppleCounterSys = nullptr;  // the open counter, or none
    bool operator==(const State&) const = default;
};
extern State state;
inline constexpr auto& frogAppleCounterSys = state.frogAppleCounterSys;

void moduleInit();

// The pause popup opened in the missions: slides the counter in (opening it
// when it is not there) and keeps its palette bank out of the fade.
void showFrogAppleCounter();
// The pause popup closed: slides the counter out and lets its bank fade again.
void hideFrogAppleCounter();

}  // namespace systems::frogapplecounter

void openFrogAppleCounterSys();
