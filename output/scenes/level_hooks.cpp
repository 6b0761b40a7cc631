#include "output/scenes/level_hooks.h"

#include "actors/biggie/biggie.h"
#include "actors/crates.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/multiplayer/maltars.h"
#include "actors/npcs/partyhat.h"
#include "actors/obsidian/obsidian.h"
#include "actors/ostrovanboss/coordinator.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "actors/tentacore/tentacore.h"
#include "korri/modules.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scripts/croxcoscripts.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/totummyscripts.h"
#include "scripts/zanduniascripts.h"
#include "scripts/zootelscripts.h"
#include "systems/totummy.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/visuals/vis_trainstation.h"

namespace output::scenes::hooks {

namespace standin {
constinit State state;
void moduleInit() { state = {}; }
WENDLE_MODULE(692, output_scenes_hooks_standin, moduleInit)
WENDLE_MODULE_STATE(output_scenes_hooks_standin, state)

namespace {
void count(Call c) { ++state.calls[c]; }
}  // namespace
}  // namespace standin

using standin::count;
using standin::state;

void setElevatorsDisabled(bool disabled) {
    count(standin::hcElevatorsDisabled);
    state.elevatorsDisabled = disabled;
}
// The prison bots (still recorded).
void setPrisonBotsShootOnSight(bool on) {
    count(standin::hcPrisonBotsShootOnSight);
    state.prisonBotsShootOnSight = on;
    actors::prisonbot::setPrisonBotsShootOnSight(on);
}
void setPrisonBotsDocile(bool on) {
    count(standin::hcPrisonBotsDocile);
    state.prisonBotsDocile = on;
    actors::prisonbot::setPrisonBotsDocile(on);
}
// The guns (still recorded).
void setSentryGunsDocile(bool on) {
    count(standin::hcSentryGunsDocile);
    state.sentryGunsDocile = on;
    actors::sentrygun::setSentryGunsDocile(on);
}
void setTotummyPuzzleNumber(int32_t n) {
    count(standin::hcTotummyPuzzleNumber);
    state.totummyPuzzleNumber = n;
    systems::totummy::setTotummyPuzzleNumber(n);
}
void useSeparateAltObsidianPal() { actors::obsidian::useSeparateAltObsidianPal(); }
// The crate's own sprite priority (still recorded).
void setCrateSpritePriority(systems::actors::Actor* crate, int priority) {
    count(standin::hcCratePriority);
    state.crate = crate;
    state.cratePriority = priority;
    actors::crates::setSpritePriority(crate, priority);
}

// The view over the cliff, once per run (still counted).
void tryToPlayMaxCliff() {
    count(standin::hcMaxCliff);
    ::scenes::cutscene_ie_maxcliff::tryToPlayMaxCliff();
}
// The arcade's party hats start afresh (still counted).
void arcadeResetHats() {
    count(standin::hcArcadeResetHats);
    actors::npcs::arcadeResetHats();
}
void onLunarPenLevelOpen() { scripts::lunarpenscripts::onLunarPenLevelOpen(); }
void exitSpookyCave() { scripts::croxcoscripts::exitSpookyCave(); }
void eraseLaserHoleCells() { scripts::croxcoscripts::eraseLaserHoleCells(); }
// The penthouse achievement for a xeno caught without its scene (still counted).
void tryGiveMissedXenoAchievement() {
    count(standin::hcMissedXenoAchievement);
    scripts::zootelscripts::tryGiveMissedXenoAchievement();
}
void tryToStartBollyQuests() { scripts::wytchbergscripts::tryToStartBollyQuests(); }
void clearBoatRaceFlags() { scripts::zanduniascripts::clearBoatRaceFlags(); }
// The leaf rides' leave procedures close a leftover recall.
void RumblyJungleLeafRideLeave() { scripts::rumblyjunglescripts::RumblyJungleLeafRideLeave(); }
void TotummyLeafRideLeave() { scripts::totummyscripts::TotummyLeafRideLeave(); }

drune::audio::Music chooseBiggieMusic() { return actors::biggie::chooseBiggieMusic(); }
// The bear duo's fight is under way (its coordinator is open, past phase 0).
bool inBearsFight() { return actors::ostrovanboss::inBearsFight(); }
// A submarine is fighting or hurt.
bool inMamacudaFight() { return actors::mamacuda::inMamacudaFight(); }
bool inTentacoreFight() { return actors::tentacore::inTentacoreFight(); }

int32_t getMAltarMusicNumber() { return actors::multiplayer::maltars::getMAltarMusicNumber(); }

void trainStationCustomOpen() {
    count(standin::hcTrainStationCustomOpen);
    systems::visuals::vis_trainstation::trainStationCustomOpen();
}
void vis_activateDoorPalCycle() {
    count(standin::hcDoorPalCycle);
    systems::visuals::vis_echelonupper::vis_activateDoorPalCycle();
}

void playerFaceLeft() { count(standin::hcFaceLeft); }

}  // namespace output::scenes::hooks
