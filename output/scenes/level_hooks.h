// What the levels' own show, hide and update lines and their song choosers
// ask of subsystems that are not built yet: the elevators, prison robots and
// sentry guns, the totem puzzles, the arcade's hats, the story scripts' level
// hooks, the boss fights' states and songs, the two-player altars, the station
// and upper-city visuals, the player's scripted turn and the crates' sprite
// priority.
//
// Stand-ins until those land: procedures record what they were asked and
// questions answer from the stand-in state (tests set it). The issue that
// builds one replaces the body of its procedure here with a call to its own.
#pragma once

#include <cstdint>

#include "drune/audio/music.h"
#include "systems/actor.h"

namespace output::scenes::hooks {

// ---- level mechanisms and props
// While true, elevators send no cars.
void setElevatorsDisabled(bool disabled);
void setPrisonBotsShootOnSight(bool on);
void setPrisonBotsDocile(bool on);
void setSentryGunsDocile(bool on);
// The current totem puzzle; a solved one turns both totem sets to its solution.
void setTotummyPuzzleNumber(int32_t n);
// The obsidian blocks' hot colours in a bank of their own (built).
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

// ---- the player's scripted control: turn to the left
void playerFaceLeft();

namespace standin {
enum Call : uint8_t {
    hcElevatorsDisabled,
    hcPrisonBotsShootOnSight,
    hcPrisonBotsDocile,
    hcSentryGunsDocile,
    hcTotummyPuzzleNumber,
    hcCratePriority,
    hcMaxCliff,
    hcArcadeResetHats,
    hcMissedXenoAchievement,
    hcTrainStationCustomOpen,
    hcDoorPalCycle,
    hcFaceLeft,
    kCallCount,
};
struct State {
    int calls[kCallCount] = {};
    // The values given last.
    bool elevatorsDisabled = false;
    bool prisonBotsShootOnSight = false;
    bool prisonBotsDocile = false;
    bool sentryGunsDocile = false;
    int32_t totummyPuzzleNumber = 0;
    const systems::actors::Actor* crate = nullptr;
    int cratePriority = -1;
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();
}  // namespace standin

}  // namespace output::scenes::hooks
