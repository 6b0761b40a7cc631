#include "output/scenes/level_hooks.h"

#include "actors/biggie/biggie.h"
#include "actors/crates.h"
#include "actors/elevators.h"
#include "actors/mamacuda/mamacuda.h"
#include "actors/multiplayer/maltars.h"
#include "actors/npcs/partyhat.h"
#include "actors/obsidian/obsidian.h"
#include "actors/ostrovanboss/coordinator.h"
#include "actors/robots/prisonbot.h"
#include "actors/robots/sentrygun.h"
#include "actors/tentacore/tentacore.h"
#include "scenes/cutscene_ie_maxcliff.h"
#include "scripts/croxcoscripts.h"
#include "scripts/lunarpenscripts.h"
#include "scripts/rumblyjunglescripts.h"
#include "scripts/wytchbergscripts.h"
#include "scripts/totummyscripts.h"
#include "scripts/zanduniascripts.h"
#include "scripts/zootelscripts.h"
#include "systems/player/scripted.h"
#include "systems/totummy.h"
#include "systems/visuals/vis_echelonupper.h"
#include "systems/visuals/vis_trainstation.h"

namespace output::scenes::hooks {

// The lifts of the industrial district wait while this is set.
void setElevatorsDisabled(bool disabled) { actors::elevators::elevatorsDisabled = disabled ? 1 : 0; }
void setPrisonBotsShootOnSight(bool on) { actors::prisonbot::setPrisonBotsShootOnSight(on); }
void setPrisonBotsDocile(bool on) { actors::prisonbot::setPrisonBotsDocile(on); }
void setSentryGunsDocile(bool on) { actors::sentrygun::setSentryGunsDocile(on); }
void setTotummyPuzzleNumber(int32_t n) { systems::totummy::setTotummyPuzzleNumber(n); }
void useSeparateAltObsidianPal() { actors::obsidian::useSeparateAltObsidianPal(); }
// The crate's own sprite priority.
void setCrateSpritePriority(systems::actors::Actor* crate, int priority) {
    actors::crates::setSpritePriority(crate, priority);
}

// The view over the cliff, once per run.
void tryToPlayMaxCliff() { ::scenes::cutscene_ie_maxcliff::tryToPlayMaxCliff(); }
// The arcade's party hats start afresh.
void arcadeResetHats() { actors::npcs::arcadeResetHats(); }
void onLunarPenLevelOpen() { scripts::lunarpenscripts::onLunarPenLevelOpen(); }
void exitSpookyCave() { scripts::croxcoscripts::exitSpookyCave(); }
void eraseLaserHoleCells() { scripts::croxcoscripts::eraseLaserHoleCells(); }
// The penthouse achievement for a xeno caught without its scene.
void tryGiveMissedXenoAchievement() { scripts::zootelscripts::tryGiveMissedXenoAchievement(); }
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

void trainStationCustomOpen() { systems::visuals::vis_trainstation::trainStationCustomOpen(); }
void vis_activateDoorPalCycle() { systems::visuals::vis_echelonupper::vis_activateDoorPalCycle(); }

void playerFaceLeft() { systems::player::faceLeft(); }

}  // namespace output::scenes::hooks
