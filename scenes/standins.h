// Plain stand-in screens for the scenes that the scene switches request and
// that are not built yet: each shows its own name on a band. The stand-ins of
// the new game's opening chain pass to their successor after a few seconds
// or on player one's confirm, cancel or pause, so that a new game reaches
// the outpost's opening and play. A scene that
// lands deletes its two lines here (its header's declaration and its table)
// and the switches refer to the real one.
#pragma once

#include "drune/scenes.h"

namespace scenes::standins {

// Where the opening chain's stand-in that is up stands.
namespace chain {
struct State {
    int frames = 0;
    bool left = false;  // the successor has been asked for
    bool operator==(const State&) const = default;
};
extern State state;
}  // namespace chain

extern const drune::scenes::SceneObj StringCheck;
extern const drune::scenes::SceneObj FishingGame;
extern const drune::scenes::SceneObj PrisonDay;
extern const drune::scenes::SceneObj DozidOzivoTitle;
extern const drune::scenes::SceneObj DozidOzivoGame;

}  // namespace scenes::standins
