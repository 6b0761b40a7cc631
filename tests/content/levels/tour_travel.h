// Inside a probe module: how the level tour (and the screens' walk and the
// feet census, which follow it) leaves one level and enters the next without
// a door, knows it has arrived, and keeps the player out of the picture.
#pragma once

#include <cstdint>

#include "drune/scenes.h"
#include "drune/systems/camera.h"
#include "drune/systems/circularwindow.h"
#include "drune/systems/transition.h"
#include "korri/utils.h"
#include "output/scenes/levelscenes.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scenes/prison_day.h"
#include "scripts/lunarpenscripts.h"
#include "systems/leveldata.h"
#include "systems/levelpoints.h"
#include "systems/player.h"
#include "systems/spawners.h"
#include "systems/world.h"

namespace levels_tour {

// The prison opens as on a later day: its day card is behind the player.
inline void pastPrisonDayCard() {
    scenes::prison_day::state.hasShownDay = true;
    savedata::sav.prisonDayFlags =
        static_cast<uint8_t>(savedata::sav.prisonDayFlags | scripts::lunarpenscripts::kDayBegun);
}

// Each level opens as on a second arrival: the council level's view over the
// cliff and the prison's day card are behind the player.
inline void openAsOnASecondArrival() {
    scenes::cutscene_ie_maxcliff::state.hasPlayedMaxCliff = true;
    pastPrisonDayCard();
}

// The lowest level point of a level other than the "none" point.
inline int32_t firstPoint(int level) {
    for (int p = 1; p < systems::levels::kLevelPointCount; ++p)
        if (systems::levels::levelPointLevels[p] == level) return p;
    return 0;
}

inline bool hasStart(int level) {
    const auto* l = systems::levels::levelList[level];
    for (int64_t i = 0; i < l->spawnCount; ++i)
        if (l->spawns[i].kind == 0) return true;
    return false;
}

// What a level leaves behind that a door would undo on the way out: the
// circle a limited opening leaves wobbling round the player (a door's closing
// circle takes it over and shuts it). And the random numbers start afresh, so
// a level's first picture does not hang on the levels the tour saw before.
inline void leaveLevel() {
    namespace cw = drune::systems::circularwindow;
    namespace transition = drune::systems::transition;
    if (transition::transitionSys) transition::transitionSys->procs->close(transition::transitionSys);
    if (cw::circularWindowSys) cw::circularWindowSys->procs->close(cw::circularWindowSys);
    transition::transitionKind = transition::tkFade;
    korri::utils::prngState = korri::utils::kPrngSeed;
}

// Leaves the level shown and asks for `level`: at its start when it has one,
// else at its first level point.
inline void travelTo(int level) {
    leaveLevel();
    // A level that starts in the companion's form asks for it until a door
    // of that form asks again; the tour jumps instead of going through doors,
    // so each level is entered with the plain request.
    systems::player::state.spawnAsRudodir = false;
    // The true core's start and arrival stand on the trigger of the core's
    // collapse, which plays on into the final chapter: the tour stands a
    // little further in.
    constexpr int kTrueCore = 16, kInsideTheTrueCore = 214;
    if (level == kTrueCore)
        goToLevelPoint(kInsideTheTrueCore);
    else if (hasStart(level))
        goToLevel(level);
    else
        goToLevelPoint(firstPoint(level));
}

// The level's scene is current and its spawner open: the level stands.
inline bool arrived(int32_t level) {
    return drune::scenes::currentScene == output::scenes::scenesByLevelId[level] &&
           systems::world::state.currentLevelId == level && systems::spawners::spawnerSys;
}

// The player out of the picture and out of harm, the camera still (no shake,
// no mix).
inline void holdStill() {
    namespace cam = drune::systems::camera;
    namespace pl = systems::player;
    pl::state.flags = static_cast<uint8_t>(pl::state.flags | pl::pfHidden);
    pl::state.invincibilityLock = 1;
    cam::shakeAmount = 0;
    cam::shakeTarget = 0;
    cam::customMix = {};
}

}  // namespace levels_tour
