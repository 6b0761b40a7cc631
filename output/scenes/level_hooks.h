// What the levels' own show, hide and update lines and their song choosers
// ask of the rest of the game: the elevators, prison robots and sentry guns,
// the totem puzzles, the arcade's hats, the story scripts' level hooks, the
// boss fights' states and songs, the two-player altars, the station and
// upper-city visuals, the player's scripted turn and the crates' sprite
// priority.
//
// Each procedure is the part's own, reached through here so that the level
// table names them in one place (content/scenes/levels.txt).
#pragma once

#include <cstdint>

#include "drune/audio/music.h"
#include "systems/actor.h"

namespace output::scenes::hooks {

// ---- level mechanisms and props
// While true, elevators send no cars (actors/elevators.h).
void setElevatorsDisabled(bool disabled);
void setPrisonBotsShootOnSight(bool on);
void setPrisonBotsDocile(bool on);
void setSentryGunsDocile(bool on);
// The current totem puzzle; a solved one turns both totem sets to its solution.
void setTotummyPuzzleNumber(int32_t n);
// The obsidian blocks' hot colours in a bank of their own.
void useSeparateAltObsidianPal();
// Sprite priority (0..3) of a crate's sprite.
void setCrateSpritePriority(systems::actors::Actor* crate, int priority);

// ---- front end, characters and story scripts
// Defers the cliff cutscene once; nothing when it was played.
void tryToPlayMaxCliff();
void arcadeResetHats();
void onLunarPenLevelOpen();
void exitSpookyCave();
void eraseLaserHoleCells();
void tryGiveMissedXenoAchievement();
void tryToStartBollyQuests();
void clearBoatRaceFlags();
void RumblyJungleLeafRideLeave();
void TotummyLeafRideLeave();

// ---- bosses
drune::audio::Music chooseBiggieMusic();
bool inBearsFight();
bool inMamacudaFight();
bool inTentacoreFight();

// ---- two-player mode: the index of the two-player altar in use, or -1
int32_t getMAltarMusicNumber();

// ---- area visuals of their own
void trainStationCustomOpen();
void vis_activateDoorPalCycle();

// ---- the player's scripted control: turns to the left at its next update
// when it faces right
void playerFaceLeft();

}  // namespace output::scenes::hooks
