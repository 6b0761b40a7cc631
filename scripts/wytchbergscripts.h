// Wytchberg's story scripts: the quests the village opens as the story
// makes them known (the bolly nests, the magic herbs, the Shrink Module at
// the altars), the herbs booked as they are found; Stalk'n'Stem haggling over
// the Shrink Module and the shrink tutorial by his stall; the Witch in her
// hut taking the herbs one by one, a word of wisdom for each new total, and
// now and then greeting the hero in another form.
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

// ---- what the module keeps while the game runs (not saved)

struct State {
    bool witchWasDifferentLastTime = false;  // her form changed on the last visit
    bool alreadyIgnoredWilbo = false;        // Wilbo's ignored-warning lines have played
    bool operator==(const State&) const = default;
};
extern State state;
void moduleInit();

}  // namespace scripts::wytchbergscripts
