/*
 * Plays a scripted flight on the world map and then starts a level, with no per-frame work of its
 * own. show resets blending, opens the overlay and cutscene systems and starts the script, which
 * runs the rest by timed waits. The map procedures do nothing without a running map, so the
 * opening view is set in a callback that the map calls once at the end of its show.
 */
#include "scenes/navprisonescape.h"

#include "drune/audio/songs.h"
#include "drune/systems/fader.h"
#include "korri/block.h"
#include "locations.h"
#include "output/scenes/switches.h"
#include "savedata.h"
#include "scenes/navigator.h"
#include "systems/cutscene.h"
#include "systems/cutscene_links.h"
#include "systems/overlay.h"
#include "systems/world.h"

namespace scenes::navprisonescape {

namespace {

namespace cs = systems::cutscene;
namespace nav = scenes::navigator;

constexpr uint16_t kDisplay = 0x0040;  // no layers, one-dimensional sprite tiles
constexpr uint8_t kPrisonPlanet = 10;
constexpr uint8_t kPrison = 9, kLowerCity = 10;
constexpr uint32_t kEscapeLocations = 1u << kPrison | 1u << kLowerCity;
constexpr uint8_t kEscapedStage = 10;
// Half the map's starting distance of 70 px.
constexpr int32_t kCloakPixels = 35;
constexpr int32_t kLookAtX = 80640;  // 315 px
constexpr int32_t kCameraRise = -2560;  // 10 px up

void nothing() {}

void mapOpened() {
    nav::navSetCloakDistanceThreshold(kCloakPixels);
    nav::navSetCaption(locations::getLocationName(kPrison));
    nav::navSetCursor(kPrison);
    nav::navCamLookAtX(kLookAtX);
    nav::navAddCamY(kCameraRise);
}

void arrive() { goToLevel(kArrivalLevel); }

}  // namespace

void NavPrisonEscapeScript(drune::lib::lcoro::Coro&) {
    drune::systems::fader::setFade(256);
    // Held through the whole flight; any early exit added below must lower it again.
    ++cs::links::inputLock();
    systems::world::state.currentPlanet = kPrisonPlanet;
    savedata::sav.knownLocations |= kEscapeLocations;
    savedata::sav.unlockedLocations |= kEscapeLocations;
    // Any stage but 0 also spares the ship the slowing that updateShip applies near the city.
    savedata::sav.lunarPenStage = kEscapedStage;
    cs::wait(10);
    // Must be set before the subscene begins, or the map's show would finish without calling it.
    nav::navOpenCallback = mapOpened;
    drune::scenes::beginSubscene(&nav::Navigator);
    cs::yieldSafe();
    cs::wait(60);
    nav::navMoveShip(1);
    cs::wait(30);
    nav::navSetCaption(locations::getLocationName(kLowerCity));
    cs::wait(60);
    nav::navFadeOut();
    cs::wait(60);
    drune::scenes::endSubscene();
    cs::wait(1);
    // The level starts from a deferred call, after the subscene has ended, not from inside this
    // script.
    drune::scenes::deferFn(arrive);
    --cs::links::inputLock();
}

namespace {

void show() {
    drune::scenes::display = kDisplay;
    korri::reg16(hw::reg::BLDCNT) = 0;
    korri::reg16(hw::reg::BLDY) = 0;
    openOverlaySys();
    openCutsceneSys();
    drune::audio::playSong(drune::audio::bgmNavPrisonEscape, 5, 256);
    cs::startScript(NavPrisonEscapeScript);
}

}  // namespace

constexpr drune::scenes::SceneObj NavPrisonEscape = {.show = show, .hide = nothing, .update = nothing, .draw = nothing};
WENDLE_SCENE(NavPrisonEscape)

}  // namespace scenes::navprisonescape
