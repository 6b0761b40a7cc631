// The council's story scripts: the hero's meeting with the council in its
// chamber (and the trapdoor that drops him to the artificial core), the fade
// after the council fight, the true core's collapse with the injured Planck
// and the core fragment's beams, and the final chapter at the outpost: the
// crash landing at the professor's picnic and the closing talk that ends in
// the save, the carnival and the credits. The story bits are `coreStage`,
// `outpostFlags` bits 9 (the core has fallen: the final chapter is under
// way) and 10 (the campaign is done) and `outpostStage`.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::councilscripts {

using drune::lib::lcoro::Coro;

// The chamber's trapdoor shown open with its floor cleared, once the story
// has opened it (`echelonFlags` bit 13).
void MaybeOpenCouncilTrapdoor(Coro&);
// The council speaks, then the floor opens under the hero. The script ends
// with the input still locked: he falls down the shaft into the level change
// to the artificial core, whose player input opens unlocked.
void DeduverMeetsCouncil(Coro&);
// The fight won: a closing fade, then the true core (level point 213) with
// `coreStage` raised to at least 4.
void CouncilFightFadeOut(Coro&);
// The true core collapses; Planck counts the friends, the fragment's beams
// burst and all turns white; then the final chapter's first scene.
void CouncilEnding(Coro&);
// The crash landing at the picnic (the show of Cutscene_IG_Outpost_Final).
void OutpostFinal_1(Coro&);
// The closing talk in the observatory, while the final chapter is under way.
void OutpostFinal_Inside(Coro&);

// Every trapdoor leaf of the chamber plays its opening from the first frame.
void openTrapdoorSprites();
// The chamber floor under the trapdoor (columns 56-59, rows 35-36) made empty.
void clearTrapdoorCells();
// One blast of the collapsing core: its sound (ducking the song), the shake
// and rumble, and with `debris` sixteen pieces thrown from a row above the
// view, each drawn from the shared random state.
void bigBoom(bool sound, bool debris);
// Six frames of the pink palette where the options allow flashing.
void flash();

}  // namespace scripts::councilscripts
