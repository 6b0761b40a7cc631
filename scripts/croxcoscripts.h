// Croxco's story scripts: Crox's trades in his junkyard (the four goods he
// wants to look tough, what he gives back for each, the employees' exit he
// opens once the junkyard's paths are done) and the last trade, when the
// laser drill bursts out of the ground and tears its hole into the yard;
// the warnings at the hole, the drop into the hill with Planck, his bears
// and the drill fight, the core beast at the bottom, Crox's rescue and the
// Laserblade, the thanks back in the junkyard with the new planets on the
// map, and the two-player junkyard's hole triggers. Also the junkyard's
// other people: Mordecai the courier, Bones in his suit, Juicy, Apo and
// Rudodir at his wreck, and in the spooky cave Aelia's lost babies and
// the ghost hunter.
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

// ---- Juicy, Apo and Rudodir

// The hungry one: his request for snacks (the pooki and oranges held turned
// down) and for a Crocomelon, the reminder, the melon's delivery with his
// card, and his thanks.
void TalkToJuicy(Coro&);
// The Crocomelon picked up: found, and to be brought to Juicy if he asked.
void CollectTheMelon(Coro&);
// The baby: babble, and his card the first time.
void TalkToApo(Coro&);
// Rudodir at his wreck: the crash and his card (again when he is a friend
// from elsewhere), then one line.
void Croxco_TalkToRudodir(Coro&);

// ---- the spooky cave: Aelia's babies and the ghost hunter

// The first talk starts the hunt; later talks take the babies found home,
// with her thanks by the number still missing and, all four home, her card;
// every talk reports the babies home (and the achievement once all are).
void TalkToAelia(Coro&);
// A baby's hiding place: once the hunt has started, the baby found there
// follows the player (once).
void FoundGhost1(Coro&);
void FoundGhost2(Coro&);
void FoundGhost3(Coro&);
void FoundGhost4(Coro&);
// Leaving the cave: the babies found but not yet home are lost again (until
// Aelia is a friend).
void exitSpookyCave();
// The ghost hunter: her card the first time, her empty hunt and, while a
// baby is about, her one sighting.
void TalkToGirl(Coro&);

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
