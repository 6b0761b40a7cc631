// Echelon above the residential district: the industrial district, whose
// coloured gates open once their access cards are handed in at the reader
// (Rudodir waits once in the factory with the Core Fragment); heaven's gate
// in the upper city, where the cherubs ask for proof that the hero is liked;
// the upper city's arrival, the fall back into it and its talks; and the
// huntdown arena on the rising lift, where three bounty hunters wait.
// Each group lives in its own file: echelonindustrialscripts_<group>.cpp.
#pragma once

#include <cstdint>

#include "drune/lib/lcoro.h"

namespace scripts::echelonindustrialscripts {

using drune::lib::lcoro::Coro;

// ---- the industrial district (echelonindustrialscripts_cards.cpp)

// Hands in the cards held, hints at the first missing one, opens the gates
// whose cards are in.
void TalkToAccessReader(Coro&);
// Once: Rudodir's lines, the Core Fragment, and his teleport away.
void MeetRudodirInIndustrial(Coro&);
// The beams' switch group follows the jetpack: on without it, off with it;
// the unset trigger does the reverse. They run inside the trigger's call.
void industrialSetBeamsForNoJet();
void industrialUnsetBeamsForNoJet();

// ---- heaven's gate (echelonindustrialscripts_gate.cpp)

// First visit, or the revisit and the entry check, or nothing.
void ApproachHeavensGate(Coro&);
void TalkToCherubsweet(Coro&);
void TalkToCherubsour(Coro&);
void EnterHeavensGate(Coro&);

// ---- the upper city (echelonindustrialscripts_upper.cpp)

// The lines the freed friends pick from at random.
inline constexpr uint16_t friendMiscLines[4] = {2492, 2493, 2494, 2495};

void EchelonUpperFirstArrival(Coro&);
// The hero's return: the fall out of the sky into a spotlight.
void AllDogsGoToHeaven(Coro&);
void UpperEchelon_TalkToVorore(Coro&);
void UpperEchelon_TalkToKlik(Coro&);
void UpperEchelon_TalkToSpatchi(Coro&);
void UpperEchelon_TalkToRudodir(Coro&);
void UpperEchelon_TalkToMamacuda(Coro&);

namespace detail {
// A friend's line for a value of the shared random generator: its bits 13
// and 14 pick the entry.
uint16_t friendMiscLine(uint32_t r);
}  // namespace detail

// ---- the huntdown arena (echelonindustrialscripts_huntdown.cpp)

// The ride up and the gang's arrival with the first or the repeat taunts
// (the second ride twice as fast), then the fight.
void HuntdownStart(Coro&);
void HuntdownFirst(Coro&);
void HuntdownRepeat(Coro&);
// The first member fallen: the fight paused, the survivors' banter.
void HuntdownMiddle(Coro&);
// The last fallen: the surrender, the card, the lift out of the shaft.
void HuntdownEnd(Coro&);

namespace detail {
// Empties columns 22 to 41 of every row, a frame after each sixteenth.
void makeArenaSafe();
}  // namespace detail

}  // namespace scripts::echelonindustrialscripts
