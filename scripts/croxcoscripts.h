// Croxco's story scripts: Crox's trades in his junkyard (the four goods he
// wants to look tough, what he gives back for each, the employees' exit he
// opens once the junkyard's paths are done) and the last trade, when the
// laser drill bursts out of the ground and tears its hole into the yard;
// the warnings at the hole, the drop into the hill with Planck, his bears
// and the drill fight, the core beast at the bottom, Crox's rescue and the
// Laserblade, the thanks back in the junkyard with the new planets on the
// map, and the two-player junkyard's hole triggers. Also the junkyard's
// other people: Mordecai the courier and Bones in his suit.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::croxcoscripts {

using drune::lib::lcoro::Coro;

// ---- Crox and the junkyard trades

// The talk: walks the player up, takes what Crox still wants (the gloves or
// the jacket, and the sword parts) and hands out what he gives for it.
void TalkToCrox(Coro&);
// Presses the switch nearest the player: the employees' exit opens.
void openEmployeeExit();
// The open hole's cells: the plain's floor gone, the hole's walls kept.
void eraseLaserHoleCells();

// ---- Mordecai and Bones

// The courier: on the first talk his parcel with the Tough-Gloves (unless
// the gloves' quests have gone another way: then his card alone), later one
// line.
void TalkToMordecai(Coro&);
// The spacefarer in his suit: the meeting, and with the Solar Battery in hand
// its hand-over, the rock punched away, his leg, the sweeper app and his
// card; afterwards his thanks and the app until it is given.
void TalkToBones(Coro&);

// ---- the laser drill hill

// At the hole, once a run while the sword parts are with Crox and the drill
// fight is not over: Deduver's line (the second one looks at the hole).
void ThatsABigHole(Coro&);
void MaybeGoBack(Coro&);
// The drop into the hill: the first time Planck's arrival with his bears and
// the fight started; after a defeat the fight again at once; once it is won
// only the landing.
void EnteredCroxcoHill(Coro&);
// At the bottom after the fight: the core beast wakes, Crox comes to the
// rescue and hands over the Laserblade.
void CompletedLaserDrill(Coro&);
// Back in the junkyard: Crox's thanks, the new planets on the map, the Jump
// Drive fitted, and Crox off to his yard.
void CompletedLaserDrillAndFoundCrox(Coro&);
// The two-player junkyard's holes open and close.
void OpenHole();
void CloseHole();
void OpenHole2();
void CloseHole2();

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool alreadyWarnedToGoToHill = false;  // one of the hole's warnings has been considered
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::croxcoscripts
