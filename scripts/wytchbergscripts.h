// Wytchberg's story scripts: the quests the village opens as the story
// makes them known (the bolly nests, the magic herbs, the Shrink Module at
// the altars), the herbs booked as they are found; Stalk'n'Stem haggling over
// the Shrink Module and the shrink tutorial by his stall; the Witch in her
// hut taking the herbs one by one, a word of wisdom for each new total, and
// now and then greeting the hero in another form; Wilbo warning of the davo
// until its signpost is back, Velsa and Chip at the village's far end; the
// giant ensis swallowed by the davo, then fought inside it.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::wytchbergscripts {

using drune::lib::lcoro::Coro;

// ---- quests

// Open the bolly-dimension quests and mark those done that the switches and
// obsidian blocks of the bolly zone say are done. Only sets bits.
void tryToStartBollyQuests();
// Once the Witch is met: the herb quests the owned modules make reachable.
// Only sets bits.
void tryToStartHerbQuests();
// A herb collected (or handed over by a character): the found herbs' quests,
// and the Witch's quests at five and at eight herbs.
void GotAHerb(Coro&);
// The altar check at the top of the village: every altar path of the planet
// used and the Shrink Module not bought yet opens its quest.
void CheckShrinkQuest(Coro&);

// ---- Stalk'n'Stem and the shrink tutorial

// The haggle, the purchase and the tutorial's first hint; later the hint
// again, or his card while the hero is small.
void TalkToStalknstem(Coro&);
// Started by him the first time he sees the hero shrunk in the tutorial.
void ShrinkTutorial_Shrunk(Coro&);
// The trigger right of the stall: the tutorial's rocks go and the game saves.
void EndShrinkTutorial(Coro&);

// ---- the Witch

// The first meeting, the herbs handed over one by one, or her chatter.
void TalkToWitch(Coro&);
// Walking into the hut: now and then she shows herself in another form.
void WitchIsMaybeDifferent(Coro&);

// ---- Wilbo, the signpost, Velsa and Chip

// Wilbo by how far the story has come: the first warning, the warning
// again, the signpost taken back (his card, the Power Gem, off duty), or
// his off-duty line.
void TalkToWilbo(Coro&);
// Past his post: he stops a small hero every time, a big one only before
// they have met.
void WalkPastWilbo(Coro&);
// Just past the post: his grumble at a warning ignored, once a run.
void WilboIgnored(Coro&);
// The signpost at his old post.
void ReadWurmsign(Coro&);
void TalkToVelsa(Coro&);
void TalkToChip(Coro&);

// ---- the giant ensis in the davo

// Its spot: swallowed by the davo the first time, the fight's intro later.
void GiantEnsisAppear(Coro&);
// Its death: the signpost flies up from the acid and falls back.
void GiantEnsisDie(Coro&);
// Its other death, the loot already dropped: the camera and song only.
void GiantEnsisDieAlt(Coro&);
// Before the davo's exit: the next spawn is small.
void PrepareDavoExit(Coro&);

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool witchWasDifferentLastTime = false;  // her form changed on the last visit
    bool alreadyIgnoredWilbo = false;        // Wilbo's ignored-warning lines have played
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::wytchbergscripts
