// Xenolith's story scripts: the hero tumbles out of the warp and a film
// plays; a xeno is glimpsed running off; the lights go out; a lightning
// strike shows two xenos; later one of them chases the hero, and the
// chase's start restores the breakable blocks by the acid. Petrias, the
// living mountain, befriends the hero once the lamp by him is lit, asks
// for food and, fed, warps him home to Echelon, where the second arrival
// ends the chain. The stage byte `xenolithStage` carries the story.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::xenolithscripts {

using drune::lib::lcoro::Coro;

// ---- the arrivals

// Out of the warp onto Xenolith, the looking around and the film.
void XenolithFirstVisit(Coro&);
// Back in Echelon after Petrias' warp.
void EchelonUpperFromXenolith(Coro&);

// ---- the way down

void XenolithFirstGlimpse(Coro&);
void XenolithGoDark(Coro&);
void XenolithLightningStrike(Coro&);
// Level procedures: the xenos the scripts made go, and the planet is lit
// again; the acid chase runs past the zoo walls.
void despawnSpawnerlessXenos();
void makeXenoIgnoreZooWalls();
void XenolithMusicNormal(Coro&);
// The start of the chase.
void XenolithLookAtChaser(Coro&);
// The rock food's collect procedure.
void GotRockfood(Coro&);

// ---- Petrias

void TalkToPetrias(Coro&);

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool alreadySpokenToPetrias = false;  // his first lines have been said
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::xenolithscripts
