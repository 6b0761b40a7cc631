// The scripts two locations of the world map run when the player travels
// there: the fishing basin opens the fishing game, and the lower city, before
// the prison story, ends in an arrest.
#include "drune/audio/songs.h"
#include "drune/audio/sounds.h"
#include "drune/systems/fader.h"
#include "drune/translations/translations.h"
#include "savedata.h"
#include "scenes/fishing_game.h"
#include "scenes/navigator_internal.h"
#include "scenes/prison_day.h"
#include "scripts/steps.h"
#include "systems/cutscene.h"

namespace scenes::navigator {

namespace {

namespace cs = systems::cutscene;
using scripts::steps::say;
namespace lcoro = drune::lib::lcoro;

constexpr uint8_t kPlayerAvatar = 1;
constexpr uint8_t kCloak = 21;  // the cloaking device
constexpr drune::audio::Sfx kSfxCloak = 79;

bool holds(uint8_t kind) { return savedata::sav.pickupHave[kind >> 3] >> (kind & 7) & 1; }

}  // namespace

void FishingPlanet(lcoro::Coro&) {
    if (vars) vars->nextScene = &scenes::fishing_game::FishingGame;
}

void DeduverGetsArrested(lcoro::Coro&) {
    if (savedata::sav.lunarPenStage < 2) savedata::sav.lunarPenStage = 1;
    drune::audio::setMusicFade(5, 0);
    if (!holds(kCloak)) cs::give(kCloak);
    savedata::sav.pickupUsed[kCloak >> 3] |= static_cast<uint8_t>(1u << (kCloak & 7));
    cs::wait(40);
    say(kPlayerAvatar, txtdeduver_letshopethiscloakingdeviceworks);
    cs::wait(40);
    if (!vars) return;
    drune::audio::playSound(kSfxCloak);
    detail::startPuff();
    cs::wait(40);
    if (!vars) return;
    vars->ship.cloakOff = true;
    drune::audio::playSound(kSfxCloak);
    detail::startPuff();
    cs::wait(40);
    if (!vars) return;
    detail::createPolice();
    cs::wait(150);
    say(kPlayerAvatar, txtdeduver_thisdoesntseemgood);
    drune::systems::fader::fadeOut(4, 0, false);
    cs::wait(64);
    cs::wait(64);
    if (vars) vars->nextScene = &scenes::prison_day::PrisonDay;
}

}  // namespace scenes::navigator
